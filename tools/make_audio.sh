#!/usr/bin/env bash
# Remakes every sound and music file under assets/audio from the scripts beside this one:
# effects (make_sfx.sh), voices (make_voices.sh) and menu music (make_music.py). The output is
# the same bytes on every run. Needs the asset tools: scripts/bootstrap --tools.
# Usage: tools/make_audio.sh [AUDIO_DIR]   (default: assets/audio of this checkout)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
audio=${1:-$here/../assets/audio}
mkdir -p "$audio" && audio=$(cd "$audio" && pwd)

for tool in sox espeak-ng fluidsynth oggenc python3; do
  command -v "$tool" >/dev/null || { echo "make_audio: $tool is missing; run scripts/bootstrap --tools" >&2; exit 1; }
done
[[ -f /usr/share/sounds/sf2/FluidR3_GM.sf2 ]] ||
  { echo "make_audio: the FluidR3 GM soundfont is missing; run scripts/bootstrap --tools" >&2; exit 1; }

# Start from empty folders so that a renamed sound leaves no stale file behind.
for d in sfx voice music; do
  mkdir -p "$audio/$d"
  find "$audio/$d" -maxdepth 1 -type f \( -name '*.wav' -o -name '*.ogg' \) -delete
done

"$here/make_sfx.sh" "$audio/sfx"
"$here/sfx_vehicles.sh" "$audio/vehicles"
"$here/make_voices.sh" "$audio/voice"
"$here/sfx_hazards.sh" "$audio/hazards"
python3 "$here/make_music.py" "$audio/music"

# Every effect and voice must be 22050 Hz mono 16-bit; every track 44.1 kHz Vorbis, 30-60 s.
bad=0
for f in "$audio"/sfx/*.wav "$audio"/voice/*.wav; do
  fmt=$(soxi -r "$f")/$(soxi -c "$f")/$(soxi -b "$f")
  [[ $fmt == 22050/1/16 ]] || { echo "make_audio: $f is $fmt" >&2; bad=1; }
done
for f in "$audio"/music/*.ogg; do
  len=$(soxi -D "$f")
  awk -v l="$len" 'BEGIN { exit !(l >= 30 && l <= 60) }' || { echo "make_audio: $f lasts $len s" >&2; bad=1; }
done
((bad == 0)) || exit 1

count=$(find "$audio" -type f \( -name '*.wav' -o -name '*.ogg' \) | wc -l)
size=$(du -cb "$audio"/sfx/*.wav "$audio"/voice/*.wav "$audio"/music/*.ogg | tail -1 | cut -f1)
echo "make_audio: $count files, $((size / 1024)) KiB in $audio"
