#!/usr/bin/env python3
"""Synthesises the sound effects of the game as WAV files.

    tools/make_sounds.py [OUTPUT_DIR]      (default resources/sounds)

chess_move.wav  a wooden click: a piece set down on the board
chess_eat.wav   a heavier knock: a piece taken, struck twice
JiangJun.wav    a struck bronze bell, two strokes, for a check
chess_end.wav   a gong, for the end of a game or a refusal
clock_beep.wav  a short electronic beep, each of the last ten seconds of byo-yomi

Mono, 16-bit, 22050 Hz. Everything is made here from sine partials and a
seeded noise generator, so the files come out the same on every run.
"""
import math
import os
import struct
import sys
import wave

RATE = 22050


class Noise:
    """A small linear congruential generator, so that runs are repeatable."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mode(freq, decay, amp, seconds, phase=0.0):
    """One damped partial: amp * exp(-t / decay) * sin(2 pi f t)."""
    n = int(seconds * RATE)
    return [amp * math.exp(-i / RATE / decay) * math.sin(2 * math.pi * freq * i / RATE + phase)
            for i in range(n)]


def burst(noise, seconds, decay, amp, smooth):
    """A noise burst through a one-pole low-pass; smooth near 1 is darker."""
    out, y = [], 0.0
    for i in range(int(seconds * RATE)):
        y = smooth * y + (1 - smooth) * noise.next()
        out.append(amp * y * math.exp(-i / RATE / decay))
    return out


def mix(*tracks, offset=None):
    offsets = offset or [0] * len(tracks)
    length = max(int(o * RATE) + len(t) for t, o in zip(tracks, offsets))
    out = [0.0] * length
    for t, o in zip(tracks, offsets):
        start = int(o * RATE)
        for i, v in enumerate(t):
            out[start + i] += v
    return out


def fade(samples, attack=0.002, release=0.02):
    """Short ramps at both ends, so that no click comes from the edges."""
    a, r = int(attack * RATE), int(release * RATE)
    n = len(samples)
    for i in range(min(a, n)):
        samples[i] *= i / a
    for i in range(min(r, n)):
        samples[n - 1 - i] *= i / r
    return samples


def normalise(samples, peak):
    top = max(abs(v) for v in samples) or 1.0
    return [v * peak / top for v in samples]


def wood_click():
    noise = Noise(7)
    body = mix(mode(1850, 0.012, 0.6, 0.12), mode(1120, 0.018, 0.8, 0.12),
               mode(640, 0.025, 0.5, 0.12))
    tick = burst(noise, 0.02, 0.003, 1.0, 0.3)
    return normalise(fade(mix(body, tick)), 0.7)


def heavy_knock():
    noise = Noise(11)

    def hit(scale):
        body = mix(mode(420, 0.035, 0.9, 0.2), mode(690, 0.025, 0.6, 0.2),
                   mode(1230, 0.015, 0.4, 0.2), mode(170, 0.05, 0.5, 0.2))
        return [v * scale for v in mix(body, burst(noise, 0.03, 0.005, 0.9, 0.5))]

    # The taken piece is knocked off, then the taker lands on its square.
    return normalise(fade(mix(hit(0.55), hit(1.0), offset=[0, 0.055])), 0.85)


def bell_strokes():
    def stroke(base):
        # Partials of a small bronze bell: a hum, the strike tone and bright
        # inharmonic overtones that die away first.
        parts = [(0.5, 0.5, 0.35), (1.0, 0.4, 1.0), (1.19, 0.3, 0.5), (1.5, 0.25, 0.45),
                 (2.0, 0.18, 0.4), (2.61, 0.1, 0.3), (3.2, 0.06, 0.2)]
        return mix(*[mode(base * r, d, a, 0.6) for r, d, a in parts])

    # Two strokes, "将" and "军", the second a fourth higher.
    return normalise(fade(mix(stroke(880), stroke(1174.7), offset=[0, 0.22]), 0.001, 0.08), 0.8)


def gong():
    seconds = 1.4
    n = int(seconds * RATE)
    noise = Noise(23)
    out = []
    # A tam-tam-like gong: partials that beat against close neighbours and a
    # fundamental that sinks a little after the blow.
    parts = [(1.0, 0.9, 1.0), (1.007, 0.9, 0.6), (1.52, 0.6, 0.55), (2.31, 0.45, 0.4),
             (2.94, 0.35, 0.3), (3.77, 0.25, 0.22), (4.6, 0.18, 0.15)]
    base = 146.8
    phases = [0.0] * len(parts)
    for i in range(n):
        t = i / RATE
        glide = 1.0 + 0.03 * math.exp(-t / 0.15)
        v = 0.0
        for k, (ratio, decay, amp) in enumerate(parts):
            phases[k] += 2 * math.pi * base * ratio * glide / RATE
            v += amp * math.exp(-t / decay) * math.sin(phases[k])
        out.append(v)
    blow = burst(noise, 0.08, 0.02, 1.2, 0.7)
    return normalise(fade(mix(out, blow), 0.001, 0.2), 0.85)


def clock_beep():
    # A game clock's beep: a clean tone with a little of its octave, short
    # enough that ten in ten seconds stay apart.
    tone = mix(mode(1760, 0.5, 1.0, 0.09), mode(3520, 0.05, 0.15, 0.09))
    return normalise(fade(tone, 0.003, 0.02), 0.6)


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, round(v * 32767))))
                      for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "resources/sounds"
    os.makedirs(out_dir, exist_ok=True)
    effects = {
        "chess_move": wood_click(),
        "chess_eat": heavy_knock(),
        "JiangJun": bell_strokes(),
        "chess_end": gong(),
        "clock_beep": clock_beep(),
    }
    for name, samples in effects.items():
        path = os.path.join(out_dir, name + ".wav")
        write_wav(path, samples)
        print(f"{path}: {len(samples) / RATE:.3f} s")


if __name__ == "__main__":
    main()
