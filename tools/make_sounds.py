#!/usr/bin/env python3
"""Synthesises the game's music loop and sound effects into data/Sounds/.

Standard library only. The output is deterministic: running the tool again
writes byte-identical files, so the committed sounds can be checked against
it. Usage: python3 tools/make_sounds.py [output folder]
"""

import math
import os
import struct
import sys
import wave

EFFECT_RATE = 22050
MUSIC_RATE = 16000


class Noise:
    """A small linear congruential generator: the same noise on every run."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def note(name):
    """Frequency of a note such as 'A4' or 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def envelope(t, length, attack, release):
    """Linear attack, exponential body, linear release to exactly zero at `length`."""
    if t < 0 or t >= length:
        return 0.0
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (length - t) / release) if release > 0 else 1.0
    return a * r


def tone(buf, rate, start, length, freq, amp, shape="sine", attack=0.005, release=0.05,
         decay=0.0, glide_to=None, wrap=False):
    """Adds a note to buf. With wrap, samples past the end continue at the start (loops)."""
    n = int(length * rate)
    s0 = int(start * rate)
    phase = 0.0
    for i in range(n):
        t = i / rate
        f = freq if glide_to is None else freq + (glide_to - freq) * (i / n)
        phase += 2 * math.pi * f / rate
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "triangle":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:  # soft square: a few odd harmonics
            v = math.sin(phase) + math.sin(3 * phase) / 3 + math.sin(5 * phase) / 5
            v *= 0.8
        e = envelope(t, length, attack, release) * (math.exp(-decay * t) if decay else 1.0)
        k = s0 + i
        if wrap:
            k %= len(buf)
        elif k >= len(buf):
            break
        buf[k] += amp * e * v


def noise_burst(buf, rate, start, length, amp, seed, decay=20.0, smooth=0.0):
    """Adds decaying noise; smooth (0 to 1) low-passes it."""
    gen = Noise(seed)
    s0 = int(start * rate)
    last = 0.0
    for i in range(int(length * rate)):
        t = i / rate
        x = gen.next()
        last = last * smooth + x * (1 - smooth)
        k = s0 + i
        if k >= len(buf):
            break
        buf[k] += amp * last * math.exp(-decay * t) * envelope(t, length, 0.002, 0.02)


def normalise(buf, peak=0.8):
    top = max(1e-9, max(abs(v) for v in buf))
    return [v * peak / top for v in buf]


def write_wav(path, rate, buf):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767)))))
                      for v in buf)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


def silence(seconds, rate=EFFECT_RATE):
    return [0.0] * int(seconds * rate)


# ---- effects ---------------------------------------------------------------------

def button_click():
    b = silence(0.06)
    tone(b, EFFECT_RATE, 0, 0.05, 1800, 0.6, attack=0.001, release=0.01, decay=90)
    noise_burst(b, EFFECT_RATE, 0, 0.02, 0.25, seed=7, decay=200)
    return normalise(b, 0.7)


def ui_open():
    b = silence(0.2)
    tone(b, EFFECT_RATE, 0, 0.18, note("E5"), 0.5, "triangle", release=0.06, glide_to=note("B5"))
    tone(b, EFFECT_RATE, 0.06, 0.12, note("B5"), 0.3, release=0.05, decay=12)
    return normalise(b, 0.7)


def ui_close():
    b = silence(0.2)
    tone(b, EFFECT_RATE, 0, 0.18, note("B5"), 0.5, "triangle", release=0.06, glide_to=note("E5"))
    tone(b, EFFECT_RATE, 0.06, 0.12, note("E5"), 0.3, release=0.05, decay=12)
    return normalise(b, 0.7)


def open_ads():
    b = silence(0.5)
    for i, n in enumerate(["C6", "E6", "G6", "C7"]):
        tone(b, EFFECT_RATE, i * 0.07, 0.25, note(n), 0.4, release=0.15, decay=8)
    return normalise(b, 0.75)


def unlock():
    b = silence(0.8)
    base = note("G5")
    for mult, amp, dec in [(1.0, 0.6, 5), (2.0, 0.25, 8), (2.76, 0.15, 11), (5.4, 0.08, 16)]:
        tone(b, EFFECT_RATE, 0, 0.78, base * mult, amp, attack=0.002, release=0.2, decay=dec)
    return normalise(b, 0.8)


def open_box():
    b = silence(0.4)
    noise_burst(b, EFFECT_RATE, 0, 0.12, 0.6, seed=11, decay=30, smooth=0.6)
    tone(b, EFFECT_RATE, 0.02, 0.2, 160, 0.6, attack=0.002, release=0.08, decay=18,
         glide_to=90)
    tone(b, EFFECT_RATE, 0.12, 0.25, note("A5"), 0.3, release=0.1, decay=10)
    return normalise(b, 0.8)


def open_cv():
    b = silence(0.7)
    noise_burst(b, EFFECT_RATE, 0, 0.4, 0.35, seed=23, decay=4, smooth=0.85)
    tone(b, EFFECT_RATE, 0, 0.4, 300, 0.2, "triangle", attack=0.05, release=0.1,
         glide_to=1200)
    for i, n in enumerate(["G5", "D6", "G6"]):
        tone(b, EFFECT_RATE, 0.3 + i * 0.08, 0.3, note(n), 0.35, release=0.15, decay=9)
    return normalise(b, 0.8)


def earn_apple():
    b = silence(0.35)
    tone(b, EFFECT_RATE, 0, 0.1, note("B5"), 0.5, "square", attack=0.002, release=0.03)
    tone(b, EFFECT_RATE, 0.08, 0.26, note("E6"), 0.5, "square", attack=0.002, release=0.15,
         decay=8)
    return normalise(b, 0.7)


# ---- music -----------------------------------------------------------------------

def music():
    """Four bars at 120 beats a minute (8 s), looping seamlessly: every note
    that rings past the end continues at the start."""
    beat = 0.5
    bars = [("C3", ["C4", "E4", "G4"]), ("A2", ["A3", "C4", "E4"]),
            ("F2", ["F3", "A3", "C4"]), ("G2", ["G3", "B3", "D4"])]
    b = [0.0] * int(len(bars) * 4 * beat * MUSIC_RATE)
    melody = ["E5", "G5", "C6", "G5", "E5", "A5", "C6", "A5",
              "F5", "A5", "C6", "A5", "D5", "G5", "B5", "D6"]
    for bar, (bass, chord) in enumerate(bars):
        t0 = bar * 4 * beat
        for k in range(4):
            tone(b, MUSIC_RATE, t0 + k * beat, 0.45, note(bass), 0.35, "triangle",
                 release=0.1, decay=3, wrap=True)
        for k in range(8):
            n = chord[k % 3] if k % 4 != 3 else chord[1]
            tone(b, MUSIC_RATE, t0 + k * beat / 2, 0.3, note(n) * 2, 0.12, "sine",
                 release=0.12, decay=6, wrap=True)
        for k in range(4):
            tone(b, MUSIC_RATE, t0 + k * beat, 0.4, note(melody[bar * 4 + k]), 0.16, "square",
                 attack=0.01, release=0.15, decay=4, wrap=True)
        # A soft shaker on the off-beats.
        for k in range(4):
            noise_burst(b, MUSIC_RATE, t0 + k * beat + beat / 2, 0.05, 0.05,
                        seed=100 + bar * 4 + k, decay=60, smooth=0.2)
    return normalise(b, 0.6)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "Sounds")
    os.makedirs(out, exist_ok=True)
    effects = {
        "ButtonClick": button_click, "UI_Close": ui_close, "UI_Open": ui_open,
        "Open_Ads": open_ads, "Unlock": unlock, "OpenBox": open_box, "Open_CV": open_cv,
        "EarnApple": earn_apple,
    }
    for name, make in effects.items():
        write_wav(os.path.join(out, name + ".wav"), EFFECT_RATE, make())
    write_wav(os.path.join(out, "Music.wav"), MUSIC_RATE, music())
    print("wrote", len(effects) + 1, "sounds to", out)


if __name__ == "__main__":
    main()
