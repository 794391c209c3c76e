#!/usr/bin/env bash
# shellcheck disable=SC2046  # $(dec ...) expands to several effect words on purpose
# Synthesises every sound effect of the game with sox: impacts, hazards, vehicles, interface.
# Usage: tools/make_sfx.sh OUT_DIR. Writes 22050 Hz mono 16-bit WAV files; loops end in _loop
# and are cut so that their last sample flows into their first. sox runs in repeatable mode
# (-R), so the same script always gives the same bytes.
set -euo pipefail

OUT=${1:?usage: make_sfx.sh OUT_DIR}
mkdir -p "$OUT"
SR=22050
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT

# g LAYER SYNTH-AND-EFFECTS...: one layer made from nothing (float, so layers can sum past 1).
g() { local n=$1; shift; sox -R -V1 -n -r $SR -c 1 -e floating-point -b 32 "$W/$n.wav" "$@"; }
# fx IN OUT EFFECTS...: process a layer.
fx() { local i=$1 o=$2; shift 2; sox -R -V1 "$W/$i.wav" -e floating-point -b 32 "$W/$o.wav" "$@"; }
# mix OUT VOL LAYER [VOL LAYER]...: sum of layers at the given gains (shorter ones padded).
mix() {
  local o=$1 args=(); shift
  while (($#)); do args+=(-v "$1" "$W/$2.wav"); shift 2; done
  if ((${#args[@]} == 3)); then sox -R -V1 "${args[@]}" -e floating-point -b 32 "$W/$o.wav"
  else sox -R -V1 -m "${args[@]}" -e floating-point -b 32 "$W/$o.wav"; fi
}
# seq OUT LAYER...: layers one after the other.
seq_() { local o=$1; shift; local a=(); for l in "$@"; do a+=("$W/$l.wav"); done; sox -R -V1 "${a[@]}" "$W/$o.wav"; }
# out LAYER FILE PEAK_DB [EFFECTS...]: the final 16-bit file, peak at PEAK_DB, with the tail
# below -66 dB cut off and a 5 ms fade at the very end.
out() {
  local i=$1 f=$2 peak=$3; shift 3
  sox -R -V1 "$W/$i.wav" -e floating-point -b 32 "$W/_out.wav" "$@" norm 0 \
    reverse silence 1 0.002 -66d reverse
  sox -R -V1 "$W/_out.wav" -r $SR -c 1 -b 16 "$OUT/$f.wav" fade t 0 -0 0.005 norm "$peak"
}
# loop LAYER FILE SECONDS PEAK_DB: seamless loop from a layer rendered 0.5 + SECONDS + 0.1 s long.
# The first 0.5 s lets filters settle; the last 0.1 s is faded over the loop's start. Periodic
# parts must have whole numbers of cycles in SECONDS.
loop() {
  local i=$1 f=$2 secs=$3 peak=$4
  local len pre=$((SR / 2)) x=$((SR / 10))
  len=$(awk -v s="$secs" -v r=$SR 'BEGIN { printf "%d", s * r + 0.5 }')
  sox -R -V1 "$W/$i.wav" "$W/_body.wav" trim $((pre + x))s $((len - x))s
  sox -R -V1 "$W/$i.wav" "$W/_tail.wav" trim $((pre + len))s ${x}s fade t 0 ${x}s ${x}s
  sox -R -V1 "$W/$i.wav" "$W/_head.wav" trim ${pre}s ${x}s fade t ${x}s
  sox -R -V1 -m -v 1 "$W/_tail.wav" -v 1 "$W/_head.wav" "$W/_joint.wav"
  sox -R -V1 "$W/_body.wav" "$W/_joint.wav" -r $SR -c 1 -b 16 "$OUT/$f.wav" norm "$peak"
}
# dec SECONDS: a logarithmic fade-out that reaches -60 dB after about SECONDS.
dec() { local s=$1 l; l=$(awk -v s="$s" 'BEGIN { printf "%.4f", s / 0.3 }'); echo "fade l 0 $l $l"; }
# ring LAYER BASE_HZ DECAY_S RATIO...: inharmonic partials of a struck metal object.
ring() {
  local n=$1 f=$2 d=$3 k=0 parts=(); shift 3
  for r in "$@"; do
    local fr dr
    fr=$(awk -v f="$f" -v r="$r" 'BEGIN { printf "%.2f", f * r }')
    dr=$(awk -v d="$d" -v k="$k" 'BEGIN { printf "%.3f", d / (1 + 0.7 * k) }')
    g "_p$k" synth "$(awk -v d="$dr" 'BEGIN { printf "%.3f", d * 1.2 }')" sine "$fr" $(dec "$dr")
    parts+=("$(awk -v k="$k" 'BEGIN { printf "%.2f", 1 / (1 + 0.5 * k) }')" "_p$k")
    k=$((k + 1))
  done
  mix "$n" "${parts[@]}"
}
# ---------------------------------------------------------------- body impacts
hit_light() { # FILE F0 F1 SECONDS NOISE_LP
  g tone synth "$4" sine "$2:$3" $(dec "$4")
  g nz synth 0.1 brownnoise lowpass "$5" $(dec 0.07)
  g click synth 0.015 whitenoise highpass 2500 $(dec 0.01)
  mix hit 1 tone 0.9 nz 0.25 click
  out hit "$1" -3 lowpass 5000
}
hit_light body_hit_light_1 190 75 0.14 900
hit_light body_hit_light_2 220 90 0.11 1200
hit_light body_hit_light_3 160 65 0.17 700

hit_heavy() { # FILE F0 F1 SECONDS DRIVE
  g tone synth "$4" sine "$2:$3" $(dec "$4")
  g sub synth "$4" sine 55:32 $(dec "$4")
  g nz synth 0.35 brownnoise lowpass 600 $(dec 0.25)
  g slap synth 0.05 pinknoise bandpass 1800 1.5q $(dec 0.035)
  mix hit 1 tone 0.6 sub 1 nz 0.5 slap
  out hit "$1" -1 overdrive "$5" 30 reverb 15 40 15 lowpass 5000
}
hit_heavy body_hit_heavy_1 120 38 0.36 10
hit_heavy body_hit_heavy_2 105 34 0.42 14
hit_heavy body_hit_heavy_3 135 44 0.3 8

# ---------------------------------------------------------------- bones and flesh
crack() { # FILE CRACKLE_HZ CRACKLE_S KNOCK_HZ
  g snap synth 0.02 whitenoise highpass 3000 $(dec 0.015)
  g crk synth "$3" whitenoise synth "$3" square amod "$2" synth "$3" square amod "$(($2 * 17 / 10))" highpass 1600 $(dec "$3") pad 0.006
  g knock synth 0.04 sine "$4:$(($4 / 2))" $(dec 0.03)
  g thump synth 0.1 sine 160:80 $(dec 0.08)
  mix bone 1 snap 0.8 crk 0.6 knock 0.5 thump
  out bone "$1" -1 overdrive 4
}
crack bone_crack_1 60 0.12 950
crack bone_crack_2 80 0.09 1150
crack bone_crack_3 45 0.16 800

tear() { # FILE WOBBLE_HZ SECONDS CENTRE_HZ
  g sq synth "$3" pinknoise synth "$3" sine amod "$2" synth "$3" sine amod 9 bandpass "$4" 1.2q fade h 0.01 "$3" 0.3
  g rip synth 0.3 whitenoise synth 0.3 square amod 38 highpass 1400 $(dec 0.22)
  g squish synth 0.3 sine 280:110 tremolo 18 80 $(dec 0.25)
  mix tear 1 sq 0.5 rip 0.7 squish
  out tear "$1" -1 overdrive 5 lowpass 6000
}
tear flesh_tear_1 24 0.5 750
tear flesh_tear_2 31 0.42 950

# ---------------------------------------------------------------- metal, wood, vehicle parts
metal() { # FILE BASE_HZ DECAY_S
  ring bell "$2" "$3" 1 2.32 4.25 6.63 9.38
  g tick synth 0.02 whitenoise highpass 3000 $(dec 0.012)
  g thud synth 0.08 sine 150:70 $(dec 0.06)
  mix m 1 bell 0.4 tick 0.5 thud
  out m "$1" -2
}
metal metal_hit_1 310 0.9
metal metal_hit_2 520 0.6
metal metal_hit_3 235 1.1

wood() { # FILE F0 F1
  g tone synth 0.12 sine "$2:$3" $(dec 0.1)
  ring res "$(($2 * 2))" 0.12 1 1.64 2.69
  g nz synth 0.06 pinknoise bandpass 900 1q $(dec 0.05)
  mix w 1 tone 0.4 res 0.7 nz
  out w "$1" -2
}
wood wood_hit_1 240 150
wood wood_hit_2 300 180

part_break() { # FILE METAL_HZ RATTLE_HZ
  ring clank "$2" 0.45 1 2.32 4.25 6.63
  g crunch synth 0.4 brownnoise synth 0.4 square amod 28 bandpass 1100 1q $(dec 0.3)
  g rattle synth 0.6 whitenoise synth 0.6 square amod "$3" synth 0.6 square amod "$(($3 * 23 / 10))" highpass 2500 $(dec 0.45) pad 0.1
  g thud synth 0.25 sine 110:40 $(dec 0.2)
  mix pb 0.8 clank 1 crunch 0.35 rattle 0.9 thud
  out pb "$1" -1 overdrive 6
}
part_break part_break_1 210 17
part_break part_break_2 260 23
part_break part_break_3 180 13

# ---------------------------------------------------------------- explosions
explosion() { # FILE BOOM_F0 BOOM_F1 SECONDS CRACKLE_HZ
  g boom synth "$4" sine "$2:$3" $(dec "$(awk -v s="$4" 'BEGIN { print s * 0.7 }')")
  g body synth "$4" brownnoise lowpass 1000 $(dec "$4")
  g crk synth 1 whitenoise synth 1 square amod "$5" highpass 2000 $(dec 0.6) pad 0.04
  g blast synth 0.08 whitenoise lowpass 4000 $(dec 0.06)
  mix ex 1 boom 1.2 body 0.35 crk 0.6 blast
  out ex "$1" -0.5 overdrive 16 40 reverb 40 50 60 lowpass 6000
}
explosion explosion_1 70 28 1.8 23
explosion explosion_2 95 36 1.3 31

# ---------------------------------------------------------------- engines and rolling (loops)
T=1.6 # 0.5 s settle + 1 s loop + 0.1 s blend
g a synth $T square 36 lowpass 500
g b synth $T sawtooth 72 lowpass 900
g c synth $T brownnoise synth $T square amod 36 lowpass 300
mix e 1 a 0.5 b 0.6 c
fx e e2 tremolo 6 40 overdrive 6
loop e2 engine_moto_idle_loop 1 -3

g a synth $T square 90 lowpass 1400
g b synth $T sawtooth 180 lowpass 2200
g c synth $T brownnoise synth $T square amod 90 lowpass 900
mix e 1 a 0.6 b 0.5 c
fx e e2 tremolo 15 20 overdrive 12 highpass 60
loop e2 engine_moto_rev_loop 1 -3

g a synth $T sawtooth 26 lowpass 350
g b synth $T square 52 lowpass 600
g c synth $T brownnoise synth $T sine amod 26 lowpass 250
mix e 1 a 0.5 b 0.8 c
fx e e2 tremolo 3 30 overdrive 8
loop e2 engine_truck_idle_loop 1 -3

g a synth $T sawtooth 55 lowpass 700
g b synth $T square 110 lowpass 1100
g c synth $T brownnoise synth $T sine amod 55 lowpass 500
mix e 1 a 0.5 b 0.8 c
fx e e2 tremolo 9 25 overdrive 12
loop e2 engine_truck_rev_loop 1 -3

g a synth $T square 62 lowpass 1800
g b synth $T square 124 lowpass 2500
g c synth $T whitenoise synth $T square amod 62 bandpass 3000 1q
mix e 1 a 0.4 b 0.2 c
fx e e2 tremolo 10 25 overdrive 5
loop e2 engine_small_loop 1 -4

g a synth $T brownnoise lowpass 2500
g b synth $T pinknoise highpass 800 lowpass 5000
g c synth $T sine 55
mix e 1 a 0.5 b 0.3 c
fx e e2 tremolo 13 15 overdrive 5
loop e2 rocket_loop 1 -3

g a synth $T brownnoise lowpass 350 tremolo 4 50
g b synth $T whitenoise synth $T square amod 8 highpass 3000
mix e 1 a 0.05 b
loop e rolling_loop 1 -6

g clk synth 0.03 whitenoise bandpass 1200 1q $(dec 0.02) trim 0 0.03
g gap synth 0.07 sine 0 vol 0
seq_ clack clk gap clk
fx clack clack2 pad 0 0.5 trim 0 11025s  # one rail joint: clack-clack, then quiet to 0.5 s
fx clack2 clacks repeat 3                # 2 s of joints, one every 0.5 s
g rum synth $T brownnoise lowpass 300
mix e 1 rum 0.8 clacks
loop e coaster_roll_loop 1 -5

g a synth $T brownnoise lowpass 200
g b synth $T sine 100
g c synth $T whitenoise synth $T square amod 10 bandpass 1500 1q
mix e 1 a 0.2 b 0.15 c
loop e conveyor_loop 1 -6

# ---------------------------------------------------------------- saws
g a synth $T sawtooth 100 lowpass 2000
g b synth $T sine 1200 tremolo 25 40
g c synth $T sine 2400
g d synth $T brownnoise lowpass 600
mix s 0.4 a 0.25 b 0.1 c 0.2 d
fx s s2 tremolo 50 20
loop s2 saw_idle_loop 1 -5

g a synth $T sine 1500
g b synth $T square 750 lowpass 4000
g c synth $T whitenoise synth $T square amod 30 bandpass 2500 1q
mix s 0.6 a 0.3 b 0.8 c
fx s s2 overdrive 10 tremolo 12 30
loop s2 saw_cut_loop 1 -2

# ---------------------------------------------------------------- arrows
g nz synth 0.35 pinknoise synth 0.35 sine amod 45 bandpass 1400 0.8q fade h 0.12 0.35 0.2
g tone synth 0.35 sine 900:600 fade h 0.12 0.35 0.2
mix wh 1 nz 0.1 tone
out wh arrow_whoosh -4

g thud synth 0.08 sine 320:140 $(dec 0.06)
g click synth 0.012 whitenoise highpass 2500 $(dec 0.008)
g twang synth 0.45 triangle 170 tremolo 28 70 $(dec 0.4) pad 0.005
mix th 1 thud 0.4 click 0.35 twang
out th arrow_thunk -2

g thud synth 0.15 sine 200:80 $(dec 0.12)
g sq synth 0.2 pinknoise bandpass 900 1.5q $(dec 0.15)
g click synth 0.012 whitenoise highpass 2500 $(dec 0.008)
mix ab 1 thud 0.6 sq 0.4 click
out ab arrow_hit_body -2

# ---------------------------------------------------------------- mechanical hazards
g a synth 1 whitenoise highpass 2500 fade h 0.04 1 0.6
g b synth 1 pinknoise bandpass 5000 1q fade h 0.04 1 0.6
mix st 1 a 0.5 b
out st steam_hiss -3 tremolo 17 8

g boing synth 0.8 triangle 240 bend -f 80 -o 32 0,900,.05 0,-700,.06 0,550,.06 0,-450,.07 0,350,.07 0,-300,.08 0,200,.08 $(dec 0.6)
g thump synth 0.12 sine 120:60 $(dec 0.1)
mix bp 0.8 boing 1 thump
out bp bounce_pad -2 lowpass 6000

g thud synth 0.3 sine 85:38 $(dec 0.28)
ring clunk 210 0.2 1 2.24 3.9
g hiss synth 0.35 whitenoise highpass 3500 fade h 0.02 0.35 0.25 pad 0.06
mix pt 1 thud 0.5 clunk 0.25 hiss
out pt piston_thump -1 overdrive 4

chain() { # FILE BASE_HZ OFFSET... (one tink per offset, each quieter)
  local f=$1 base=$2 k=0 parts=(); shift 2
  for off in "$@"; do
    ring "_t$k" "$((base + k * 37))" 0.14 1 1.62 2.29 3.06
    fx "_t$k" "_d$k" pad "$off"
    parts+=("$(awk -v k="$k" 'BEGIN { printf "%.2f", 1 - 0.15 * k }')" "_d$k")
    k=$((k + 1))
  done
  g click synth 0.015 whitenoise highpass 3000 $(dec 0.01)
  mix ch "${parts[@]}" 0.3 click
  out ch "$f" -2
}
chain chain_clank_1 1700 0 0.07 0.13 0.24
chain chain_clank_2 1450 0 0.05 0.16 0.21 0.3

bricks=()
k=0
for off in 0 0.06 0.13 0.21 0.3 0.42 0.57 0.75; do
  g "_b$k" synth 0.1 sine "$((200 - k * 9)):$((110 - k * 5))" $(dec 0.08)
  g "_n$k" synth 0.08 pinknoise bandpass $((700 + k * 60)) 1q $(dec 0.06)
  mix "_k$k" 1 "_b$k" 0.8 "_n$k"
  fx "_k$k" "_d$k" pad "$off"
  bricks+=("$(awk -v k="$k" 'BEGIN { printf "%.2f", 1 - 0.09 * k }')" "_d$k")
  k=$((k + 1))
done
g rubble synth 1.4 brownnoise synth 1.4 square amod 19 synth 1.4 sine amod 7 lowpass 2500 $(dec 1.1) pad 0.05
g grit synth 1.2 whitenoise synth 1.2 square amod 31 synth 1.2 square amod 13 highpass 2000 $(dec 0.9)
g low synth 0.4 sine 90:40 $(dec 0.35)
mix wc "${bricks[@]}" 0.7 rubble 0.2 grit 0.9 low
out wc wall_crumble -1

g sw synth 0.25 pinknoise bandpass 900 1q fade h 0.15 0.25 0.1
g tone synth 0.12 sine 240:150 $(dec 0.1)
ring res 480 0.12 1 1.64 2.69
mix wk 1 tone 0.4 res
fx wk wk2 pad 0.2
mix lv 0.7 sw 1 wk2
out lv lever_swat -2

g up synth 0.35 sine 200:1400 fade h 0.02 0.35 0.15
g saw synth 0.35 sawtooth 100:700 lowpass 2000 fade h 0.02 0.35 0.15
g nz synth 0.4 pinknoise bandpass 2000 1q fade h 0.1 0.4 0.25
mix sb 0.5 up 0.25 saw 1 nz
out sb speed_boost -3

# ---------------------------------------------------------------- launch, slow motion, eject
g tw synth 0.14 sine 120:900 fade h 0.005 0.14 0.08
g nz synth 0.25 pinknoise bandpass 1500 1q fade h 0.02 0.25 0.2
g th synth 0.12 sine 100:50 $(dec 0.1)
mix la 0.8 tw 0.7 nz 0.8 th
out la launch -2

g dn synth 0.9 sine 500:60 fade h 0.05 0.9 0.5
g nz synth 0.9 brownnoise lowpass 600 fade h 0.3 0.9 0.5
mix sm 0.6 dn 1 nz
out sm slowmo -3 reverb 60 50 80

g pop synth 0.08 sine 400:1200 fade h 0.002 0.08 0.05
g spr synth 0.3 triangle 500 bend -f 80 0,400,.04 0,-300,.05 0,200,.05 $(dec 0.2)
mix ej 1 pop 0.5 spr
out ej eject -3

# ---------------------------------------------------------------- interface
g a synth 0.035 sine 1500:900 $(dec 0.03)
g b synth 0.01 triangle 3000 $(dec 0.008)
mix ck 1 a 0.2 b
out ck ui_click -6

g a synth 0.025 sine 1100 $(dec 0.02)
g b synth 0.025 sine 1600 $(dec 0.02) pad 0.045
mix tg 1 a 1 b
out tg ui_toggle -6

g a synth 0.09 square 196 lowpass 1500 fade t 0.003 0.09 0.02
g b synth 0.09 square 185 lowpass 1500 fade t 0.003 0.09 0.02 pad 0.13
mix dn 1 a 1 b
out dn ui_deny -6

g a synth 0.07 triangle 988 fade t 0.002 0.07 0.01
g b synth 0.35 triangle 1319 $(dec 0.3) pad 0.07
g c synth 0.35 sine 2638 $(dec 0.2) pad 0.07
mix cp 0.8 a 0.8 b 0.2 c
out cp coin_pickup -4

g a synth 0.03 sine 2637 $(dec 0.025)
g b synth 0.02 sine 5274 $(dec 0.012)
mix ct 1 a 0.2 b
out ct coin_tick -9

notes=(1047 1319 1568 2093)
parts=()
for k in 0 1 2 3; do
  g "_n$k" synth 0.3 triangle "${notes[$k]}" $(dec 0.25) pad "$(awk -v k=$k 'BEGIN { print k * 0.07 }')"
  parts+=(0.8 "_n$k")
done
ring shine 2093 0.6 1 2.32 4.25
fx shine shine2 pad 0.28
g cash synth 0.07 square 988 lowpass 5000 fade t 0.002 0.07 0.01 pad 0.3
mix pu "${parts[@]}" 0.6 shine2 0.4 cash
out pu purchase -2

g a synth 0.15 sine 880 fade t 0.004 0.15 0.05
g b synth 0.15 square 880 lowpass 2500 fade t 0.004 0.15 0.05
mix bp 1 a 0.15 b
out bp countdown_beep -4

g a synth 0.4 sine 1320 fade t 0.004 0.4 0.2
g b synth 0.4 square 1320 lowpass 3000 fade t 0.004 0.4 0.2
mix bp 1 a 0.15 b
out bp countdown_final -4

g nz synth 0.28 pinknoise bandpass 1600 1.5q fade h 0.1 0.28 0.16
g sw synth 0.28 sine 300:900 fade h 0.1 0.28 0.16
mix pw 1 nz 0.1 sw
out pw panel_whoosh -6

# reward jingle: quick C major run, then a held chord
seqn=(523 659 784)
parts=()
for k in 0 1 2; do
  g "_r$k" synth 0.16 triangle "${seqn[$k]}" $(dec 0.14) pad "$(awk -v k=$k 'BEGIN { print k * 0.1 }')"
  g "_s$k" synth 0.16 square "${seqn[$k]}" lowpass 3000 $(dec 0.12) pad "$(awk -v k=$k 'BEGIN { print k * 0.1 }')"
  parts+=(0.8 "_r$k" 0.15 "_s$k")
done
for f in 1047 1319 1568; do
  g "_c$f" synth 0.8 triangle "$f" tremolo 6 20 fade t 0.01 0.8 0.5 pad 0.3
  parts+=(0.5 "_c$f")
done
g spark synth 0.4 sine 4186 $(dec 0.3) pad 0.3
mix rj "${parts[@]}" 0.15 spark
out rj reward_jingle -2 echo 0.8 0.7 120 0.25

pent=(1568 1760 2093 2349 2637 3136 3520 4186)
parts=()
k=0
for f in "${pent[@]}"; do
  g "_g$k" synth 0.2 sine "$f" $(dec 0.15) pad "$(awk -v k=$k 'BEGIN { print k * 0.04 }')"
  parts+=(0.7 "_g$k")
  k=$((k + 1))
done
mix gs "${parts[@]}"
out gs gift_sparkle -4 reverb 30 50 50
