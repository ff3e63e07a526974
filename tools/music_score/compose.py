#!/usr/bin/env python3
"""Writes the game's music as standard MIDI files (format 1, 480 ticks a beat).

The scores are written here as melodies, chord progressions and
accompaniment patterns, for General MIDI instruments; the build renders the
files with a soundfont (tools/synth_clips/RenderMusic.cpp). Every loop ends
exactly at its last bar line (the end-of-track of every track), which is
where the renderer wraps it. Nothing is random: running this twice writes
the same bytes.

    python3 tools/music_score/compose.py [output folder]
    python3 tools/music_score/compose.py --check

The default output folder is tools/music_score/scores, where the files are
committed; --check writes nothing and fails when a committed file is not
what this script writes.
"""

import os
import struct
import sys

TICKS = 480

# General MIDI programs (0-based) used by the scores.
CELESTA, GLOCKENSPIEL, MUSIC_BOX, TUBULAR_BELLS = 8, 9, 10, 14
CHURCH_ORGAN, REED_ORGAN = 19, 20
VIOLIN, VIOLA, CELLO, CONTRABASS, TREMOLO_STRINGS, PIZZICATO, HARP, TIMPANI = 40, 41, 42, 43, 44, 45, 46, 47
STRINGS, SLOW_STRINGS, CHOIR, OOHS = 48, 49, 52, 53
TRUMPET, TROMBONE, TUBA, HORN, BRASS = 56, 57, 58, 60, 61
OBOE, BASSOON, CLARINET, FLUTE = 68, 70, 71, 73
PAD_WARM, PAD_CHOIR = 89, 91
DRUMS = -1  # the percussion channel

# General MIDI percussion keys.
KICK, SNARE, LOW_FLOOR_TOM, HIGH_FLOOR_TOM, LOW_TOM, CRASH, RIDE, CHINA, SPLASH, CRASH2 = 36, 38, 41, 43, 45, 49, 51, 52, 55, 57

NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

# Chord qualities as intervals above the root.
QUALITIES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "dim": (0, 3, 6), "sus4": (0, 5, 7)}


def pitch(name):
    """'C#4', 'Eb3', 'A5' to a MIDI key (middle C is C4 = 60)."""
    pc = NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pc


def chord(name):
    """'Dm', 'Bb', 'A7', 'C/E' to (root pitch class, intervals, bass pitch class)."""
    bass = None
    if "/" in name:
        name, b = name.split("/")
        bass = pitch(b + "0") % 12
    root = NAMES[name[0]]
    rest = name[1:]
    if rest[:1] in ("#", "b"):
        root += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    root %= 12
    return root, QUALITIES[rest], root if bass is None else bass


def voicing(name, low, count):
    """`count` chord tones from the first one at or above `low`, upwards."""
    root, intervals, _ = chord(name)
    classes = [(root + i) % 12 for i in intervals]
    out, key = [], low
    while len(out) < count:
        if key % 12 in classes:
            out.append(key)
        key += 1
    return out


def bass_of(name, low):
    """The chord's bass note, the first at or above `low`."""
    _, _, bass = chord(name)
    key = low
    while key % 12 != bass:
        key += 1
    return key


class Track:
    """One instrument's part; write_midi gives every part its own channel."""

    def __init__(self, name, program, volume=100, pan=64, reverb=60, chorus=0):
        self.name, self.program = name, program
        self.volume, self.pan, self.reverb, self.chorus = volume, pan, reverb, chorus
        self.notes = []  # (start beat, length in beats, key, velocity)
        self.controls = []  # (beat, controller, value)

    def note(self, start, length, key, velocity):
        if length > 0:
            self.notes.append((start, length, key, max(1, min(127, int(velocity)))))

    def control(self, beat, controller, value):
        self.controls.append((beat, controller, max(0, min(127, int(value)))))

    def swell(self, start, length, low, high, steps=16):
        """Expression (controller 11) from `low` to `high` over `length` beats."""
        for i in range(steps + 1):
            self.control(start + length * i / steps, 11, low + (high - low) * i / steps)


def phrase(track, start, text, velocity, transpose=0, legato=0.95, accent=8):
    """Plays 'A3:2 D4:1 r:1 ...' (note or rest, then its length in beats) from
    `start`; a note falling on a whole beat is played a little stronger."""
    beat = start
    for token in text.split():
        name, length = token.split(":")
        length = float(length)
        if name != "r":
            strong = accent if abs(beat - round(beat)) < 1e-6 else 0
            track.note(beat, length * legato, pitch(name) + transpose, velocity + strong)
        beat += length
    return beat


def chords_at(progression, start):
    """[(chord, beats)] to [(start beat, beats, chord)]."""
    out, beat = [], start
    for name, beats in progression:
        out.append((beat, beats, name))
        beat += beats
    return out


def pad(track, progression, start, low, count, velocity, legato=1.0):
    for beat, beats, name in chords_at(progression, start):
        for key in voicing(name, low, count):
            track.note(beat, beats * legato, key, velocity)


def bass(track, progression, start, low, rhythm, velocity, legato=0.9):
    """The bass note of every chord on the rhythm (beat offsets with lengths, repeated per bar of 4)."""
    for beat, beats, name in chords_at(progression, start):
        key = bass_of(name, low)
        bar = 0.0
        while bar < beats - 1e-6:
            for offset, length, accent in rhythm:
                if bar + offset < beats - 1e-6:
                    track.note(beat + bar + offset, length * legato, key, velocity + accent)
            bar += 4


def arpeggio(track, progression, start, low, pattern, step, velocity, legato=1.6):
    """Chord tones by index into the voicing from `low` (pattern), one every `step` beats."""
    for beat, beats, name in chords_at(progression, start):
        tones = voicing(name, low, max(pattern) + 1)
        count = int(round(beats / step))
        for i in range(count):
            index = pattern[i % len(pattern)]
            accent = 10 if i % len(pattern) == 0 else 0
            track.note(beat + i * step, step * legato, tones[index], velocity + accent)


def ostinato(track, progression, start, low, offsets, step, velocity, legato=0.5, accents=()):
    """A figure of semitone offsets from the chord's bass, one every `step` beats."""
    for beat, beats, name in chords_at(progression, start):
        key = bass_of(name, low)
        count = int(round(beats / step))
        for i in range(count):
            offset = offsets[i % len(offsets)]
            if offset is None:
                continue
            accent = accents[i % len(accents)] if accents else 0
            track.note(beat + i * step, step * legato, key + offset, velocity + accent)


def hits(track, start, bars, pattern, velocity, length=0.5):
    """Percussion: pattern is {key: [(beat in bar, velocity offset)]}, repeated for `bars` bars of 4."""
    for bar in range(bars):
        for key, beats in pattern.items():
            for at, accent in beats:
                track.note(start + 4 * bar + at, length, key, velocity + accent)


def roll(track, start, length, key, low, high, step=0.125):
    """A roll on one key swelling from `low` to `high` velocity."""
    count = int(round(length / step))
    for i in range(count):
        track.note(start + i * step, step, key, low + (high - low) * i / max(1, count - 1))


def timpani_hits(track, progression, start, rhythm, velocity, low=pitch("F2")):
    for beat, beats, name in chords_at(progression, start):
        root = bass_of(name, low)
        fifth = root + 7 if root + 7 <= pitch("C4") else root - 5
        bar = 0.0
        while bar < beats - 1e-6:
            for offset, which, accent in rhythm:
                if bar + offset < beats - 1e-6:
                    track.note(beat + bar + offset, 0.5, root if which == 0 else fifth, velocity + accent)
            bar += 4


def bars(spec):
    """'Dm Bb Gm A' with every chord one bar; 'Gm:2 A:2' gives beats."""
    out = []
    for token in spec.split():
        if ":" in token:
            name, beats = token.split(":")
            out.append((name, float(beats)))
        else:
            out.append((token, 4.0))
    return out


# ---------------------------------------------------------------------------
# Standard MIDI file output


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def chunk(tag, data):
    return tag + struct.pack(">I", len(data)) + data


def track_chunk(events, end_tick):
    """events: (tick, order, bytes); notes off sort before notes on at one tick."""
    events = sorted(events, key=lambda e: (e[0], e[1], e[2]))
    data, last = bytearray(), 0
    for tick, _, message in events:
        data += vlq(tick - last) + message
        last = tick
    data += vlq(max(0, end_tick - last)) + b"\xff\x2f\x00"
    return chunk(b"MTrk", bytes(data))


def midi_bytes(bpm, tracks, length_beats):
    end = int(round(length_beats * TICKS))
    tempo = int(round(60_000_000 / bpm))
    meta = [
        (0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
        (0, 0, b"\xff\x58\x04\x04\x02\x18\x08"),
    ]
    chunks = [track_chunk(meta, end)]
    channels = [c for c in range(16) if c != 9]
    next_channel = 0
    for track in tracks:
        if track.program == DRUMS:
            ch = 9
        else:
            ch = channels[next_channel]
            next_channel += 1
        name = track.name.encode("ascii")
        ev = [(0, 0, b"\xff\x03" + vlq(len(name)) + name)]
        if track.program != DRUMS:
            ev.append((0, 1, bytes([0xC0 | ch, track.program])))
        for cc, value in ((7, track.volume), (10, track.pan), (91, track.reverb), (93, track.chorus), (11, 127)):
            ev.append((0, 2, bytes([0xB0 | ch, cc, value])))
        for beat, controller, value in track.controls:
            ev.append((int(round(beat * TICKS)), 3, bytes([0xB0 | ch, controller, value])))
        for start, length, key, velocity in track.notes:
            on = int(round(start * TICKS))
            off = min(end, int(round((start + length) * TICKS)))
            if on >= end or off <= on:
                continue
            ev.append((on, 5, bytes([0x90 | ch, key, velocity])))
            ev.append((off, 4, bytes([0x80 | ch, key, 0])))
        chunks.append(track_chunk(ev, end))
    header = chunk(b"MThd", struct.pack(">HHH", 1, len(chunks), TICKS))
    return header + b"".join(chunks)


# ---------------------------------------------------------------------------
# bgm_home: the title and menus. A slow lament in D minor; the first half
# over organ and harp with the tune on cello then clarinet, the second half
# lifting to F major with strings, choir and a high tune, turning back to A
# so the loop falls home onto D minor.


def bgm_home():
    bpm = 70
    a1 = bars("Dm Bb Gm A Dm F Gm:2 A:2 Dm")
    a2 = bars("Dm Bb C F Gm Dm/A Bb A")
    b1 = bars("F C/E Dm Bb Gm C F A")
    b2 = bars("Bb C Am Dm Gm Bb A A7")
    A, B = 0, 64  # section starts in beats
    organ = Track("organ", CHURCH_ORGAN, volume=62, pan=64, reverb=90)
    harp = Track("harp", HARP, volume=86, pan=40, reverb=80)
    cello = Track("cello", CELLO, volume=100, pan=76, reverb=70)
    clarinet = Track("clarinet", CLARINET, volume=88, pan=84, reverb=80)
    contrabass = Track("contrabass", CONTRABASS, volume=92, pan=60, reverb=60)
    strings = Track("strings", SLOW_STRINGS, volume=86, pan=56, reverb=90)
    choir = Track("choir", CHOIR, volume=72, pan=70, reverb=100)
    violins = Track("violins", STRINGS, volume=96, pan=44, reverb=85)
    flute = Track("flute", FLUTE, volume=70, pan=90, reverb=90)
    celesta = Track("celesta", CELESTA, volume=70, pan=100, reverb=100)
    bells = Track("bells", TUBULAR_BELLS, volume=70, pan=30, reverb=110)
    timpani = Track("timpani", TIMPANI, volume=80, pan=64, reverb=80)
    pizz = Track("pizzicato", PIZZICATO, volume=84, pan=50, reverb=70)

    # Section A: the lament.
    pad(organ, a1 + a2, A, pitch("D3"), 3, 54)
    arpeggio(harp, a1 + a2, A, pitch("D3"), [0, 1, 2, 3, 4, 3, 2, 1], 0.5, 52)
    bass(contrabass, a1 + a2, A, pitch("D2"), [(0, 4, 0)], 62)
    phrase(cello, A, "A3:2 D4:1 E4:1 F4:3 E4:0.5 D4:0.5 D4:1.5 C4:0.5 Bb3:1 G3:1 A3:3 r:1 "
           "A3:1 D4:1 F4:1 A4:1 G4:1.5 F4:0.5 E4:1 C4:1 D4:1 Bb3:1 C#4:1 E4:1 D4:4", 74)
    phrase(clarinet, A + 32, "F4:2 E4:1 D4:1 D4:1.5 F4:0.5 Bb4:2 G4:1.5 F4:0.5 E4:1 C4:1 F4:3 A4:1 "
           "Bb4:1.5 A4:0.5 G4:1 D4:1 F4:1 E4:1 D4:1 A3:1 F4:1 D4:1 E4:1 F4:1 E4:2 C#4:2", 76)
    # The cello answers the clarinet with a slow line beneath it.
    phrase(cello, A + 32, "D3:4 F3:4 E3:4 A3:4 G3:4 A3:4 Bb3:2 G3:2 A3:4", 58)
    for bar in (0, 8, 16, 24):
        bells.note(A + bar * 4, 3, pitch("D4") if bar % 16 == 0 else pitch("A3"), 60)
    timpani.note(A + 28, 1, pitch("A2"), 50)
    roll(timpani, A + 30, 2, pitch("A2"), 30, 62)

    # Section B: the lift.
    pad(strings, b1 + b2, B, pitch("F3"), 4, 60)
    pad(choir, b1 + b2, B, pitch("A3"), 3, 56)
    bass(pizz, b1 + b2, B, pitch("F2"), [(0, 1, 8), (1, 1, 0), (2, 1, 4), (3, 1, 0)], 60)
    bass(contrabass, b1 + b2, B, pitch("D2"), [(0, 4, 0)], 58)
    tune_b = ("C5:2 A4:1 C5:1 G5:3 E5:1 F5:2 E5:1 D5:1 D5:4 Bb4:2 D5:1 G5:1 E5:2 F5:1 G5:1 "
              "A5:3 G5:0.5 F5:0.5 E5:4 F5:2 D5:1 Bb4:1 C5:1 E5:1 G5:2 A5:2 G5:1 E5:1 F5:3 D5:1 "
              "G5:1 F5:1 D5:1 Bb4:1 D5:2 C5:1 Bb4:1 A4:2 C#5:1 E5:1 A4:4")
    phrase(violins, B, tune_b, 76, transpose=-12)
    phrase(flute, B + 32, tune_b[tune_b.index("F5:2 D5:1 Bb4:1"):], 70)
    arpeggio(celesta, b1, B, pitch("F5"), [0, 2, 1, 2], 1.0, 40, legato=1.0)
    arpeggio(celesta, b2, B + 32, pitch("A5"), [2, 1, 0, 1], 1.0, 36, legato=1.0)
    timpani_hits(timpani, b1 + b2, B, [(0, 0, 0)], 44)
    roll(timpani, B + 60, 4, pitch("A2"), 32, 70)
    bells.note(B, 4, pitch("F4"), 56)
    bells.note(B + 32, 4, pitch("D4"), 56)
    strings.swell(B + 56, 8, 100, 127)

    tracks = [organ, harp, cello, clarinet, contrabass, strings, choir, violins, flute, celesta, bells, timpani, pizz]
    return bpm, tracks, 128


# ---------------------------------------------------------------------------
# bgm_battle: driving A minor. A: low strings in eighths under a horn tune;
# B: half-time, choir and brass in C major turning dark; C: the first tune an
# octave up on strings with bells and a horn counter-line, ending on E.


def bgm_battle():
    bpm = 116
    pa = bars("Am Am F G Am Am Dm E Am C F G Dm Am E E")
    pb = bars("F G Em Am F G C E Dm Em F G Dm F E E")
    A, B, C = 0, 64, 128
    horn = Track("horns", HORN, volume=104, pan=70, reverb=70)
    low = Track("low strings", STRINGS, volume=92, pan=50, reverb=55)
    cello = Track("cellos", CELLO, volume=96, pan=40, reverb=55)
    contrabass = Track("contrabass", CONTRABASS, volume=100, pan=64, reverb=50)
    timpani = Track("timpani", TIMPANI, volume=100, pan=64, reverb=70)
    choir = Track("choir", CHOIR, volume=88, pan=74, reverb=95)
    brass = Track("brass", BRASS, volume=86, pan=84, reverb=75)
    high = Track("violins", SLOW_STRINGS, volume=100, pan=44, reverb=85)
    bells = Track("bells", TUBULAR_BELLS, volume=74, pan=96, reverb=100)
    trombone = Track("trombones", TROMBONE, volume=90, pan=80, reverb=70)
    organ = Track("organ", CHURCH_ORGAN, volume=50, pan=64, reverb=90)
    drums = Track("drums", DRUMS, volume=92, pan=64, reverb=60)

    tune_a = ("A4:1.5 B4:0.5 C5:1 E5:1 D5:1.5 C5:0.5 B4:2 C5:1 A4:1 F4:1 A4:1 B4:2 D5:2 "
              "E5:1.5 D5:0.5 C5:1 A4:1 B4:1 C5:1 D5:1 E5:1 F5:2 E5:1 D5:1 E5:3 G#4:1 "
              "A4:1 C5:1 E5:1 A5:1 G5:1.5 E5:0.5 C5:2 F5:1 E5:1 D5:1 C5:1 D5:2 B4:2 "
              "A4:1 D5:1 F5:1 E5:1 C5:2 A4:2 B4:1 G#4:1 B4:1 D5:1 E5:4")
    drive = [0, 0, 12, 0, 0, 0, 7, 0]

    # A: the march.
    phrase(horn, A, tune_a, 84, transpose=-12)
    ostinato(low, pa, A, pitch("A2"), drive, 0.5, 66, accents=(14, 0, 4, 0, 10, 0, 4, 0))
    bass(cello, pa, A, pitch("A2"), [(0, 1.5, 6), (2, 1.5, 0)], 70)
    bass(contrabass, pa, A, pitch("A1"), [(0, 1.5, 6), (2, 1.5, 0)], 76)
    timpani_hits(timpani, pa, A, [(0, 0, 14), (1.5, 1, -8), (2, 0, 4), (3.5, 1, -10)], 74)
    hits(drums, A, 16, {LOW_FLOOR_TOM: [(0, 10), (1.5, -6), (2, 4)], SNARE: [(1, -10), (3, -4)],
                        RIDE: [(0, -20), (1, -28), (2, -20), (3, -28)]}, 70)
    drums.note(A, 2, CRASH, 90)
    drums.note(A + 32, 2, CRASH, 80)
    pad(organ, pa[8:], A + 32, pitch("A3"), 3, 46)

    # B: half-time, the choir's hymn over brass.
    phrase(choir, B, "A4:2 C5:2 B4:2 D5:2 E5:3 D5:1 C5:4 A4:2 C5:1 F5:1 D5:2 G5:2 E5:3 D5:0.5 C5:0.5 "
           "B4:4 A4:2 D5:2 G4:2 B4:2 C5:2 F5:2 D5:2 G5:2 F5:2 E5:1 D5:1 C5:2 A4:2 G#4:2 B4:2 E5:4", 82)
    phrase(high, B, "F5:4 G5:4 G5:4 E5:4 F5:4 G5:4 G5:4 G#5:4 A5:4 G5:4 A5:4 B5:4 A5:4 A5:4 G#5:4 B5:4", 62,
           transpose=-12, legato=1.0)
    for beat, beats, name in chords_at(pb, B):
        for key in voicing(name, pitch("F3"), 3):
            brass.note(beat, 1.8, key, 72)
            brass.note(beat + 2.5, 1.4, key, 60)
    bass(contrabass, pb, B, pitch("A1"), [(0, 3, 8), (3, 1, -4)], 74)
    bass(trombone, pb, B, pitch("A2"), [(0, 2, 4), (2, 2, -6)], 60)
    timpani_hits(timpani, pb, B, [(0, 0, 10), (2, 1, -6)], 70)
    hits(drums, B, 16, {LOW_FLOOR_TOM: [(0, 14), (0.5, -12)], HIGH_FLOOR_TOM: [(3.5, -10)], SNARE: [(2, 0)]}, 74)
    for bar in range(0, 16, 4):
        drums.note(B + bar * 4, 2, CRASH2 if bar % 8 else CRASH, 84)
        bells.note(B + bar * 4, 3, bass_of(pb[bar][0], pitch("E4")), 64)
    roll(drums, B + 62, 2, SNARE, 40, 96)

    # C: the march again, higher and fuller.
    phrase(high, C, tune_a, 86)
    phrase(horn, C, "A3:4 A3:4 A3:4 B3:4 C4:4 E4:4 F4:2 D4:2 E4:4 E4:4 E4:4 F4:4 G4:4 F4:4 E4:4 B3:4 G#3:4",
           70, legato=0.98)
    ostinato(low, pa, C, pitch("A2"), [0, 12, 7, 12, 0, 12, 7, 10], 0.5, 68, accents=(14, 0, 6, 0, 10, 0, 6, 0))
    bass(cello, pa, C, pitch("A2"), [(0, 0.5, 8), (1, 0.5, 0), (2, 0.5, 4), (3, 0.5, 0)], 70)
    bass(contrabass, pa, C, pitch("A1"), [(0, 1.5, 6), (2, 1.5, 0)], 78)
    pad(choir, pa, C, pitch("A3"), 3, 58)
    timpani_hits(timpani, pa, C, [(0, 0, 14), (1, 1, -8), (2, 0, 4), (3, 1, -8), (3.5, 1, -12)], 76)
    hits(drums, C, 16, {LOW_FLOOR_TOM: [(0, 10), (1.5, -6), (2, 4), (3.5, -8)],
                        SNARE: [(1, -6), (3, 0), (3.75, -20)], RIDE: [(0, -16), (1, -24), (2, -16), (3, -24)]}, 72)
    for bar in range(0, 16, 2):
        bells.note(C + bar * 4, 2, bass_of(pa[bar][0], pitch("A4")), 62)
    drums.note(C, 2, CRASH, 96)
    drums.note(C + 32, 2, CRASH, 90)
    roll(timpani, C + 60, 4, pitch("E2"), 50, 96)

    tracks = [horn, low, cello, contrabass, timpani, choir, brass, high, bells, trombone, organ, drums]
    return bpm, tracks, 192


# ---------------------------------------------------------------------------
# bgm_boss: C minor with the Neapolitan D flat. A: organ and strings in a
# hammering figure under trombones and horns; B: a choir chant with tolling
# bells in half time; C: the brass tune in the violins over sixteenths and
# brass stabs; D: a climb over a pedal back to G and the top.


def bgm_boss():
    bpm = 132
    pa = bars("Cm Cm Ab G Cm Cm Db G Cm Eb Ab G Fm Db G G")
    pb = bars("Ab Fm Cm G Ab Bb Eb G Ab Fm Db G Ab Fm G G")
    pd = bars("Ab Ab Fm Fm Db Db G G7")
    A, B, C, D = 0, 64, 128, 192
    brass = Track("trombones", TROMBONE, volume=104, pan=70, reverb=70)
    horns = Track("horns", HORN, volume=92, pan=84, reverb=75)
    organ = Track("organ", CHURCH_ORGAN, volume=70, pan=64, reverb=95)
    low = Track("low strings", STRINGS, volume=96, pan=46, reverb=55)
    contrabass = Track("contrabass", CONTRABASS, volume=100, pan=64, reverb=50)
    timpani = Track("timpani", TIMPANI, volume=108, pan=64, reverb=70)
    choir = Track("choir", CHOIR, volume=96, pan=60, reverb=100)
    oohs = Track("voices", OOHS, volume=78, pan=80, reverb=100)
    bells = Track("bells", TUBULAR_BELLS, volume=86, pan=100, reverb=110)
    violins = Track("violins", TREMOLO_STRINGS, volume=90, pan=36, reverb=80)
    stabs = Track("brass stabs", BRASS, volume=92, pan=90, reverb=70)
    tuba = Track("tuba", TUBA, volume=96, pan=58, reverb=60)
    drums = Track("drums", DRUMS, volume=100, pan=64, reverb=60)

    tune = ("C4:1.5 D4:0.5 Eb4:1 G4:1 F4:1 Eb4:1 D4:2 C4:1.5 Eb4:0.5 Ab4:2 G4:2 B3:2 "
            "C4:1 Eb4:1 G4:1 C5:1 Bb4:1.5 Ab4:0.5 G4:2 Ab4:1 F4:1 Db4:1 F4:1 G4:3 r:1 "
            "Eb4:2 G4:2 Bb4:1.5 G4:0.5 Eb4:2 C5:2 Ab4:1 Eb4:1 D4:1 G4:1 B4:1 D5:1 "
            "C5:1.5 Ab4:0.5 F4:2 F4:1 Ab4:1 Db5:2 B4:2 D5:1 F5:1 G4:4")
    hammer = [0, 0, 12, 0, 7, 0, 12, 8]

    # A: the hammer.
    phrase(brass, A, tune, 88, legato=0.92)
    phrase(horns, A + 32, tune[tune.index("Eb4:2 G4:2"):], 78, transpose=-12 + 3 + 4, legato=0.92)  # a fourth below
    ostinato(low, pa, A, pitch("C3"), hammer, 0.5, 70, accents=(16, 0, 6, 0, 10, 0, 6, 0))
    ostinato(organ, pa, A, pitch("C2"), [0, None, 0, None, 0, None, 0, 12], 0.5, 62)
    bass(contrabass, pa, A, pitch("C1"), [(0, 1, 8), (1.5, 0.5, -4), (2, 1, 4), (3.5, 0.5, -4)], 78)
    timpani_hits(timpani, pa, A, [(0, 0, 16), (1.5, 1, -6), (2, 0, 6), (3, 1, -4), (3.5, 1, -8)], 80,
                 low=pitch("F#2"))
    hits(drums, A, 16, {KICK: [(0, 12), (0.5, -10), (2, 4), (2.5, -10)], SNARE: [(1, 0), (3, 4)],
                        LOW_FLOOR_TOM: [(3.5, -6), (3.75, -10)], RIDE: [(0.5, -24), (1.5, -24), (2.5, -24), (3.5, -24)]},
         78)
    for bar in range(0, 16, 4):
        drums.note(A + bar * 4, 2, CRASH if bar % 8 == 0 else CHINA, 96)
    for beat, beats, name in chords_at(pa, A):
        for key in voicing(name, pitch("G3"), 3):
            choir.note(beat, 1.2, key, 66)

    # B: the chant.
    phrase(choir, B, "Eb5:2 C5:2 F5:3 Eb5:1 G5:2 Eb5:2 D5:4 C5:2 Eb5:2 F5:2 D5:2 G5:3 F5:0.5 Eb5:0.5 D5:4 "
           "Eb5:2 Ab5:2 F5:2 C5:2 Db5:2 F5:2 D5:2 B4:2 C5:1 Eb5:1 Ab5:2 G5:1 F5:1 Eb5:2 D5:2 F5:2 G5:4",
           86, transpose=-12)
    pad(oohs, pb, B, pitch("C4"), 3, 60)
    pad(organ, pb, B, pitch("Ab2"), 4, 58)
    bass(contrabass, pb, B, pitch("C1"), [(0, 4, 6)], 80)
    bass(tuba, pb, B, pitch("C2"), [(0, 2, 6), (2, 2, -4)], 72)
    for beat, beats, name in chords_at(pb, B):
        bells.note(beat, 3, bass_of(name, pitch("C4")), 72)
    timpani_hits(timpani, pb, B, [(0, 0, 12), (2, 0, -4)], 72, low=pitch("F#2"))
    hits(drums, B, 16, {KICK: [(0, 10)], SNARE: [(2, 6)], LOW_FLOOR_TOM: [(3, -10), (3.5, -4)]}, 76)
    drums.note(B, 3, CRASH, 96)
    drums.note(B + 32, 3, CRASH2, 90)
    roll(drums, B + 60, 4, SNARE, 36, 100)

    # C: the tune on high strings with stabs.
    phrase(violins, C, tune, 92, transpose=12, legato=0.98)
    phrase(brass, C + 32, "C3:4 C3:4 Ab2:4 G2:4 F2:4 Db3:4 G2:4 G2:4", 82)
    ostinato(low, pa, C, pitch("C3"), [0, 12, 0, 12, 7, 12, 0, 15, 0, 12, 0, 12, 8, 12, 7, 12], 0.25, 62,
             legato=0.7, accents=(16, 0, 4, 0, 10, 0, 4, 0))
    bass(contrabass, pa, C, pitch("C1"), [(0, 1, 8), (1.5, 0.5, -4), (2, 1, 4), (3.5, 0.5, -4)], 80)
    for beat, beats, name in chords_at(pa, C):
        for key in voicing(name, pitch("Eb3"), 4):
            stabs.note(beat + 1.5, 0.35, key, 84)
            stabs.note(beat + 3.5, 0.35, key, 76)
    pad(choir, pa, C, pitch("G3"), 3, 56)
    timpani_hits(timpani, pa, C, [(0, 0, 16), (1, 1, -6), (2, 0, 6), (3, 1, -4)], 82, low=pitch("F#2"))
    hits(drums, C, 16, {KICK: [(0, 12), (0.75, -12), (1.5, -6), (2, 6), (2.75, -12), (3.5, -6)],
                        SNARE: [(1, 2), (3, 6)], CHINA: [(0, -20)], RIDE: [(1, -26), (2, -26), (3, -26)]}, 80)
    for bar in range(0, 16, 8):
        drums.note(C + bar * 4, 3, CRASH, 100)
        bells.note(C + bar * 4, 4, pitch("C4"), 76)

    # D: the climb back to the top.
    pad(choir, pd, D, pitch("C4"), 3, 70)
    choir.swell(D, 32, 90, 127)
    pad(organ, pd, D, pitch("Ab2"), 4, 64)
    ostinato(low, pd, D, pitch("C3"), [0, 1, 0, 3, 0, 1, 0, 5], 0.5, 66, accents=(12, 0, 4, 0, 8, 0, 4, 0))
    bass(contrabass, pd, D, pitch("C1"), [(0, 2, 8), (2, 2, 0)], 80)
    phrase(horns, D, "Ab3:4 C4:4 C4:4 F4:4 F4:4 Ab4:4 G4:4 B4:4", 78, legato=1.0)
    phrase(tuba, D, "Ab1:4 Ab1:4 F1:4 F1:4 Db2:4 Db2:4 G1:4 G1:4", 78)
    timpani_hits(timpani, pd, D, [(0, 0, 10), (2, 1, -6)], 72, low=pitch("F#2"))
    roll(timpani, D + 24, 8, pitch("G2"), 50, 110)
    hits(drums, D, 6, {KICK: [(0, 10), (2, 0)], SNARE: [(3, 0), (3.5, -10)]}, 74)
    roll(drums, D + 28, 4, SNARE, 40, 110)
    for beat in (D, D + 16):
        bells.note(beat, 4, pitch("Ab3"), 74)
    bells.note(D + 24, 4, pitch("G3"), 84)

    tracks = [brass, horns, organ, low, contrabass, timpani, choir, oohs, bells, violins, stabs, tuba, drums]
    return bpm, tracks, 224


# ---------------------------------------------------------------------------
# Jingles: they end on their tonic and ring out.


def jingle_victory():
    bpm = 112
    brass = Track("brass", BRASS, volume=110, pan=64, reverb=80)
    horn = Track("horns", HORN, volume=96, pan=84, reverb=80)
    strings = Track("strings", STRINGS, volume=100, pan=44, reverb=90)
    choir = Track("choir", CHOIR, volume=92, pan=70, reverb=100)
    timpani = Track("timpani", TIMPANI, volume=110, pan=64, reverb=80)
    bells = Track("bells", TUBULAR_BELLS, volume=90, pan=100, reverb=110)
    contrabass = Track("contrabass", CONTRABASS, volume=100, pan=60, reverb=60)
    drums = Track("drums", DRUMS, volume=100, pan=64, reverb=70)
    # D minor rising to a bright D major close.
    phrase(brass, 0, "D4:0.5 F4:0.5 A4:0.5 D5:2.5 C5:0.5 Bb4:0.5 C5:1 D5:1 E5:1 F#5:4", 92, legato=0.97)
    phrase(horn, 0, "A3:1.5 F3:2.5 F3:1 G3:1 A3:2 A3:4", 78)
    pad(strings, bars("Dm Bb:2 C:2 D"), 0, pitch("D4"), 3, 80)
    pad(choir, bars("Dm:4 Bb:2 C:2 D:4"), 0, pitch("A3"), 3, 70)
    bass(contrabass, bars("Dm Bb:2 C:2 D"), 0, pitch("D2"), [(0, 4, 0)], 84)
    timpani.note(0, 0.5, pitch("D3"), 100)
    timpani.note(1.5, 0.5, pitch("A2"), 90)
    roll(timpani, 6.5, 1.5, pitch("A2"), 60, 110)
    timpani.note(8, 1, pitch("D3"), 118)
    drums.note(0, 2, CRASH, 100)
    drums.note(8, 4, CRASH, 112)
    for i, key in enumerate(("D5", "A4", "F#4", "D4")):
        bells.note(8 + i * 0.5, 3, pitch(key), 88 - 6 * i)
    return bpm, [brass, horn, strings, choir, timpani, bells, contrabass, drums], 12


def jingle_defeat():
    bpm = 66
    oboe = Track("oboe", OBOE, volume=96, pan=70, reverb=90)
    cello = Track("cello", CELLO, volume=96, pan=50, reverb=80)
    organ = Track("organ", CHURCH_ORGAN, volume=70, pan=64, reverb=100)
    choir = Track("voices", OOHS, volume=82, pan=76, reverb=110)
    timpani = Track("timpani", TIMPANI, volume=92, pan=64, reverb=90)
    bells = Track("bells", TUBULAR_BELLS, volume=80, pan=30, reverb=120)
    contrabass = Track("contrabass", CONTRABASS, volume=96, pan=60, reverb=70)
    # A falling line to a low D minor that fades.
    prog = bars("Dm:2 Gm/Bb:2 A7:2 Dm:4")
    phrase(oboe, 0, "A4:1 F4:1 G4:1 D4:1 E4:0.5 C#4:1.5 D4:4", 74, legato=0.98)
    phrase(cello, 0, "D3:2 Bb2:2 A2:2 D2:4", 70)
    pad(organ, prog, 0, pitch("D3"), 3, 56)
    pad(choir, prog, 0, pitch("F3"), 3, 58)
    bass(contrabass, prog, 0, pitch("D1"), [(0, 4, 0)], 72)
    timpani.note(0, 1, pitch("D3"), 76)
    roll(timpani, 4, 2, pitch("A2"), 40, 80)
    timpani.note(6, 2, pitch("D2") + 12, 88)
    bells.note(6, 4, pitch("D3"), 82)
    return bpm, [oboe, cello, organ, choir, timpani, bells, contrabass], 10


PIECES = {
    "bgm_home": bgm_home,
    "bgm_battle": bgm_battle,
    "bgm_boss": bgm_boss,
    "jingle_victory": jingle_victory,
    "jingle_defeat": jingle_defeat,
}


def main():
    committed = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scores")
    check = len(sys.argv) > 1 and sys.argv[1] == "--check"
    out = committed if check or len(sys.argv) < 2 else sys.argv[1]
    os.makedirs(out, exist_ok=True)
    stale = []
    for name, piece in PIECES.items():
        bpm, tracks, beats = piece()
        data = midi_bytes(bpm, tracks, beats)
        path = os.path.join(out, name + ".mid")
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                stale.append(path)
            continue
        with open(path, "wb") as f:
            f.write(data)
        print(f"{name}: {beats} beats at {bpm} bpm = {beats * 60 / bpm:.1f} s, {len(tracks)} tracks")
    for path in stale:
        print(f"{path} is not what compose.py writes: run it and commit the scores", file=sys.stderr)
    sys.exit(1 if stale else 0)


if __name__ == "__main__":
    main()
