#!/bin/sh
# Generates the event sounds of the demo device tree: ten short, distinct
# tones and chirps (16-bit mono 22.05 kHz WAV). Output is committed.
# Usage: tools/make_sounds.sh [output dir]   (default: device/opt/GUI/Sounds)
set -eu
out=${1:-$(dirname "$0")/../device/opt/GUI/Sounds}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# tone <file> <seconds> <wave> <frequency or sweep> [gain dB]
tone() {
    sox -n -r 22050 -b 16 -c 1 "$1" synth "$2" "$3" "$4" fade q 0.004 "$2" 0.02 gain "${5:--6}"
}
# seq <output name> <piece files...>: the pieces one after another
seq() {
    name=$1; shift
    sox "$@" "$out/$name"
}

tone "$out/click.wav" 0.03 sine 2000
tone "$out/start_measurement.wav" 0.15 sine 600:1200
tone "$tmp/s1.wav" 0.12 sine 880;  tone "$tmp/s2.wav" 0.18 sine 1320
seq measurement_successful.wav "$tmp/s1.wav" "$tmp/s2.wav"
tone "$out/measurement_failed.wav" 0.35 square 220:160 -14
tone "$tmp/j1.wav" 0.1 sine 660; tone "$tmp/j2.wav" 0.1 sine 880; tone "$tmp/j3.wav" 0.2 sine 1100
seq job_finished.wav "$tmp/j1.wav" "$tmp/j2.wav" "$tmp/j3.wav"
tone "$tmp/c1.wav" 0.08 triangle 1500; sox -n -r 22050 -b 16 -c 1 "$tmp/gap.wav" trim 0 0.05
seq calculation_finished.wav "$tmp/c1.wav" "$tmp/gap.wav" "$tmp/c1.wav"
tone "$out/errorUser.wav" 0.25 sawtooth 330 -14
tone "$tmp/a1.wav" 0.2 square 180 -14; tone "$tmp/a2.wav" 0.2 square 140 -14
seq errorApocalypse.wav "$tmp/a1.wav" "$tmp/a2.wav" "$tmp/a1.wav" "$tmp/a2.wav"
tone "$out/device_ready.wav" 0.3 sine 400:800
tone "$tmp/p1.wav" 0.06 sine 1000; tone "$tmp/p2.wav" 0.06 sine 1400
seq device_positioned.wav "$tmp/p1.wav" "$tmp/p2.wav"
