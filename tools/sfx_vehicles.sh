#!/usr/bin/env bash
# shellcheck disable=SC2046  # $(fall ...) expands to several effect words on purpose
# Synthesises the vehicles' own sounds with sox: one engine loop per drive family (pedals,
# two-stroke, diesel, scooter buzz, sport bike scream) and the crash clips of the materials
# that break off (plastic, wood, sheet metal, glass). The shared engine loops of make_sfx.sh
# serve the rest. Usage: tools/sfx_vehicles.sh OUT_DIR. 22050 Hz mono 16-bit; repeatable (-R).
set -euo pipefail

OUT=${1:?usage: sfx_vehicles.sh OUT_DIR}
mkdir -p "$OUT"
find "$OUT" -maxdepth 1 -type f -name '*.wav' -delete
SR=22050
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT

layer() { local n=$1; shift; sox -R -V1 -n -r $SR -c 1 -e floating-point -b 32 "$W/$n.wav" "$@"; }
sum() {
  local o=$1 args=(); shift
  while (($#)); do args+=(-v "$1" "$W/$2.wav"); shift 2; done
  sox -R -V1 -m "${args[@]}" -e floating-point -b 32 "$W/$o.wav"
}
fall() { awk -v s="$1" 'BEGIN { l = s / 0.3; printf "fade l 0 %.4f %.4f", l, l }'; }
# clip LAYER FILE PEAK_DB: a one-shot, silent tail cut, 5 ms fade at the end.
clip() {
  sox -R -V1 "$W/$1.wav" -e floating-point -b 32 "$W/_c.wav" norm 0 reverse silence 1 0.002 -66d reverse
  sox -R -V1 "$W/_c.wav" -r $SR -c 1 -b 16 "$OUT/$2.wav" fade t 0 -0 0.005 norm "$3"
}
# loop LAYER FILE PEAK_DB: one second after 0.5 s of settling, its last 0.1 s faded over its start.
loop() {
  local pre=$((SR / 2)) x=$((SR / 10)) len=$SR
  sox -R -V1 "$W/$1.wav" "$W/_b.wav" trim $((pre + x))s $((len - x))s
  sox -R -V1 "$W/$1.wav" "$W/_t.wav" trim $((pre + len))s ${x}s fade t 0 ${x}s ${x}s
  sox -R -V1 "$W/$1.wav" "$W/_h.wav" trim ${pre}s ${x}s fade t ${x}s
  sox -R -V1 -m "$W/_t.wav" "$W/_h.wav" "$W/_j.wav"
  sox -R -V1 "$W/_b.wav" "$W/_j.wav" -r $SR -c 1 -b 16 "$OUT/$2.wav" norm "$3"
}

T=1.6
# ---------------------------------------------------------------- engines (1 s loops)
# Pedals: a chain ticking over a freewheel hum.
layer a synth $T whitenoise synth $T square amod 12 bandpass 3500 2q
layer b synth $T brownnoise lowpass 300 tremolo 2 60
sum e 0.5 a 0.8 b && loop e pedal_loop -8
# Two-stroke (mower, kart): a thin, fast rasp.
layer a synth $T sawtooth 48 lowpass 1600
layer b synth $T square 96 lowpass 2600
layer c synth $T whitenoise synth $T square amod 48 bandpass 2200 1q
sum e 0.6 a 0.3 b 0.25 c && loop e twostroke_loop -4
# Diesel (tractor, forklift): slow knock under a low drone.
layer a synth $T square 20 lowpass 260
layer b synth $T brownnoise synth $T square amod 20 lowpass 500
layer c synth $T sawtooth 40 lowpass 400
sum e 0.7 a 0.6 b 0.4 c && loop e diesel_loop -3
# Scooter buzz (Vespa): a nasal mid tone.
layer a synth $T square 70 bandpass 900 0.7q
layer b synth $T sawtooth 140 lowpass 2000
layer c synth $T pinknoise synth $T square amod 70 bandpass 1500 1q
sum e 0.6 a 0.35 b 0.2 c && loop e scooter_loop -4
# Sport bike (Moto 2): a bright, high scream.
layer a synth $T sawtooth 110 lowpass 3000
layer b synth $T square 220 lowpass 4000
layer c synth $T whitenoise synth $T square amod 110 highpass 2500
sum e 0.6 a 0.3 b 0.15 c && loop e sportbike_loop -4

# ---------------------------------------------------------------- crash clips
crash() { # FILE BODY_HZ NOISE_BAND DECAY
  layer a synth 0.6 brownnoise synth 0.6 square amod 31 bandpass "$3" 1q $(fall "$4")
  layer b synth 0.5 sine "$2:$(($2 / 3))" $(fall "$(awk -v d="$4" 'BEGIN { print d * 0.6 }')")
  layer c synth 0.4 whitenoise highpass 3000 $(fall 0.08)
  sum e 0.8 a 0.6 b 0.3 c && clip e "$1" -2
}
crash crash_plastic_1 420 2400 0.15
crash crash_plastic_2 510 2800 0.12
crash crash_wood_1 180 900 0.25
crash crash_wood_2 150 700 0.3
crash crash_metal_1 240 1600 0.45
crash crash_metal_2 200 1300 0.55
# Glass: many bright partials that ring out.
layer a synth 0.7 sine 2600 $(fall 0.3)
layer b synth 0.7 sine 3900 $(fall 0.22)
layer c synth 0.7 sine 5300 $(fall 0.15)
layer d synth 0.7 whitenoise highpass 4000 $(fall 0.2)
sum e 0.4 a 0.3 b 0.25 c 0.6 d && clip e crash_glass_1 -3

echo "sfx_vehicles: $(find "$OUT" -name '*.wav' | wc -l) files in $OUT"
