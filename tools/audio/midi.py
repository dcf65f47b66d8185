"""Writes standard MIDI files and renders them with fluidsynth.

The General MIDI sound font is Debian's fluid-soundfont-gm (FluidR3_GM.sf2,
MIT licence).
"""

import os
import struct
import subprocess
import tempfile
import wave

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
TICKS = 480  # per beat
DRUMS = 9    # the General MIDI percussion channel


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    """One instrument on one channel. Times are in beats."""

    def __init__(self, channel, program=0, volume=100, pan=64, reverb=40, chorus=0, name=""):
        self.channel = channel
        self.events = []  # (tick, order, bytes)
        self.name = name
        if channel != DRUMS:
            self._at(0, 0, bytes([0xC0 | channel, program & 0x7F]))
        self.cc(0, 7, volume)
        self.cc(0, 10, pan)
        self.cc(0, 91, reverb)
        self.cc(0, 93, chorus)

    def _at(self, tick, order, data):
        self.events.append((max(0, int(round(tick))), order, data))

    def cc(self, beat, controller, value):
        self._at(beat * TICKS, 1, bytes([0xB0 | self.channel, controller, max(0, min(127, int(value)))]))

    def bend(self, beat, semitones, range_=2.0):
        v = int(8192 + 8191 * max(-1.0, min(1.0, semitones / range_)))
        self._at(beat * TICKS, 1, bytes([0xE0 | self.channel, v & 0x7F, v >> 7]))

    def note(self, beat, length, pitch, velocity=90):
        if pitch < 0 or pitch > 127:
            return
        on = beat * TICKS
        off = (beat + length) * TICKS - 1
        self._at(on, 2, bytes([0x90 | self.channel, pitch, max(1, min(127, int(velocity)))]))
        self._at(off, 0, bytes([0x80 | self.channel, pitch, 0]))

    def chord(self, beat, length, pitches, velocity=80):
        for p in pitches:
            self.note(beat, length, p, velocity)

    def swell(self, beat, length, start, end, steps=16, controller=11):
        for k in range(steps + 1):
            self.cc(beat + length * k / steps, controller, start + (end - start) * k / steps)

    def encode(self):
        data = bytearray()
        if self.name:
            name = self.name.encode("ascii", "replace")
            data += _varlen(0) + bytes([0xFF, 0x03]) + _varlen(len(name)) + name
        last = 0
        for tick, _, ev in sorted(self.events, key=lambda e: (e[0], e[1])):
            data += _varlen(tick - last) + ev
            last = tick
        data += _varlen(0) + bytes([0xFF, 0x2F, 0x00])
        return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def write_midi(path, tempo_bpm, tracks):
    tempo = int(60_000_000 / tempo_bpm)
    meta = bytearray()
    meta += _varlen(0) + bytes([0xFF, 0x51, 0x03]) + tempo.to_bytes(3, "big")
    meta += _varlen(0) + bytes([0xFF, 0x2F, 0x00])
    chunks = [b"MTrk" + struct.pack(">I", len(meta)) + bytes(meta)] + [t.encode() for t in tracks]
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS))
        for c in chunks:
            f.write(c)


def render(midi_path, wav_path, gain=0.5, reverb=True, chorus=False):
    """MIDI -> 44.1 kHz stereo 16-bit WAV through fluidsynth."""
    args = ["fluidsynth", "-ni", "-q", "-g", str(gain), "-r", "44100", "-F", str(wav_path),
            "-o", "synth.reverb.active=" + ("1" if reverb else "0"),
            "-o", "synth.chorus.active=" + ("1" if chorus else "0"),
            SOUNDFONT, str(midi_path)]
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def read_wav(path):
    """Returns (channels, list of float samples, interleaved)."""
    with wave.open(str(path), "rb") as w:
        ch = w.getnchannels()
        raw = w.readframes(w.getnframes())
        width = w.getsampwidth()
    if width != 2:
        raise ValueError("expected 16-bit audio from fluidsynth")
    count = len(raw) // 2
    values = struct.unpack("<%dh" % count, raw)
    return ch, [v / 32768.0 for v in values]


def render_tracks(tempo, tracks, gain=0.5, reverb=True, chorus=False):
    """Renders tracks and returns (channels, samples)."""
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, "x.mid")
        out = os.path.join(tmp, "x.wav")
        write_midi(mid, tempo, tracks)
        render(mid, out, gain, reverb, chorus)
        return read_wav(out)


def to_mono(channels, samples):
    if channels == 1:
        return samples
    return [(samples[i] + samples[i + 1]) * 0.5 for i in range(0, len(samples) - 1, 2)]
