#!/usr/bin/env python3
"""Composes the menu music as MIDI, renders it with fluidsynth and encodes loopable Ogg files.

python3 tools/make_music.py OUT_DIR [--midi-only]

Each track is a 16-bar loop. The loop is rendered three times in a row and the middle pass
is cut out sample-exactly, so the reverb and note tails of the previous pass are already
sounding at its start: played in a loop, the file has no seam. Tempos are chosen so that one
pass is a whole number of fluidsynth's 64-sample blocks at 44.1 kHz (event timing then
repeats exactly from pass to pass). Everything is seeded: the output is the same every run.
"""
import random
import shutil
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100
TICKS = 480  # per quarter note
BARS = 16
BEATS_PER_BAR = 4
DRUMS = 9  # MIDI channel 10

NOTE_BASE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_number(name):
    """'C4' is 60; sharps with '#', flats with 'b' ('Bb3')."""
    letter, rest = name[0], name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + NOTE_BASE[letter] + shift


# ---------------------------------------------------------------- a small MIDI file writer

def var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    return bytes(reversed(out))


class Track:
    """Events as (tick, order, bytes); order keeps note-offs before note-ons at one tick."""

    def __init__(self, name):
        self.events = []
        self.meta(0, 0x03, name.encode("ascii"))

    def meta(self, tick, kind, data):
        self.events.append((tick, 0, bytes([0xFF, kind]) + var_len(len(data)) + data))

    def tempo(self, bpm):
        self.meta(0, 0x51, struct.pack(">I", round(60_000_000 / bpm))[1:])

    def program(self, ch, prog):
        self.events.append((0, 1, bytes([0xC0 | ch, prog])))

    def control(self, tick, ch, cc, value):
        self.events.append((tick, 1, bytes([0xB0 | ch, cc, value])))

    def note(self, tick, ch, key, length, velocity):
        velocity = max(1, min(127, velocity))
        self.events.append((tick, 2, bytes([0x90 | ch, key, velocity])))
        self.events.append((tick + max(1, length), 0, bytes([0x80 | ch, key, 0])))

    def chunk(self):
        body, now = bytearray(), 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += var_len(tick - now) + data
            now = tick
        body += var_len(0) + b"\xFF\x2F\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def write_midi(path, tracks):
    head = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS)
    Path(path).write_bytes(head + b"".join(t.chunk() for t in tracks))


# ---------------------------------------------------------------- composition helpers

class Part:
    """One instrument: notes in beats, written out once per loop pass."""

    def __init__(self, name, channel, program, volume=100, pan=64, reverb=40, chorus=0):
        self.name, self.channel, self.program = name, channel, program
        self.volume, self.pan, self.reverb, self.chorus = volume, pan, reverb, chorus
        self.notes = []  # (beat, key, beats, velocity)

    def add(self, beat, key, beats, velocity):
        self.notes.append((beat, key, beats, velocity))

    def line(self, start_bar, text, velocity=90, octave_shift=0, staccato=0.9):
        """Tokens 'C5/.5' (note/beats), 'r/1' (rest) or 'C4+E4+G4/1' (chord), one after another."""
        beat = start_bar * BEATS_PER_BAR
        for token in text.split():
            pitch, length = token.split("/")
            length = float(length)
            if pitch != "r":
                for p in pitch.split("+"):
                    self.add(beat, note_number(p) + 12 * octave_shift, length * staccato, velocity)
            beat += length


def swing(beat, amount):
    """Moves every off-beat eighth later: amount 0 is straight, 1/6 gives triplet swing."""
    whole, frac = divmod(beat, 1.0)
    if abs(frac - 0.5) < 1e-6:
        frac = 0.5 + amount
    return whole + frac


def render_parts(parts, bpm, seed, swing_amount=0.0, passes=3):
    rng = random.Random(seed)
    conductor = Track("tempo")
    conductor.tempo(bpm)
    tracks = [conductor]
    loop_ticks = BARS * BEATS_PER_BAR * TICKS
    # One set of small velocity variations, reused in every pass so the passes are identical.
    for part in parts:
        t = Track(part.name)
        if part.channel != DRUMS:
            t.program(part.channel, part.program)
        t.control(0, part.channel, 7, part.volume)
        t.control(0, part.channel, 10, part.pan)
        t.control(0, part.channel, 91, part.reverb)
        t.control(0, part.channel, 93, part.chorus)
        varied = [(b, k, l, v + rng.randint(-6, 6)) for b, k, l, v in part.notes]
        for n in range(passes):
            for beat, key, length, velocity in varied:
                start = round(swing(beat, swing_amount) * TICKS) + n * loop_ticks
                t.note(start, part.channel, key, round(length * TICKS), velocity)
        tracks.append(t)
    return tracks


CHORDS = {
    "C": ["C", "E", "G"], "Am": ["A", "C", "E"], "F": ["F", "A", "C"], "G": ["G", "B", "D"],
    "Em": ["E", "G", "B"], "C7": ["C", "E", "G", "Bb"], "Bb": ["Bb", "D", "F"],
    "D7": ["D", "F#", "A", "C"], "Gm": ["G", "Bb", "D"], "D": ["D", "F#", "A"],
    "A": ["A", "C#", "E"], "Bm": ["B", "D", "F#"],
}


def chord_keys(chord, low):
    """The chord's notes stacked upward from the first one at or above MIDI key `low`."""
    keys, floor = [], low
    for name in CHORDS[chord]:
        k = note_number(name + "0")
        while k < floor:
            k += 12
        keys.append(k)
        floor = k + 1
    return keys


def root_key(chord, octave):
    return note_number(CHORDS[chord][0] + str(octave))


def drum(part, bar, beat, key, velocity):
    part.add(bar * BEATS_PER_BAR + beat, key, 0.25, velocity)


# ---------------------------------------------------------------- track 1: bouncy C major, 120 BPM

def track_bounce():
    prog = ["C", "Am", "F", "G", "C", "Am", "F", "G", "F", "G", "Em", "Am", "F", "G", "C", "G"]
    lead = Part("xylophone", 0, 13, volume=92, pan=72, reverb=50)
    melody = [
        "C5/.5 E5/.5 G5/.5 E5/.5 C6/1 G5/1", "A5/.5 G5/.5 E5/.5 C5/.5 A4/1 r/1",
        "F5/.5 A5/.5 C6/.5 A5/.5 F5/.5 A5/.5 G5/1", "G5/.5 F5/.5 E5/.5 D5/.5 B4/1 D5/1",
        "C5/.5 E5/.5 G5/.5 E5/.5 C6/1 D6/1", "E6/.5 D6/.5 C6/.5 A5/.5 E5/1 r/1",
        "F5/.5 G5/.5 A5/.5 C6/.5 D6/.5 C6/.5 A5/1", "G5/1.5 D5/.5 G5/1 r/1",
        "A5/.75 A5/.25 C6/.5 A5/.5 F5/1 r/1", "B5/.75 B5/.25 D6/.5 B5/.5 G5/1 r/1",
        "G5/.5 E5/.5 B4/.5 E5/.5 G5/.5 B5/.5 E6/1", "C6/.5 B5/.5 A5/.5 E5/.5 C5/1 r/1",
        "F5/.5 A5/.5 C6/.5 F6/.5 E6/.5 C6/.5 A5/1", "G5/.5 B5/.5 D6/.5 G6/.5 F6/.5 D6/.5 B5/1",
        "C6/.5 G5/.5 E5/.5 G5/.5 C6/1 E6/1", "D6/.5 C6/.5 B5/.5 A5/.5 G5/.5 F5/.5 D5/1",
    ]
    for bar, text in enumerate(melody):
        lead.line(bar, text, velocity=96, staccato=0.8)

    bass = Part("bass", 1, 33, volume=104, pan=64, reverb=20)
    for bar, chord in enumerate(prog):
        r2, r3 = root_key(chord, 2), root_key(chord, 3)
        fifth = chord_keys(chord, r2)[2]
        for i, k in enumerate([r2, r3, fifth, r3, r2, r3, fifth, r3]):
            bass.add(bar * 4 + i * 0.5, k, 0.4, 100 if i % 2 == 0 else 84)
    # walk back into bar 1 on the last beat
    bass.notes = [n for n in bass.notes if n[0] < 15 * 4 + 3]
    for i, k in enumerate(["A2", "B2"]):
        bass.add(15 * 4 + 3 + i * 0.5, note_number(k), 0.4, 96)

    keys = Part("piano stabs", 2, 4, volume=74, pan=48, reverb=45, chorus=30)
    for bar, chord in enumerate(prog):
        for beat in range(4):
            for k in chord_keys(chord, note_number("E4")):
                keys.add(bar * 4 + beat + 0.5, k, 0.22, 80)

    pizz = Part("pizzicato", 3, 45, volume=82, pan=90, reverb=55)
    for bar in range(8, 16):
        ks = chord_keys(prog[bar], note_number("G4"))
        for i, k in enumerate(ks + [ks[1]]):
            pizz.add(bar * 4 + i, k + 12, 0.5, 76)

    kit = Part("drums", DRUMS, 0, volume=100, reverb=30)
    for bar in range(BARS):
        drum(kit, bar, 0, 36, 110)
        drum(kit, bar, 1.5, 36, 80)
        drum(kit, bar, 2, 36, 104)
        drum(kit, bar, 1, 38, 100)
        drum(kit, bar, 3, 38, 104)
        for e in range(8):
            drum(kit, bar, e * 0.5, 42, 70 if e % 2 else 88)
        if bar >= 8:
            for s in range(16):
                drum(kit, bar, s * 0.25, 54, 46 if s % 2 else 62)
        if bar in (3, 11):
            drum(kit, bar, 3.5, 46, 84)
    drum(kit, 0, 0, 49, 100)
    drum(kit, 8, 0, 49, 96)
    for s, key in enumerate([38, 38, 47, 45, 43, 43, 38, 38]):  # fill into the loop start
        drum(kit, 15, 2 + s * 0.25, key, 86 + s * 3)
    return [lead, bass, keys, pizz, kit], 120, 0.0


# ---------------------------------------------------------------- track 2: oompah shuffle, F major, 105 BPM

def track_shuffle():
    prog = ["F", "F", "C7", "C7", "C7", "C7", "F", "F",
            "Bb", "Bb", "F", "D7", "Gm", "C7", "F", "C7"]
    clarinet = Part("clarinet", 0, 71, volume=96, pan=70, reverb=45)
    melody = [
        "C5/.5 D5/.5 F5/1 A5/.5 G5/.5 F5/1", "A5/.5 C6/.5 A5/.5 F5/.5 G5/2",
        "G5/.5 A5/.5 Bb5/1 G5/.5 E5/.5 C5/1", "E5/.5 G5/.5 Bb5/.5 A5/.5 G5/2",
        "G5/.5 E5/.5 C5/.5 E5/.5 G5/1 Bb5/1", "A5/.5 G5/.5 F5/.5 E5/.5 D5/1 E5/1",
        "F5/.5 A5/.5 C6/1 D6/.5 C6/.5 A5/1", "F5/1 r/.5 C5/.5 F5/1 r/1",
        "D6/.5 C6/.5 Bb5/.5 A5/.5 Bb5/1 F5/1", "D5/.5 F5/.5 Bb5/.5 D6/.5 C6/2",
        "C6/.5 A5/.5 F5/.5 A5/.5 C6/1 A5/1", "F#5/.5 A5/.5 C6/.5 D6/.5 C6/1 A5/1",
        "Bb5/.5 A5/.5 G5/.5 D5/.5 G5/1 Bb5/1", "A5/.5 G5/.5 E5/.5 C5/.5 E5/1 G5/1",
        "F5/.5 E5/.5 F5/.5 A5/.5 C6/1 A5/1", "G5/.5 A5/.5 Bb5/.5 G5/.5 E5/.5 D5/.5 C5/1",
    ]
    for bar, text in enumerate(melody):
        clarinet.line(bar, text, velocity=92, octave_shift=-1, staccato=0.85)

    glock = Part("glockenspiel", 1, 9, volume=70, pan=40, reverb=60)
    for bar in range(8, 16):
        glock.line(bar, melody[bar], velocity=64, staccato=0.5)

    tuba = Part("tuba", 2, 58, volume=110, pan=58, reverb=25)
    for bar, chord in enumerate(prog):
        root = root_key(chord, 2)
        fifth = chord_keys(chord, root)[2] - 12
        tuba.add(bar * 4, root, 0.8, 104)
        tuba.add(bar * 4 + 2, fifth if bar % 2 == 0 else root, 0.8, 96)

    banjo = Part("banjo", 3, 105, volume=84, pan=84, reverb=35)
    for bar, chord in enumerate(prog):
        for beat in (1, 3):
            for k in chord_keys(chord, note_number("F4")):
                banjo.add(bar * 4 + beat, k, 0.3, 86)
            for k in chord_keys(chord, note_number("F4")):
                banjo.add(bar * 4 + beat + 0.5, k, 0.2, 62)

    kit = Part("drums", DRUMS, 0, volume=96, reverb=35)
    for bar in range(BARS):
        drum(kit, bar, 0, 36, 100)
        drum(kit, bar, 2, 36, 94)
        drum(kit, bar, 1, 38, 76)
        drum(kit, bar, 3, 38, 82)
        for e in range(8):
            drum(kit, bar, e * 0.5, 51, 72 if e % 2 else 86)
        if bar % 4 == 3:
            drum(kit, bar, 3.5, 76, 90)
            drum(kit, bar, 3.75, 77, 84)
    drum(kit, 0, 0, 49, 90)
    return [clarinet, glock, tuba, banjo, kit], 105, 1.0 / 6.0


# ---------------------------------------------------------------- track 3: synth pop, D major, 126 BPM

def track_launch():
    prog = ["D", "A", "Bm", "G"] * 4
    lead = Part("square lead", 0, 80, volume=84, pan=64, reverb=45, chorus=20)
    melody = [
        "F#5/.5 A5/.5 r/.5 A5/.5 B5/.5 A5/.5 F#5/1", "E5/.5 A5/.5 r/.5 A5/.5 C#6/.5 B5/.5 A5/1",
        "D6/.5 C#6/.5 B5/.5 F#5/.5 D5/1 F#5/1", "G5/.5 A5/.5 B5/.5 D6/.5 C#6/1 A5/1",
        "F#5/.5 A5/.5 r/.5 A5/.5 B5/.5 A5/.5 F#5/1", "E5/.5 A5/.5 r/.5 A5/.5 C#6/.5 E6/.5 D6/1",
        "B5/.5 D6/.5 F#6/.5 D6/.5 B5/1 A5/1", "G5/.5 B5/.5 D6/.5 G5/.5 A5/2",
        "A5/.25 A5/.25 D6/.5 F#6/.5 E6/.5 D6/1 A5/1", "C#6/.25 C#6/.25 E6/.5 A6/.5 G6/.5 F#6/1 E6/1",
        "D6/.5 F#6/.5 E6/.5 D6/.5 C#6/.5 D6/.5 B5/1", "B5/.5 D6/.5 G6/.5 F#6/.5 E6/2",
        "F#6/.5 E6/.5 D6/.5 A5/.5 D6/1 F#6/1", "E6/.5 C#6/.5 A5/.5 C#6/.5 E6/1 A6/1",
        "F#6/.5 E6/.5 D6/.5 B5/.5 D6/.5 E6/.5 F#6/1", "G6/.5 F#6/.5 E6/.5 D6/.5 C#6/.5 B5/.5 A5/1",
    ]
    for bar, text in enumerate(melody):
        lead.line(bar, text, velocity=90, octave_shift=-1 if bar >= 8 else 0, staccato=0.75)

    arp = Part("saw arpeggio", 1, 81, volume=62, pan=36, reverb=50)
    for bar, chord in enumerate(prog):
        ks = chord_keys(chord, note_number("D4"))
        pattern = [ks[0], ks[1], ks[2], ks[0] + 12]
        for s in range(16):
            arp.add(bar * 4 + s * 0.25, pattern[s % 4], 0.2, 70 if s % 4 == 0 else 54)

    bass = Part("synth bass", 2, 38, volume=106, pan=64, reverb=15)
    for bar, chord in enumerate(prog):
        r = root_key(chord, 2)
        for e in range(8):
            bass.add(bar * 4 + e * 0.5, r + (12 if e in (3, 7) else 0), 0.35, 104 if e % 2 == 0 else 88)

    pad = Part("pad", 3, 89, volume=64, pan=90, reverb=70, chorus=50)
    for bar in range(8, 16):
        for k in chord_keys(prog[bar], note_number("A3")):
            pad.add(bar * 4, k, 3.9, 70)

    kit = Part("drums", DRUMS, 0, volume=100, reverb=25)
    for bar in range(BARS):
        for beat in range(4):
            drum(kit, bar, beat, 36, 112)
            drum(kit, bar, beat + 0.5, 42, 80)
        drum(kit, bar, 1, 39, 96)
        drum(kit, bar, 3, 39, 100)
        if bar >= 8:
            drum(kit, bar, 3.5, 46, 76)
    drum(kit, 0, 0, 49, 100)
    drum(kit, 8, 0, 49, 100)
    for s in range(8):  # clap roll into the loop start
        drum(kit, 15, 2 + s * 0.25, 39, 70 + s * 6)
    return [lead, arp, bass, pad, kit], 126, 0.0


TRACKS = [
    ("music_menu_bounce", track_bounce, 11),
    ("music_menu_shuffle", track_shuffle, 22),
    ("music_menu_launch", track_launch, 33),
]


def loop_samples(bpm):
    samples = BARS * BEATS_PER_BAR * 60 * RATE / bpm
    if samples != int(samples) or int(samples) % 64:
        raise SystemExit(f"{bpm} BPM does not give a whole number of 64-sample blocks")
    return int(samples)


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def sox(*args):
    run(["sox", "-R", "-V1", *map(str, args)])


def make_loop(raw, out, length, tmp, blend=2205):
    """Cuts the middle pass out of a three-pass render as a seamless loop.

    The compressor runs over the whole render first, so its gain is settled at both ends of
    the cut. The synth's reverb and chorus are modulated and do not repeat exactly from pass
    to pass, so the last `blend` samples fade over into the samples that precede the cut
    (what really led into its first sample): the wrap is then continuous.
    """
    comp = tmp / "comp.wav"
    sox(raw, "-e", "floating-point", "-b", "32", comp,
        "compand", "0.01,0.25", "6:-30,-24,-12,-9,0,-3", "-2")
    body, tail, lead, joint = (tmp / f"{n}.wav" for n in ("body", "tail", "lead", "joint"))
    sox(comp, body, "trim", f"{length}s", f"{length - blend}s")
    sox(comp, tail, "trim", f"{2 * length - blend}s", f"{blend}s", "fade", "t", "0", f"{blend}s", f"{blend}s")
    sox(comp, lead, "trim", f"{length - blend}s", f"{blend}s", "fade", "t", f"{blend}s")
    sox("-m", "-v", "1", tail, "-v", "1", lead, joint)
    sox(body, joint, "-b", "16", out, "norm", "-1")


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    out_dir = Path(sys.argv[1])
    out_dir.mkdir(parents=True, exist_ok=True)
    midi_only = "--midi-only" in sys.argv[2:]
    tmp = Path(tempfile.mkdtemp(prefix="wd_music_"))
    try:
        for serial, (name, compose, seed) in enumerate(TRACKS, start=1):
            parts, bpm, swing_amount = compose()
            length = loop_samples(bpm)
            midi = (out_dir if midi_only else tmp) / f"{name}.mid"
            write_midi(midi, render_parts(parts, bpm, seed, swing_amount))
            if midi_only:
                continue
            raw = tmp / f"{name}_raw.wav"
            run(["fluidsynth", "-q", "-n", "-i", "-r", str(RATE), "-g", "0.5",
                 "-O", "float", "-T", "wav", "-F", str(raw), SOUNDFONT, str(midi)])
            loop = tmp / f"{name}.wav"
            make_loop(raw, loop, length, tmp)
            run(["oggenc", "-Q", "-q", "3", "--serial", str(serial * 1000),
                 "-o", str(out_dir / f"{name}.ogg"), str(loop)])
            print(f"{name}.ogg: {bpm} BPM, {length / RATE:.2f} s loop")
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
