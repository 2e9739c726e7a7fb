#!/usr/bin/env python3
"""Writes the background music "mid.mid", a Standard MIDI File.

    tools/make_music.py [OUTPUT]      (default resources/mid.mid)

The melody is the folk song 茉莉花 (Jasmine Flower), a traditional tune of
Jiangsu that has been sung for centuries; the arrangement is ours: an
introduction, the tune on a flute, the tune again on a shakuhachi an octave
lower with a plucked koto, a string drone and a wood block, and a short close.
About a minute at 100 beats a minute.
"""
import struct
import sys

TICKS = 480  # per quarter note
TEMPO_BPM = 100
TONIC = 62  # the key: 1 = D

# Degrees of the pentatonic scale in numbered notation, as semitones above 1;
# a trailing "," lowers by an octave, a trailing "'" raises by one.
DEGREE = {"1": 0, "2": 2, "3": 4, "5": 7, "6": 9}

# The tune, phrase by phrase: (note, beats). "0" is a rest.
TUNE = [
    # 好一朵美丽的茉莉花 (twice)
    [("3", 1), ("3", .5), ("5", .5), ("6", .5), ("1'", .5), ("1'", .5), ("6", .5),
     ("5", 1), ("5", .5), ("6", .5), ("5", 2)],
    [("3", 1), ("3", .5), ("5", .5), ("6", .5), ("1'", .5), ("1'", .5), ("6", .5),
     ("5", 1), ("5", .5), ("6", .5), ("5", 2)],
    # 芬芳美丽满枝桠
    [("5", 1), ("5", 1), ("5", 1), ("3", .5), ("5", .5), ("6", 1), ("6", 1), ("5", 2)],
    # 又香又白人人夸
    [("3", 1), ("2", .5), ("3", .5), ("5", 1), ("3", .5), ("2", .5),
     ("1", 1), ("1", .5), ("2", .5), ("1", 2)],
    # 让我来将你摘下
    [("3", .5), ("2", .5), ("1", .5), ("3", .5), ("2", 1.5), ("3", .5),
     ("5", .5), ("6", .5), ("1'", .5), ("6", .5), ("5", 2)],
    # 送给别人家
    [("2", 1), ("3", .5), ("5", .5), ("2", .5), ("3", .5), ("1", .5), ("6,", .5), ("5,", 2)],
    # 茉莉花呀茉莉花
    [("6,", .5), ("1", .5), ("2", .5), ("3", .5), ("1", .5), ("2", .5), ("6,", .5), ("5,", .5),
     ("5,", 2)],
]

# General MIDI programs (0-based) and channels.
FLUTE, SHAKUHACHI, KOTO, STRINGS = 73, 77, 107, 48
MELODY, PLUCK, DRONE, DRUMS = 0, 1, 2, 9
WOOD_BLOCK_HIGH, WOOD_BLOCK_LOW = 76, 77


def pitch(note):
    octave = note.count("'") - note.count(",")
    return TONIC + DEGREE[note.strip("',")] + 12 * octave


def ticks(beats):
    return round(beats * TICKS)


def vlq(value):
    """A MIDI variable-length quantity."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self):
        self.events = []  # (tick, order, bytes); note-offs sort before note-ons

    def note(self, channel, key, start, length, velocity):
        self.events.append((start, 1, bytes([0x90 | channel, key, velocity])))
        self.events.append((start + length, 0, bytes([0x80 | channel, key, 0])))

    def program(self, channel, number, at):
        self.events.append((at, 0, bytes([0xC0 | channel, number])))

    def control(self, channel, number, value, at):
        self.events.append((at, 0, bytes([0xB0 | channel, number, value])))

    def meta(self, kind, data, at=0):
        self.events.append((at, 0, bytes([0xFF, kind]) + vlq(len(data)) + data))

    def chunk(self):
        body, now = b"", 0
        end = max((e[0] for e in self.events), default=0)
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += vlq(tick - now) + data
            now = tick
        body += vlq(end - now) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + body


def root_of(note):
    """The bass under a melody note, in the pentatonic way: 1, 5 or 6."""
    d = note.strip("',")
    return {"1": 0, "3": 0, "5": 7, "6": 9, "2": 7}[d]


def arrange():
    conductor, melody, pluck, drone, drums = Track(), Track(), Track(), Track(), Track()
    conductor.meta(0x51, struct.pack(">I", 60_000_000 // TEMPO_BPM)[1:])
    conductor.meta(0x58, bytes([2, 2, 24, 8]))  # 2/4
    conductor.meta(0x03, "茉莉花".encode("utf-8"))
    melody.program(MELODY, FLUTE, 0)
    melody.control(MELODY, 91, 60, 0)  # reverb
    pluck.program(PLUCK, KOTO, 0)
    pluck.control(PLUCK, 10, 40, 0)  # pan a little left
    drone.program(DRONE, STRINGS, 0)
    drone.control(DRONE, 7, 70, 0)

    now = 0
    # Introduction: the koto alone, a falling pentatonic figure, two bars.
    for i, note in enumerate(["1''", "6'", "5'", "3'", "2'", "1'", "6", "5"]):
        pluck.note(PLUCK, pitch(note), now + ticks(i * .5), ticks(.5), 70 - 3 * i)
    drone.note(DRONE, TONIC - 12, now, ticks(4), 50)
    now += ticks(4)

    for verse in range(2):
        if verse == 1:
            melody.program(MELODY, SHAKUHACHI, now)
        shift = 0 if verse == 0 else -12
        for phrase in TUNE:
            start = now
            for note, beats in phrase:
                if note != "0":
                    length = ticks(beats) - 20  # a breath between notes
                    melody.note(MELODY, pitch(note) + shift, now, length, 92 if verse == 0 else 100)
                now += ticks(beats)
            # Under the phrase, bar by bar (two beats): a drone on the bar's
            # root, koto eighths on the root's pentatonic chord, wood blocks.
            bar = start
            while bar < now:
                first = next(n for n, b, t in timed(phrase, start) if t <= bar < t + ticks(b))
                root = TONIC - 12 + root_of(first)
                drone.note(DRONE, root - 12, bar, ticks(2) - 10, 45)
                figure = [0, 7, 12, 16] if verse == 1 else [0, 7, 12, 7]
                for k, step in enumerate(figure):
                    pluck.note(PLUCK, root + step, bar + ticks(k * .5), ticks(.5), 58 + (k == 0) * 10)
                drums.note(DRUMS, WOOD_BLOCK_LOW, bar, ticks(.25), 50)
                if verse == 1:
                    drums.note(DRUMS, WOOD_BLOCK_HIGH, bar + ticks(1), ticks(.25), 35)
                bar += ticks(2)

    # Close: the tonic held, a last koto stroke.
    melody.note(MELODY, TONIC - 12, now, ticks(4), 80)
    drone.note(DRONE, TONIC - 24, now, ticks(4), 50)
    for k, step in enumerate([0, 7, 12, 16, 19, 24]):
        pluck.note(PLUCK, TONIC - 12 + step, now + k * 40, ticks(4) - k * 40, 60)
    return [conductor, melody, pluck, drone, drums]


def timed(phrase, start):
    """The phrase's notes with their start ticks."""
    t = start
    for note, beats in phrase:
        yield note, beats, t
        t += ticks(beats)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "resources/mid.mid"
    tracks = arrange()
    data = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS)
    data += b"".join(t.chunk() for t in tracks)
    with open(out, "wb") as f:
        f.write(data)
    beats = sum(b for phrase in TUNE for _, b in phrase) * 2 + 8
    print(f"{out}: {len(data)} bytes, {beats * 60 / TEMPO_BPM:.1f} s")


if __name__ == "__main__":
    main()
