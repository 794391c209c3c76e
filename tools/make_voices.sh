#!/usr/bin/env bash
# Makes the rag doll's voice: short "ouch" grunts and long screams, spoken by espeak-ng and
# roughened by sox (pitch, speed, overdrive, a little room). A lower male voice and a higher
# one. Usage: tools/make_voices.sh OUT_DIR. Writes 22050 Hz mono 16-bit WAV files.
set -euo pipefail

OUT=${1:?usage: make_voices.sh OUT_DIR}
mkdir -p "$OUT"
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT

# speak RAW VOICE PITCH(0-99) SPEED(wpm) TEXT: espeak-ng straight to a WAV (22050 Hz mono).
speak() { espeak-ng -v "$2" -p "$3" -s "$4" -a 200 -w "$W/$1.wav" "$5"; }
# shape RAW FILE PEAK_DB EFFECTS...: trims the silence around the voice, applies the effects
# and writes the final file.
shape() {
  local raw=$1 f=$2 peak=$3; shift 3
  sox -R -V1 "$W/$raw.wav" -e floating-point -b 32 "$W/_v.wav" \
    silence 1 0.005 -40d reverse silence 1 0.005 -50d reverse "$@" norm 0
  sox -R -V1 "$W/_v.wav" -r 22050 -c 1 -b 16 "$OUT/$f.wav" fade t 0.004 -0 0.03 norm "$peak"
}

# ---------------------------------------------------------------- hits: "ouch", "ow", "oof", "ugh"
speak m1 en-us+m3 38 190 "ouch!"
shape m1 ouch_male_1 -1 pitch -150 overdrive 8 highpass 120 reverb 12 40 10

speak m2 en-us+m7 30 210 "ow!"
shape m2 ouch_male_2 -1 pitch -250 tempo 1.15 overdrive 10 highpass 120 reverb 12 40 10

speak m3 en-us+m3 25 200 "oof"
shape m3 ouch_male_3 -1 pitch -300 tempo 1.3 overdrive 12 lowpass 3500 reverb 10 40 10

speak m4 en-us+m3 45 180 "argh!"
shape m4 ouch_male_4 -1 pitch -100 overdrive 14 highpass 150 reverb 12 40 10

speak m5 en-us+m7 35 200 "ugh"
shape m5 ouch_male_5 -1 pitch -200 tempo 1.2 overdrive 9 reverb 10 40 10

speak h1 en-us+f3 80 200 "ouch!"
shape h1 ouch_high_1 -1 pitch 150 overdrive 6 highpass 200 reverb 12 40 10

speak h2 en-us+f4 90 220 "ow!"
shape h2 ouch_high_2 -1 pitch 250 tempo 1.1 overdrive 7 highpass 200 reverb 12 40 10

speak h3 en-us+f3 70 210 "eek!"
shape h3 ouch_high_3 -1 pitch 100 tempo 1.2 overdrive 6 highpass 250 reverb 10 40 10

# ---------------------------------------------------------------- screams: one long vowel
# The pitch jumps up at the start, wavers, and falls away at the end; tremolo gives the shake.
speak s1 en-us+m3 85 80 "[[A::]]"
shape s1 scream_male_1 -1 tempo -s 0.55 pitch 200 bend -f 50 0,600,0.15 0.9,-900,0.5 tremolo 7 35 overdrive 16 \
  chorus 0.6 0.9 50 0.4 0.25 2 -t highpass 150 reverb 25 50 40

speak s2 en-us+m7 95 80 "[[a::]]"
shape s2 scream_male_2 -1 tempo -s 0.55 pitch 300 bend -f 50 0,400,0.1 0.4,300,0.3 0.5,-1100,0.5 tremolo 9 40 \
  overdrive 18 chorus 0.6 0.9 55 0.4 0.3 2 -t highpass 150 reverb 25 50 40

speak s3 en-us+f3 99 80 "[[A::]]"
shape s3 scream_high_1 -1 tempo -s 0.55 pitch 500 bend -f 50 0,500,0.12 0.8,-800,0.5 tremolo 8 35 overdrive 12 \
  chorus 0.6 0.9 40 0.4 0.25 2 -t highpass 250 reverb 25 50 40

speak s4 en-us+f4 99 80 "[[i::]]"
shape s4 scream_high_2 -1 tempo -s 0.55 pitch 600 bend -f 50 0,700,0.1 0.6,-400,0.3 0.3,-700,0.4 tremolo 11 40 \
  overdrive 12 chorus 0.6 0.9 40 0.4 0.25 2 -t highpass 300 reverb 25 50 40
