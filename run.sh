#!/usr/bin/env bash
# Installs what is missing, builds, starts service-sim and the program.
#   ./run.sh                      on this display (or under Xvfb when there is none)
#   ./run.sh --screenshot FILE    under Xvfb: a PNG of the screen after a few seconds, then stop
#   ./run.sh ADDRESS:PORT         the program talks to another service instead of starting service-sim
#                                 (ADDRESS an IPv4 number or a name, e.g. localhost:6300)
# The program's own reboot/poweroff fallback reaches only a stand-in that logs
# (build/run-power.log), never this machine.
set -euo pipefail
usage() { echo "Usage: ./run.sh [--screenshot FILE] [ADDRESS:PORT]"; }
SHOT=""; TARGET=""
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help) usage; exit 0 ;;
    # Before the cd below: a relative FILE is the caller's.
    --screenshot)
      [ $# -ge 2 ] && [ -n "$2" ] || { echo "run.sh: --screenshot needs a FILE" >&2; usage >&2; exit 2; }
      SHOT=$(realpath -m -- "$2"); shift 2 ;;
    -*) echo "run.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
    *)
      [ -z "$TARGET" ] || { echo "run.sh: one ADDRESS:PORT at most" >&2; usage >&2; exit 2; }
      TARGET="$1"; shift ;;
  esac
done
cd "$(dirname "$0")"
./tools/setup-debian.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/velmarin-ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/plain -j"$(nproc)" --target VelmarinGUIApp service-sim
export VELMARIN_ROOT="$PWD/device"
mkdir -p device/opt/GUI/Languages
for qm in build/plain/GUIApplication/*.qm; do [ -e "$qm" ] && cp "$qm" device/opt/GUI/Languages/; done

# Every child is ended with this script: by the trap on a normal exit or a
# signal, and by the kernel (parent-death signal) even if the script is killed.
PIDS=()
cleanup() {
  for p in "${PIDS[@]:-}"; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done
  for p in "${PIDS[@]:-}"; do [ -n "$p" ] && wait "$p" 2>/dev/null || true; done
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
CHILD=(setpriv --pdeathsig TERM --)

# The program runs the system's reboot or poweroff itself when the service
# does not take a power-down (unreachable, a time-out, a read error): here
# those names find this stand-in first, which only says what the instrument
# would do.
SHIMS="$PWD/build/run-shims"
POWER_LOG="$PWD/build/run-power.log"
mkdir -p "$SHIMS"
for name in reboot poweroff; do
  cat >"$SHIMS/$name" <<EOF
#!/bin/sh
line="\$(date '+%F %T') the instrument would $name now (run.sh: nothing done on this machine)"
echo "\$line" >&2
echo "\$line" >>'$POWER_LOG'
EOF
  chmod 755 "$SHIMS/$name"
done

PORT=6300
if [ -z "$TARGET" ]; then
  # Free ports when the defaults are taken, so a second run does not collide.
  if (exec 3<>/dev/tcp/127.0.0.1/$PORT) 2>/dev/null || (exec 3<>/dev/tcp/127.0.0.1/$((PORT + 1))) 2>/dev/null; then
    PORT=$(( 20000 + RANDOM % 20000 ))
  fi
  # Its control port (the next one) scripts the service by hand, e.g.
  # "switches 1 1 1" puts the instrument on a sample (ServiceSim/README.md).
  CONTROL=$(( PORT + 1 ))
  "${CHILD[@]}" build/plain/ServiceSim/service-sim --port "$PORT" --control-port "$CONTROL" --exit-with-parent \
    --scenario device/service-sim-demo.scenario &
  PIDS+=($!)
  TARGET="127.0.0.1:$PORT"
  echo "service-sim: service port $PORT, control port $CONTROL (nc 127.0.0.1 $CONTROL)"
  sleep 0.5
fi

if [ -n "$SHOT" ] || [ -z "${DISPLAY:-}" ]; then
  DISP=":$(( 90 + RANDOM % 100 ))"
  "${CHILD[@]}" Xvfb "$DISP" -screen 0 320x480x24 -nolisten tcp >/dev/null 2>&1 &
  PIDS+=($!)
  export DISPLAY="$DISP"
  for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X${DISP#:}" ] && break; sleep 0.1; done
fi

PATH="$SHIMS:$PATH" "${CHILD[@]}" build/plain/GUIApplication/VelmarinGUIApp "$TARGET" &
APP=$!; PIDS+=($APP)
if [ -n "$SHOT" ]; then
  sleep "${VELMARIN_SHOT_DELAY:-4}"
  import -window root "$SHOT"
  echo "Screenshot written to $SHOT"
else
  # In the background so that a signal to this script ends the wait (and the trap ends the program).
  app_status=0
  wait "$APP" || app_status=$?
  exit "$app_status"
fi
