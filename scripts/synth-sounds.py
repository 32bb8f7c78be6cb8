#!/usr/bin/env python3
"""Renders Heapfield's sounds into content/sounds/.

Everything is made here from sine waves and a little seeded noise, with the
standard library only, so the files come out the same on every run. The
build never runs this: the rendered files are committed. The music loop is
encoded to Ogg Vorbis with oggenc (Debian package vorbis-tools) when it is
on PATH; without it the loop is written as WAV beside the effects.

Every sound starts and ends at silence: a few milliseconds of fade at each
end, so that no sound clicks when it starts, is cut off or loops. The music
is rendered on a circle: whatever rings past the end of the loop is added
back at its start, so the loop point is seamless; the Ogg file marks the
loop with LOOPSTART and LOOPLENGTH tags inside a padded stream.

    python3 scripts/synth-sounds.py [--out content/sounds]
"""

import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import tempfile
import wave

RATE = 22050
TAU = 2.0 * math.pi


def note(name):
    """Frequency of a note name such as 'A4' or 'C#5' (A4 = 440 Hz)."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3,
             "G": -2, "G#": -1, "A": 0, "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2.0 ** ((names[pitch] + 12 * (octave - 4)) / 12.0)


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(into, sound, at_seconds=0.0, gain=1.0, wrap=False):
    """Mixes `sound` into `into` from `at_seconds`; past the end it is dropped,
    or with `wrap` added back at the start (a loop)."""
    start = int(round(at_seconds * RATE))
    length = len(into)
    for i, value in enumerate(sound):
        j = start + i
        if j >= length:
            if not wrap:
                break
            j %= length
        into[j] += value * gain


def envelope(count, attack, release, decay=None):
    """Gain per sample: a linear-in-power attack, an optional exponential decay
    (time constant in seconds) and a cosine release to exactly 0."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(count):
        t = i / RATE
        g = 1.0
        if i < a:
            g *= math.sin(0.5 * math.pi * i / a) ** 2
        if decay is not None:
            g *= math.exp(-t / decay)
        left = count - 1 - i
        if left < r:
            g *= 0.5 - 0.5 * math.cos(math.pi * left / r)
        out.append(g)
    return out


def tone(freq, seconds, attack=0.005, release=0.02, decay=None, harmonics=((1, 1.0),),
         glide=0.0, vibrato=(0.0, 0.0), phase=0.0):
    """A voice of summed harmonics. `glide` moves the pitch by that many
    semitones over the sound; `vibrato` is (rate Hz, depth semitones)."""
    count = int(round(seconds * RATE))
    env = envelope(count, attack, release, decay)
    out = []
    ph = phase
    norm = sum(abs(g) for _, g in harmonics)
    for i in range(count):
        t = i / RATE
        semis = glide * (i / count) + vibrato[1] * math.sin(TAU * vibrato[0] * t)
        f = freq * 2.0 ** (semis / 12.0)
        ph += TAU * f / RATE
        s = 0.0
        for h, g in harmonics:
            s += g * math.sin(h * ph)
        out.append(env[i] * s / norm)
    return out


def noise(seconds, seed, attack=0.001, release=0.01, decay=None, smooth=0.5):
    """Seeded noise through a one-pole low-pass (`smooth` near 1 is darker)."""
    rng = random.Random(seed)
    count = int(round(seconds * RATE))
    env = envelope(count, attack, release, decay)
    out = []
    y = 0.0
    for i in range(count):
        y = smooth * y + (1.0 - smooth) * rng.uniform(-1.0, 1.0)
        out.append(env[i] * y)
    return out


def normalise(sound, peak):
    top = max(abs(v) for v in sound) or 1.0
    return [v * peak / top for v in sound]


def write_wav(path, sound):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        frames = bytearray()
        for v in sound:
            frames += struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767)))
        out.writeframes(bytes(frames))


# --- the effects -----------------------------------------------------------

def swamp_tick():
    """A soft wet tick, the swamp taking hold: a short low 'tock' under a
    breath of dark noise."""
    s = tone(520.0, 0.07, attack=0.002, release=0.03, decay=0.018, harmonics=((1, 1.0), (2, 0.3)), glide=-5)
    add(s, noise(0.05, seed=11, decay=0.012, release=0.02, smooth=0.8), gain=0.35)
    return normalise(s, 0.5)


def burst():
    """A heap or plant bursting: a falling thump and a bright pop."""
    s = tone(190.0, 0.40, attack=0.003, release=0.12, decay=0.11, harmonics=((1, 1.0), (2, 0.4), (3, 0.15)), glide=-14)
    add(s, noise(0.16, seed=23, decay=0.03, release=0.06, smooth=0.9), gain=0.9)
    add(s, tone(1250.0, 0.08, attack=0.002, release=0.04, decay=0.02, glide=4), at_seconds=0.01, gain=0.25)
    return normalise(s, 0.8)


HAND_OVER_STEPS = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6"]


def hand_over(step):
    """A round blip, one pitch step of the hand-over's pace (pentatonic, so
    that blips in a row never clash)."""
    f = note(HAND_OVER_STEPS[step])
    s = tone(f, 0.11, attack=0.004, release=0.05, decay=0.05, harmonics=((1, 1.0), (2, 0.18), (3, 0.05)), glide=1.0)
    return normalise(s, 0.55)


def coin():
    """Coins credited: a two-note bell, B5 then E6."""
    s = silence(0.45)
    bell = ((1, 1.0), (2.76, 0.12), (5.4, 0.04))
    add(s, tone(note("B5"), 0.12, attack=0.002, release=0.04, decay=0.06, harmonics=bell))
    add(s, tone(note("E6"), 0.38, attack=0.002, release=0.15, decay=0.12, harmonics=bell), at_seconds=0.07)
    return normalise(s, 0.6)


def zone_opening():
    """A zone opening: a warm rising arpeggio over a soft chord."""
    s = silence(1.6)
    warm = ((1, 1.0), (2, 0.25), (3, 0.08))
    for i, name in enumerate(["C5", "E5", "G5", "C6"]):
        add(s, tone(note(name), 0.9, attack=0.006, release=0.35, decay=0.35, harmonics=warm), at_seconds=0.09 * i)
    for name in ["C4", "G4", "E5"]:
        add(s, tone(note(name), 1.5, attack=0.25, release=0.7, harmonics=warm, vibrato=(4.5, 0.05)), gain=0.35)
    add(s, tone(note("G6"), 0.6, attack=0.01, release=0.3, decay=0.2), at_seconds=0.36, gain=0.25)
    return normalise(s, 0.7)


def ship_horn():
    """The ship's horn: two low reeds a major third apart, slow to speak and
    slow to fade, with the slight waver of a real horn."""
    s = silence(1.9)
    reed = ((1, 1.0), (2, 0.55), (3, 0.35), (4, 0.18), (5, 0.1), (6, 0.05))
    add(s, tone(note("A2"), 1.8, attack=0.18, release=0.55, harmonics=reed, vibrato=(5.0, 0.06)))
    add(s, tone(note("C#3"), 1.8, attack=0.22, release=0.55, harmonics=reed, vibrato=(5.3, 0.06), phase=1.0), gain=0.8)
    add(s, noise(1.8, seed=37, attack=0.2, release=0.6, smooth=0.9), gain=0.06)
    return normalise(s, 0.75)


def button_click():
    """A button click: a tiny dry tap."""
    s = tone(1800.0, 0.035, attack=0.001, release=0.015, decay=0.006, harmonics=((1, 1.0), (1.5, 0.3)))
    add(s, noise(0.012, seed=41, decay=0.003, release=0.006, smooth=0.2), gain=0.3)
    return normalise(s, 0.45)


# --- the music -------------------------------------------------------------

BEAT = 60.0 / 80.0          # 80 beats a minute
BAR = 4 * BEAT              # 3 s
CHORDS = [                  # two bars each: 24 s
    ["C3", "E4", "G4", "B4"],
    ["A2", "E4", "G4", "C5"],
    ["F2", "A4", "C5", "E5"],
    ["G2", "D4", "G4", "B4"],
]
# The plucked figure over each chord, in eighths (indexes into the chord an
# octave up, None for a rest).
FIGURE = [1, 2, 3, 2, None, 3, 2, 1, 1, 3, None, 2, 3, None, 2, None]


def calm_loop():
    """A calm loop of 24 s: a slow pad on four chords and a soft plucked
    figure, mixed on a circle so that its end runs into its start."""
    loop = silence(len(CHORDS) * 2 * BAR)
    pad = ((1, 1.0), (2, 0.2), (3, 0.05))
    pluck = ((1, 1.0), (2, 0.3), (4, 0.05))
    for c, chord in enumerate(CHORDS):
        start = c * 2 * BAR
        # Pad notes swell over a second and overlap the next chord's swell.
        for k, name in enumerate(chord):
            f = note(name)
            for detune in (-0.04, 0.04):
                voice = tone(f, 2 * BAR + 1.2, attack=1.2, release=1.6, harmonics=pad,
                             vibrato=(0.3 + 0.05 * k, 0.03), glide=0.0, phase=k + detune)
                add(loop, [v * 2.0 ** (detune / 12.0) for v in voice], at_seconds=start, gain=0.10, wrap=True)
        for e, index in enumerate(FIGURE):
            if index is None:
                continue
            f = note(chord[index]) * 2.0
            at = start + e * BEAT / 2.0
            add(loop, tone(f, 1.1, attack=0.006, release=0.4, decay=0.35, harmonics=pluck), at_seconds=at,
                gain=0.10, wrap=True)
    return normalise(loop, 0.35)


EFFECTS = {
    "swamp-tick.wav": swamp_tick,
    "burst.wav": burst,
    "coin.wav": coin,
    "zone-opening.wav": zone_opening,
    "ship-horn.wav": ship_horn,
    "button-click.wav": button_click,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "content", "sounds"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in EFFECTS.items():
        write_wav(os.path.join(args.out, name), make())
    for step in range(len(HAND_OVER_STEPS)):
        write_wav(os.path.join(args.out, "hand-over-%d.wav" % (step + 1)), hand_over(step))
    music = calm_loop()
    oggenc = shutil.which("oggenc")
    if oggenc is None:
        write_wav(os.path.join(args.out, "calm-loop.wav"), music)
        print("oggenc not found: the loop is written as WAV")
        return
    # A lossy codec is not circular: the last block decodes a little off the
    # first. So the file carries a second of the loop's end before it and a
    # second of its start after it, and the loop tags (read by SDL2_mixer)
    # jump from the one identical sample to the other well inside the stream.
    pad = RATE
    padded = music[-pad:] + music + music[:pad]
    with tempfile.TemporaryDirectory() as work:
        raw = os.path.join(work, "calm-loop.wav")
        write_wav(raw, padded)
        subprocess.run([oggenc, "--quiet", "-q", "4", "--serial", "1", "-c", "LOOPSTART=%d" % pad, "-c", "LOOPLENGTH=%d" % len(music),
                        "-o", os.path.join(args.out, "calm-loop.ogg"), raw], check=True)


if __name__ == "__main__":
    main()
