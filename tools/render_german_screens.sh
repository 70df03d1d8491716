#!/usr/bin/env bash
# Renders a measurement's screens in German under Xvfb into one picture,
# docs/screens/german-measurement.png: the program against service-sim with
# the service's language parameter German, tapped through with xdotool (the
# taps are the forms' places on the 320 x 480 display). For checking that the
# German texts fit after the translation changed.
# Usage: tools/render_german_screens.sh <build dir> [output PNG]
set -euo pipefail
build=$(realpath "${1:?build directory}")
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${2:-$here/docs/screens/german-measurement.png}")
work=$(mktemp -d)
export VELMARIN_ROOT="$here/device"
mkdir -p "$here/device/opt/GUI/Languages"
cp "$build/GUIApplication/VelGuiApp_de.qm" "$here/device/opt/GUI/Languages/"
# The program keeps its language in the device tree: put back what was there.
saved="$here/device/opt/GUI/Languages/default_language.bin"
[ -e "$saved" ] && cp "$saved" "$work/default_language.bin"
{ cat "$here/device/service-sim-demo.scenario"; echo "parameter-set 18 de"; } > "$work/de.scenario"

PIDS=()
stop() {
  for p in "${PIDS[@]:-}"; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done
  for p in "${PIDS[@]:-}"; do [ -n "$p" ] && wait "$p" 2>/dev/null || true; done
  PIDS=()
}
restore() {
  if [ -e "$work/default_language.bin" ]; then cp "$work/default_language.bin" "$saved"; else rm -f "$saved"; fi
}
trap 'stop; restore; rm -rf "$work"' EXIT
CHILD=(setpriv --pdeathsig TERM --)

# One run of the program from its start: service-sim, Xvfb, the program.
start() {
  port=$(( 20000 + RANDOM % 20000 )); control=$(( port + 1 ))
  "${CHILD[@]}" "$build/ServiceSim/service-sim" --port "$port" --control-port "$control" --exit-with-parent \
    --scenario "$work/de.scenario" >"$work/sim.log" 2>&1 &
  PIDS+=($!)
  display=":$(( 90 + RANDOM % 100 ))"
  "${CHILD[@]}" Xvfb "$display" -screen 0 320x480x24 -nolisten tcp >/dev/null 2>&1 &
  PIDS+=($!)
  export DISPLAY="$display"
  for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
  "${CHILD[@]}" "$build/GUIApplication/VelmarinGUIApp" "127.0.0.1:$port" >"$work/app.log" 2>&1 &
  PIDS+=($!)
  sleep 6
}
shot() { import -window root "$work/$1.png"; }
tap() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-2}"; }
control() { exec 3<>"/dev/tcp/127.0.0.1/$control"; echo "$*" >&3; read -r -t 3 _ <&3 || true; exec 3>&-; }
drag_up() {
  xdotool mousemove 160 420 mousedown 1
  for y in $(seq 410 -15 80); do xdotool mousemove 160 "$y"; sleep 0.03; done
  xdotool mouseup 1; sleep 2
}
drag_left() {
  xdotool mousemove 280 250 mousedown 1
  for x in $(seq 270 -20 30); do xdotool mousemove "$x" 250; sleep 0.03; done
  xdotool mouseup 1; sleep 2
}

# The job list; a completed job's actions, its details, a sample of it.
start
shot 01; tap 240 100; tap 60 275; shot 02; tap 160 210 4; shot 03
drag_up; tap 150 180 3; shot 04
stop
# An open job measured, and the question on leaving it.
start
tap 100 160; tap 160 238 3; control switches 1 1 1; sleep 1.5; shot 06
xdotool key Return; sleep 0.4; shot 07; sleep 1.2; shot 08; sleep 4; tap 24 24; shot 05
stop
# The calibration wizard's second step, and the self test's results.
start
tap 30 32 3; tap 100 270 3; tap 230 373 3; drag_left; shot 09
stop
start
tap 30 32 3; drag_up; tap 150 450 3; tap 150 283 3; drag_left; drag_left
control switches 1 1 1; tap 65 163 20; shot 10
stop

cd "$work"
convert \( 01.png 02.png 03.png 04.png 05.png +append \) \( 06.png 07.png 08.png 09.png 10.png +append \) -append "$out"
echo "German screens written to $out"
