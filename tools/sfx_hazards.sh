#!/usr/bin/env bash
# shellcheck disable=SC2046  # $(dec ...) expands to several effect words on purpose
# Synthesises the hazard sounds that the shared effects (make_sfx.sh) do not have: the
# crossbow's string, a bomb's fuse and a brick knocked loose. Same format as make_sfx.sh:
# 22050 Hz mono 16-bit WAV, sox in repeatable mode, so the bytes never change.
# Usage: tools/sfx_hazards.sh OUT_DIR   (make_audio.sh passes assets/audio/hazards)
set -euo pipefail

OUT=${1:?usage: sfx_hazards.sh OUT_DIR}
mkdir -p "$OUT"
find "$OUT" -maxdepth 1 -type f -name '*.wav' -delete
SR=22050
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT

g() { local n=$1; shift; sox -R -V1 -n -r $SR -c 1 -e floating-point -b 32 "$W/$n.wav" "$@"; }
mixdown() { # OUT FILE PEAK_DB VOL LAYER [VOL LAYER]...
  local f=$1 peak=$2 args=(); shift 2
  while (($#)); do args+=(-v "$1" "$W/$2.wav"); shift 2; done
  sox -R -V1 -m "${args[@]}" -r $SR -c 1 -b 16 "$OUT/$f.wav" norm "$peak" fade t 0 -0 0.005
}
dec() { awk -v s="$1" 'BEGIN { printf "fade l 0 %.4f %.4f", s / 0.3, s / 0.3 }'; }

# Crossbow: a taut string released (a falling pluck with a flutter) and the bolt leaving.
g pluck synth 0.5 pluck 196 pitch -200 tremolo 31 40 $(dec 0.45)
g body synth 0.25 sine 110:70 $(dec 0.2)
g air synth 0.3 pinknoise bandpass 2200 1q fade h 0.02 0.3 0.22
mixdown bow_twang -2 1 pluck 0.5 body 0.35 air

# Fuse: a crackling hiss, looped while a lit bomb waits.
g hiss synth 1 whitenoise highpass 3000 tremolo 23 35
g crack synth 1 whitenoise bandpass 1200 2q tremolo 7.5 90
mixdown fuse_hiss -12 0.7 hiss 0.5 crack

# Brick: a dull knock of fired clay with a gritty tail.
g knock synth 0.2 sine 240:120 $(dec 0.15)
g grit synth 0.3 brownnoise bandpass 700 1.2q $(dec 0.25)
mixdown brick_knock -3 1 knock 0.6 grit
