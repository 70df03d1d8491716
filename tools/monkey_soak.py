#!/usr/bin/env python3
"""Monkey soak: the real program under Xvfb against a misbehaving service-sim.

Builds nothing: it runs the program and service-sim of an existing build
(default build/plain). For the set time it drives the program with random
taps, swipes and key presses (xdotool) while service-sim, through its control
port, goes through random states, answers late, drops the connection and
changes sensors and jobs. It records:

  crashes    the program ending in any way before the time is up
  hangs      the user-interface thread not answering for 2 s or more: the
             program, started with VELMARIN_HEARTBEAT_FILE, rewrites that file
             with a rising count from its event loop every 250 ms
  warnings   every warning, critical or fatal line of the program's log that
             is not one the injected faults explain (EXPECTED_WARNINGS)
  memory     the resident set size every few seconds
  busy       once a minute it stops touching (and scripting the service) for
             5 s and reads the program's CPU time over the pause: 90 % of a
             core or more is a failure, busy while left alone, reported with
             the screen it was on (the last "Now Showing panel" of its log
             whose panel was not removed since); a pause whose CPU time
             cannot be read is a failure too, never 0 %

and prints a summary. The exit code is 1 after a crash, a hang, an
unexpected warning, a busy pause or a pause whose CPU time could not be
read, 2 when the soak could not start, 0 otherwise.

The program finds shims first on its PATH for reboot, poweroff and aplay:
a power-down chosen by the monkey, or the local fallback when the service is
gone, only writes a line to the soak's log. Every process it starts ends
with it (a parent-death signal covers a soak that is killed itself).

  tools/monkey_soak.py --duration 120
  tools/monkey_soak.py --duration 1800 --seed 7 --log-dir /tmp/soak
"""

import argparse
import os
import random
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

HANG_SECONDS = 2.0
# Each minute ends in a pause without touch: the last PAUSE_SECONDS of it.
PAUSE_EVERY = 60.0
PAUSE_SECONDS = 5.0
BUSY_SHARE = 0.9
SHOWING = re.compile(r"^Now Showing panel (\S+)")
REMOVING = re.compile(r"^Removing panel (\S+)")
SCREEN_W, SCREEN_H = 320, 480

# Lines the injected faults explain: a save refused while the link is down.
EXPECTED_WARNINGS = [
    re.compile(r"Job details: the job could not be saved"),
]

KEYS = ["Return", "Escape", "BackSpace", "space", "Tab", "Up", "Down", "a", "k", "z", "1", "5"]


def log(message):
    print(f"[soak {time.strftime('%H:%M:%S')}] {message}", flush=True)


class Soak:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.children = []
        self.work = tempfile.mkdtemp(prefix="velmarin-soak-")
        self.log_dir = args.log_dir or self.work
        os.makedirs(self.log_dir, exist_ok=True)
        self.app = None
        self.sim = None
        self.control_port = None
        self.display = None
        self.crashes = []
        self.hangs = []
        self.warnings = []
        self.rss = []
        # (seconds, share of a core, screen) for each pause without touch.
        self.pauses = []
        # (seconds, screen) for each pause whose CPU time could not be read.
        self.unread = []
        # The panels shown and not removed since, the latest shown last.
        self.panels = []
        self.counts = {"taps": 0, "swipes": 0, "keys": 0, "holds": 0, "service": 0, "drops": 0}
        self.lock = threading.Lock()
        self.jobs_added = 0

    # ------------------------------------------------------------ processes
    def start_child(self, argv, **kwargs):
        # The child ends when the soak does, however the soak ends.
        proc = subprocess.Popen(["setpriv", "--pdeathsig", "TERM", "--"] + argv, **kwargs)
        self.children.append(proc)
        return proc

    def stop_children(self):
        for proc in reversed(self.children):
            if proc.poll() is None:
                proc.terminate()
        deadline = time.monotonic() + 5
        for proc in reversed(self.children):
            try:
                proc.wait(max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()

    def start_xvfb(self):
        for _ in range(50):
            number = self.rng.randrange(200, 900)
            if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            xvfb = self.start_child(["Xvfb", f":{number}", "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24",
                                     "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                    self.display = f":{number}"
                    return
                if xvfb.poll() is not None:
                    break
                time.sleep(0.05)
        raise RuntimeError("Xvfb did not start")

    def start_sim(self):
        sim_log = open(os.path.join(self.log_dir, "service-sim.log"), "w")
        self.sim = self.start_child([self.args.sim, "--port", "0", "--control-port", "0", "--exit-with-parent",
                                     "--scenario", self.args.scenario],
                                    stdout=subprocess.PIPE, stderr=sim_log, text=True)
        line = self.sim.stdout.readline()
        match = re.search(r"port (\d+) control (\d+)", line)
        if not match:
            raise RuntimeError(f"service-sim did not start: {line.strip()!r}")
        self.port, self.control_port = int(match.group(1)), int(match.group(2))
        threading.Thread(target=lambda: [None for _ in self.sim.stdout], daemon=True).start()

    def make_shims(self):
        shims = os.path.join(self.work, "shims")
        os.makedirs(shims)
        record = os.path.join(self.log_dir, "shims.log")
        for name in ("reboot", "poweroff", "aplay"):
            path = os.path.join(shims, name)
            with open(path, "w") as f:
                f.write(f"#!/bin/sh\necho \"{name} $*\" >> '{record}'\nexit 0\n")
            os.chmod(path, 0o755)
        return shims, record

    def start_app(self):
        shims, self.shim_record = self.make_shims()
        root = os.path.join(self.work, "device")
        shutil.copytree(self.args.device, root)
        self.heartbeat = os.path.join(self.work, "heartbeat")
        runtime = os.path.join(self.work, "runtime")
        os.makedirs(runtime, mode=0o700)
        env = dict(os.environ)
        env.update({
            "DISPLAY": self.display,
            "QT_QPA_PLATFORM": "xcb",
            "VELMARIN_ROOT": root,
            "VELMARIN_HEARTBEAT_FILE": self.heartbeat,
            "XDG_RUNTIME_DIR": runtime,
            "PATH": shims + os.pathsep + env.get("PATH", ""),
            "QT_MESSAGE_PATTERN": "%{type}|%{category}|%{message}",
            # The panels it shows tell the soak the screen a pause is on.
            "QT_LOGGING_RULES": ";".join(r for r in (env.get("QT_LOGGING_RULES"), "velmarin.ui.debug=true") if r),
        })
        self.app_log = open(os.path.join(self.log_dir, "program.log"), "w")
        self.app = self.start_child([self.args.app, f"127.0.0.1:{self.port}"], env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace")
        threading.Thread(target=self.read_app_log, daemon=True).start()

    def read_app_log(self):
        for line in self.app.stderr:
            self.app_log.write(line)
            kind, _, rest = line.rstrip("\n").partition("|")
            category, _, message = rest.partition("|")
            if kind == "debug" and category == "velmarin.ui":
                self.follow_panels(message)
            if kind not in ("warning", "critical", "fatal"):
                continue
            if any(p.search(message) for p in EXPECTED_WARNINGS):
                continue
            with self.lock:
                self.warnings.append((self.elapsed(), kind, category, message))
        self.app_log.flush()

    def follow_panels(self, message):
        shown, removed = SHOWING.match(message), REMOVING.match(message)
        name = (shown or removed).group(1) if shown or removed else None
        if not name:
            return
        with self.lock:
            if name in self.panels:
                self.panels.remove(name)
            if shown:
                self.panels.append(name)

    def screen(self):
        with self.lock:
            return self.panels[-1] if self.panels else "(none shown)"

    # ------------------------------------------------------------ the service
    def control(self, line):
        try:
            with socket.create_connection(("127.0.0.1", self.control_port), timeout=3) as s:
                s.sendall((line + "\n").encode())
                answer = s.makefile().readline().strip()
        except OSError as e:
            answer = f"ERR {e}"
        self.counts["service"] += 1
        return answer

    def service_event(self):
        r = self.rng
        choice = r.random()
        if choice < 0.06:
            self.counts["drops"] += 1
            return self.control("fault close-before next=1")
        if choice < 0.16:
            # Late, but inside the link's time-out.
            return self.control(f"fault late ms={r.randrange(100, 1200)} next=1")
        if choice < 0.30:
            state = r.choice(["BUSY", "MEASURING", "CALCULATING", "CALIBRATING", "LOCK"])
            return self.control(f"phase {state} {r.randrange(300, 2500)}")
        if choice < 0.45:
            return self.control(f"switches {r.randrange(2)} {r.randrange(2)} {r.randrange(2)}")
        if choice < 0.55:
            return self.control(f"orientation {r.randrange(-90, 90)} {r.randrange(-90, 90)} {r.randrange(-90, 90)} "
                                f"{r.randrange(0, 360)} {r.randrange(0, 3)}")
        if choice < 0.65:
            if self.jobs_added < 40:
                self.jobs_added += 1
                return self.control(f"job-add soak{self.jobs_added} Soak job {self.jobs_added} "
                                    f"size={r.choice([1, 3, 5])} mode={r.choice(['NONE', 'AVERAGE', 'SMC'])}")
            return self.control(f"job-samples 1 Soak job {r.randrange(1, self.jobs_added + 1)}")
        if choice < 0.72:
            return self.control(f"job-samples 1 Soak job {r.randrange(1, max(2, self.jobs_added + 1))}")
        if choice < 0.80:
            return self.control(f"state wifi {r.randrange(3)}")
        if choice < 0.86:
            return self.control(f"state battery {r.randrange(0, 5)}")
        if choice < 0.92:
            return self.control(f"calibration-status {r.choice(['good', 'warning', 'good', 'timeout'])}")
        return self.control(f"error {r.randrange(1, 9999)} 1 1 Soak error")

    # ------------------------------------------------------------ the finger
    def xdo(self, *argv):
        subprocess.run(["xdotool"] + [str(a) for a in argv], env={**os.environ, "DISPLAY": self.display},
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)

    def monkey_action(self):
        r = self.rng
        choice = r.random()
        x, y = r.randrange(SCREEN_W), r.randrange(SCREEN_H)
        if choice < 0.62:
            self.counts["taps"] += 1
            self.xdo("mousemove", x, y, "click", "1")
        elif choice < 0.85:
            self.counts["swipes"] += 1
            x2 = min(SCREEN_W - 1, max(0, x + r.randrange(-200, 200)))
            y2 = min(SCREEN_H - 1, max(0, y + r.randrange(-300, 300)))
            self.xdo("mousemove", x, y, "mousedown", "1")
            for i in range(1, 7):
                self.xdo("mousemove", x + (x2 - x) * i // 6, y + (y2 - y) * i // 6)
                time.sleep(0.015)
            self.xdo("mouseup", "1")
        elif choice < 0.99:
            self.counts["keys"] += 1
            self.xdo("key", r.choice(KEYS))
        else:
            # Held past the power-down popup's two seconds.
            self.counts["holds"] += 1
            self.xdo("keydown", "Return")
            time.sleep(2.3)
            self.xdo("keyup", "Return")

    # ------------------------------------------------------------ watching
    def elapsed(self):
        return time.monotonic() - self.started

    def beat(self):
        try:
            with open(self.heartbeat) as f:
                return int(f.read().strip() or -1)
        except (OSError, ValueError):
            return None

    def rss_kb(self):
        try:
            with open(f"/proc/{self.app.pid}/status") as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return None

    def cpu_seconds(self):
        """Every thread's time on a CPU in seconds, or None when it cannot be read.

        From the nanoseconds of each thread's schedstat, finer than the clock
        ticks of /proc/PID/stat. A thread that ended since the list was read
        is skipped; any other file that cannot be read or parsed leaves the
        whole time unread, never counted as nothing."""
        tasks = f"/proc/{self.app.pid}/task"
        total = 0
        try:
            names = os.listdir(tasks)
        except OSError:
            return None
        if not names:
            return None
        for task in names:
            try:
                with open(f"{tasks}/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            except FileNotFoundError:
                if os.path.isdir(f"{tasks}/{task}"):
                    return None
            except (OSError, ValueError, IndexError):
                return None
        return total / 1e9

    def pause(self, state):
        """No touch and no service script for PAUSE_SECONDS; the program's CPU meanwhile."""
        at, start, cpu = self.elapsed(), time.monotonic(), self.cpu_seconds()
        while time.monotonic() - start < PAUSE_SECONDS and self.app.poll() is None:
            self.watch(state)
            time.sleep(0.1)
        spent, wall = self.cpu_seconds(), time.monotonic() - start
        if self.app.poll() is not None:
            return  # the run's loop reports the crash
        if cpu is None or spent is None:
            # Not 0 %: a pause that measured nothing is a failure of its own.
            self.unread.append((at, self.screen()))
            log(f"CPU time unreadable for the pause from {at:.0f} s on {self.screen()}")
            return
        share, screen = (spent - cpu) / wall, self.screen()
        self.pauses.append((at, share, screen))
        if share >= BUSY_SHARE:
            log(f"busy while left alone: {share:.0%} of a core for {wall:.0f} s from {at:.0f} s on {screen}")

    def busy(self):
        return [p for p in self.pauses if p[1] >= BUSY_SHARE]

    def watch(self, state):
        now = time.monotonic()
        count = self.beat()
        if count is not None and count != state["count"]:
            state["count"], state["seen"], state["hung"] = count, now, False
        elif now - state["seen"] >= HANG_SECONDS:
            if not state["hung"]:
                state["hung"] = True
                self.hangs.append([state["seen"] - self.started, 0.0])
                log(f"hang: no heartbeat since {state['seen'] - self.started:.0f} s")
            self.hangs[-1][1] = now - state["seen"]
        if now >= state["next_rss"]:
            kb = self.rss_kb()
            if kb is not None:
                self.rss.append((self.elapsed(), kb))
            state["next_rss"] = now + self.args.rss_interval

    # ------------------------------------------------------------ the run
    def run(self):
        self.start_xvfb()
        self.start_sim()
        self.start_app()
        self.started = time.monotonic()
        deadline = time.monotonic() + 30
        while self.beat() is None:
            if self.app.poll() is not None:
                raise RuntimeError(f"the program ended at start-up with {self.app.returncode}")
            if time.monotonic() > deadline:
                raise RuntimeError("the program gave no heartbeat within 30 s")
            time.sleep(0.1)
        log(f"program {self.app.pid} on {self.display}, service-sim port {self.port}, seed {self.args.seed}, "
            f"{self.args.duration} s")
        time.sleep(2)  # the job list's first synchronisation
        self.started = time.monotonic()
        end = self.started + self.args.duration
        state = {"count": self.beat(), "seen": time.monotonic(), "hung": False, "next_rss": 0}
        next_service = time.monotonic() + self.rng.uniform(0.5, 2.5)
        next_pause = self.started + PAUSE_EVERY - PAUSE_SECONDS
        while time.monotonic() < end:
            if self.app.poll() is not None:
                code = self.app.returncode
                self.crashes.append((self.elapsed(), f"signal {-code}" if code < 0 else f"exit code {code}"))
                log(f"crash: the program ended ({self.crashes[-1][1]}) at {self.elapsed():.0f} s")
                break
            if self.sim.poll() is not None:
                self.crashes.append((self.elapsed(), f"service-sim ended with {self.sim.returncode}"))
                log(f"service-sim ended with {self.sim.returncode}")
                break
            if time.monotonic() >= next_pause:
                self.pause(state)
                next_pause += PAUSE_EVERY
                next_service = max(next_service, time.monotonic())
                continue
            self.monkey_action()
            if time.monotonic() >= next_service:
                self.service_event()
                next_service = time.monotonic() + self.rng.uniform(0.8, 3.0)
            self.watch(state)
            time.sleep(self.rng.uniform(0.08, 0.3))
        self.duration = self.elapsed()
        if self.app.poll() is None:
            kb = self.rss_kb()
            if kb is not None:
                self.rss.append((self.elapsed(), kb))

    def summary(self):
        with self.lock:
            warnings = list(self.warnings)
        shim_lines = []
        if os.path.exists(self.shim_record):
            with open(self.shim_record) as f:
                shim_lines = [l.split()[0] for l in f if l.strip()]
        print("=== monkey soak summary ===")
        print(f"seed {self.args.seed}, ran {getattr(self, 'duration', 0):.0f} s of {self.args.duration} s")
        c = self.counts
        print(f"actions: {c['taps']} taps, {c['swipes']} swipes, {c['keys']} keys, {c['holds']} long presses; "
              f"service: {c['service']} control lines, {c['drops']} dropped connections")
        print(f"power commands to the shims: {shim_lines.count('reboot')} reboot, "
              f"{shim_lines.count('poweroff')} poweroff")
        print(f"crashes: {len(self.crashes)}")
        for t, what in self.crashes:
            print(f"  at {t:.0f} s: {what}")
        print(f"hangs (no answer for {HANG_SECONDS:.0f} s or more): {len(self.hangs)}")
        for t, length in self.hangs:
            print(f"  at {t:.0f} s for {length:.1f} s")
        busy = self.busy()
        print(f"busy while left alone ({BUSY_SHARE:.0%} of a core or more in a {PAUSE_SECONDS:.0f} s pause): "
              f"{len(busy)} of {len(self.pauses)} pauses")
        for t, share, screen in self.pauses:
            print(f"  at {t:.0f} s: {share:.1%} of a core on {screen}{'  BUSY' if share >= BUSY_SHARE else ''}")
        print(f"pauses whose CPU time could not be read: {len(self.unread)}")
        for t, screen in self.unread:
            print(f"  at {t:.0f} s on {screen}")
        print(f"unexpected warnings: {len(warnings)}")
        for t, kind, category, message in warnings[:20]:
            print(f"  at {t:.0f} s: {kind} {category}: {message}")
        if self.rss:
            values = [kb for _, kb in self.rss]
            # After a fifth of the run, the caches are warm.
            warm = [kb for t, kb in self.rss if t >= self.duration / 5] or values
            print(f"resident memory: start {values[0] / 1024:.1f} MiB, after warm-up {warm[0] / 1024:.1f} MiB, "
                  f"end {values[-1] / 1024:.1f} MiB, peak {max(values) / 1024:.1f} MiB "
                  f"({len(values)} samples every {self.args.rss_interval:.0f} s)")
            with open(os.path.join(self.log_dir, "rss.csv"), "w") as f:
                f.write("seconds,rss_kb\n")
                for t, kb in self.rss:
                    f.write(f"{t:.1f},{kb}\n")
        print(f"logs: {self.log_dir}")
        return 1 if self.crashes or self.hangs or warnings or busy or self.unread else 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    source = os.path.dirname(here)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(source, "build", "plain"), help="an existing build directory")
    parser.add_argument("--duration", type=float, default=120, help="seconds of monkey (default 120)")
    parser.add_argument("--seed", type=int, default=None, help="random seed (default: from the clock)")
    parser.add_argument("--rss-interval", type=float, default=5, help="seconds between memory samples")
    parser.add_argument("--log-dir", default=None, help="where the logs go (default: a temporary directory)")
    args = parser.parse_args()
    if args.seed is None:
        args.seed = int(time.time()) % 100000
    args.app = os.path.join(args.build, "GUIApplication", "VelmarinGUIApp")
    args.sim = os.path.join(args.build, "ServiceSim", "service-sim")
    args.device = os.path.join(source, "device")
    args.scenario = os.path.join(args.device, "service-sim-demo.scenario")
    for path in (args.app, args.sim):
        if not os.access(path, os.X_OK):
            print(f"monkey soak: {path} is missing; build first", file=sys.stderr)
            return 2
    for tool in ("Xvfb", "xdotool", "setpriv"):
        if not shutil.which(tool):
            print(f"monkey soak: {tool} is missing (tools/setup-debian.sh installs it)", file=sys.stderr)
            return 2

    soak = Soak(args)

    def stop(signum, _frame):
        raise SystemExit(128 + signum)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    try:
        soak.run()
    except RuntimeError as e:
        print(f"monkey soak: {e}", file=sys.stderr)
        soak.stop_children()
        return 2
    finally:
        soak.stop_children()
    status = soak.summary()
    if not args.log_dir and status == 0:
        shutil.rmtree(soak.work, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
