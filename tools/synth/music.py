#!/usr/bin/env python3
"""Writes recipes/music.json: the looping background tracks, as synth recipes of notes.

Each track is a few bars of a bass line, a melody and a soft hi-hat, with every note ending before the loop's
end so the loop joins without a click. Run it, then the synth:
    tools/synth/music.py && build/tools/synth/synth tools/synth/recipes/music.json assets/Audio/Music
"""
import json
import os

RATE = 16000
NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def freq(name):
    """'A4' -> 440 Hz; 'C#3' and so on."""
    pitch, octave = name[:-1], int(name[-1])
    return round(440 * 2 ** ((NOTE[pitch] + 12 * (octave + 1) - 69) / 12), 2)


def line(notes, beat, tone, gain, legato=0.85, attack=0.01, decay=0.08, sustain=0.6, release=0.06):
    """notes: [(name or None for a rest, beats), ...] -> parts, starting at 0."""
    parts, t = [], 0.0
    for name, beats in notes:
        if name:
            parts.append({"tone": tone, "freq": freq(name), "start": round(t, 4),
                          "duration": round(beats * beat * legato, 4), "gain": gain, "attack": attack,
                          "decay": decay, "sustain": sustain, "release": release})
        t += beats * beat
    return parts


def hats(bars, beat, gain, seed):
    return [{"noise": "white", "seed": seed + i, "lowpass": 7000, "start": round((i + 0.5) * beat, 4),
             "duration": 0.02, "gain": gain, "attack": 0.001, "decay": 0.015, "sustain": 0.1, "release": 0.02}
            for i in range(bars * 4)]


def track(bpm, bars, bass, melody, bass_tone, melody_tone, gain, seed):
    beat = 60 / bpm
    parts = line(bass, beat, bass_tone, 0.35, legato=0.8) + line(melody, beat, melody_tone, 0.22)
    parts += hats(bars, beat, 0.05, seed)
    return {"rate": RATE, "gain": gain, "length": round(bars * 4 * beat, 4), "parts": parts}


def q(*names, beats=1):
    return [(n, beats) for n in names]


# The start page: calm and open.
start = track(
    96, 4,
    q("C3", "G3", "E3", "G3", "A2", "E3", "C3", "E3", "F2", "C3", "A2", "C3", "G2", "D3", "B2", "D3"),
    q("E5", "G5", beats=1) + [("C6", 2)] + q("A5", "G5", "E5", "C5") + q("F5", "A5", beats=1) + [("C6", 2)]
    + q("B5", "G5", "D5") + [(None, 1)],
    "triangle", "sine", 0.7, 100)

# The chase game: brisk, a little sneaky, in A minor.
chase = track(
    126, 4,
    q("A2", "A2", "E3", "A2", "F2", "F2", "C3", "F2", "G2", "G2", "D3", "G2", "E2", "E2", "B2", "E3"),
    q("A4", "C5", "E5", "D5", beats=0.5) + [("C5", 1), (None, 1)] + q("F4", "A4", "C5", "B4", beats=0.5)
    + [("A4", 1), (None, 1)] + q("G4", "B4", "D5", "C5", beats=0.5) + [("B4", 1), (None, 1)]
    + q("E4", "G#4", "B4", "D5", beats=0.5) + [("E5", 1), (None, 1)],
    "square", "triangle", 0.55, 200)

# The line game: bouncy, in F major.
lines = track(
    112, 4,
    q("F2", "C3", "F3", "C3", "D3", "A2", "D3", "A2", "A#2", "F3", "A#2", "F3", "C3", "G3", "C3", "E3"),
    q("A4", "C5", "F5", "C5", beats=0.5) + q("A4", "F4", beats=1) + q("A4", "D5", "F5", "D5", beats=0.5)
    + q("A4", "D4", beats=1) + q("A#4", "D5", "F5", "D5", beats=0.5) + q("A#4", "G4", beats=1)
    + q("C5", "E5", "G5", "E5", beats=0.5) + [("C5", 1), (None, 1)],
    "triangle", "square", 0.6, 300)

book = {"sounds": {"MusicStart": start, "MusicChase": chase, "MusicLines": lines}}
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "recipes", "music.json")
with open(out, "w", encoding="utf-8") as f:
    json.dump(book, f, indent=1)
    f.write("\n")
print(out)
