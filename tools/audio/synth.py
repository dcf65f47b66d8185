"""Small sound-synthesis toolkit in plain Python (no third-party modules).

Signals are lists of floats at SR samples per second, nominally in [-1, 1].
Everything that draws random numbers takes a seeded random.Random, so a
build produces the same files every time.
"""

import math
import random
import struct
import wave

SR = 44100
TAU = 2.0 * math.pi


def n(seconds):
    return max(0, int(round(seconds * SR)))


def silence(seconds):
    return [0.0] * n(seconds)


def _sweep(start, end, count, curve):
    """Per-sample values moving from start to end (exp or lin)."""
    if end is None or end == start or count <= 1:
        return None
    if curve == "exp" and start > 0 and end > 0:
        ratio = (end / start) ** (1.0 / (count - 1))
        out = [0.0] * count
        v = start
        for i in range(count):
            out[i] = v
            v *= ratio
        return out
    step = (end - start) / (count - 1)
    return [start + step * i for i in range(count)]


def osc(freq, dur, wave_="sine", freq_end=None, curve="exp", vib_rate=0.0, vib_depth=0.0,
        phase=0.0, pulse_width=0.5, freqs=None):
    """Oscillator. freq_end sweeps the pitch; vib_depth is a fraction of freq;
    freqs (a list) overrides the per-sample frequency."""
    count = n(dur) if freqs is None else len(freqs)
    sweep = freqs if freqs is not None else _sweep(freq, freq_end, count, curve)
    out = [0.0] * count
    ph = phase
    inv = 1.0 / SR
    vib_step = TAU * vib_rate * inv
    sin = math.sin
    for i in range(count):
        f = sweep[i] if sweep is not None else freq
        if vib_depth:
            f *= 1.0 + vib_depth * sin(vib_step * i)
        ph += f * inv
        ph -= math.floor(ph)
        if wave_ == "sine":
            v = sin(TAU * ph)
        elif wave_ == "square":
            v = 1.0 if ph < pulse_width else -1.0
        elif wave_ == "saw":
            v = 2.0 * ph - 1.0
        elif wave_ == "tri":
            v = 4.0 * ph - 1.0 if ph < 0.5 else 3.0 - 4.0 * ph
        else:
            raise ValueError(wave_)
        out[i] = v
    return out


def noise(dur, rng):
    r = rng.random
    return [2.0 * r() - 1.0 for _ in range(n(dur))]


def brown(dur, rng, leak=0.02):
    out = []
    v = 0.0
    r = rng.random
    for _ in range(n(dur)):
        v = v * (1.0 - leak) + (2.0 * r() - 1.0) * 0.1
        out.append(v)
    return normalize(out, 0.9)


def crackle(dur, rng, density=60.0, length=0.004):
    """Sparse random clicks (fire, debris, static)."""
    out = [0.0] * n(dur)
    count = int(density * dur)
    for _ in range(count):
        start = rng.randrange(0, max(1, len(out) - n(length) - 1))
        amp = rng.uniform(0.3, 1.0) * (1 if rng.random() < 0.5 else -1)
        ln = max(2, n(length * rng.uniform(0.3, 1.0)))
        for k in range(ln):
            out[start + k] += amp * (1.0 - k / ln) * (2.0 * rng.random() - 1.0)
    return out


# --- filters -----------------------------------------------------------------

def lowpass1(sig, cutoff):
    a = 1.0 - math.exp(-TAU * cutoff / SR)
    out = [0.0] * len(sig)
    y = 0.0
    for i, x in enumerate(sig):
        y += a * (x - y)
        out[i] = y
    return out


def highpass1(sig, cutoff):
    low = lowpass1(sig, cutoff)
    return [x - l for x, l in zip(sig, low)]


def biquad(sig, kind, freq, q=0.707, freq_end=None, curve="exp", block=32, freqs=None):
    """RBJ biquad (lowpass, highpass, bandpass, peak-free). The cutoff may sweep."""
    count = len(sig)
    sweep = freqs if freqs is not None else _sweep(freq, freq_end, count, curve)
    out = [0.0] * count
    x1 = x2 = y1 = y2 = 0.0
    b0 = b1 = b2 = a1 = a2 = 0.0
    for start in range(0, count, block):
        f = sweep[start] if sweep is not None else freq
        f = min(max(f, 10.0), SR * 0.45)
        w = TAU * f / SR
        cw = math.cos(w)
        alpha = math.sin(w) / (2.0 * q)
        if kind == "lowpass":
            b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2
        elif kind == "highpass":
            b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2
        elif kind == "bandpass":
            b0 = alpha; b1 = 0.0; b2 = -alpha
        else:
            raise ValueError(kind)
        a0 = 1 + alpha
        a1 = -2 * cw / a0
        a2 = (1 - alpha) / a0
        b0 /= a0; b1 /= a0; b2 /= a0
        for i in range(start, min(start + block, count)):
            x = sig[i]
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2 = x1; x1 = x; y2 = y1; y1 = y
            out[i] = y
    return out


def formants(sig, bands):
    """Parallel band-passes: bands = [(freq, q, gain), ...] give a vowel colour."""
    out = [0.0] * len(sig)
    for freq, q, g in bands:
        b = biquad(sig, "bandpass", freq, q)
        for i, v in enumerate(b):
            out[i] += g * v
    return out


VOWELS = {
    "a": [(800, 6, 1.0), (1150, 8, 0.5), (2900, 10, 0.25)],
    "o": [(450, 6, 1.0), (800, 8, 0.45), (2830, 10, 0.15)],
    "u": [(325, 6, 1.0), (700, 8, 0.3), (2530, 10, 0.1)],
    "e": [(400, 6, 1.0), (1700, 8, 0.5), (2600, 10, 0.3)],
    "i": [(270, 6, 1.0), (2140, 10, 0.4), (2950, 10, 0.3)],
}


# --- envelopes and shaping ---------------------------------------------------

def env_points(sig, points):
    """Piecewise-linear gain: points = [(seconds, gain), ...] in time order."""
    out = list(sig)
    if not points:
        return out
    pts = [(n(t), g) for t, g in points]
    j = 0
    for i in range(len(out)):
        while j + 1 < len(pts) and i >= pts[j + 1][0]:
            j += 1
        if j + 1 < len(pts):
            (i0, g0), (i1, g1) = pts[j], pts[j + 1]
            g = g0 + (g1 - g0) * ((i - i0) / (i1 - i0) if i1 > i0 else 1.0)
        else:
            g = pts[-1][1]
        if i < pts[0][0]:
            g = pts[0][1]
        out[i] *= g
    return out


def env_exp(sig, decay, attack=0.002):
    """Fast attack then exponential decay; `decay` is the time to fall to 1/e.
    The last few milliseconds fade to zero so a cut-off tail never clicks."""
    out = [0.0] * len(sig)
    na = max(1, n(attack))
    k = math.exp(-1.0 / (decay * SR))
    g = 1.0
    for i, x in enumerate(sig):
        if i < na:
            out[i] = x * (i / na)
        else:
            out[i] = x * g
            g *= k
    tail = min(n(0.008), len(out))
    for i in range(tail):
        out[len(out) - 1 - i] *= i / tail
    return out


def am(sig, rate, depth, phase=0.0):
    step = TAU * rate / SR
    return [x * (1.0 - depth * 0.5 * (1.0 + math.sin(phase + step * i))) for i, x in enumerate(sig)]


def ring(sig, freq):
    step = TAU * freq / SR
    return [x * math.sin(step * i) for i, x in enumerate(sig)]


def distort(sig, drive):
    t = math.tanh
    norm = t(drive)
    return [t(drive * x) / norm for x in sig]


def gain(sig, g):
    return [x * g for x in sig]


def add(a, b, offset=0.0, g=1.0):
    """Adds b (scaled by g) into a copy of a, starting at `offset` seconds."""
    start = n(offset)
    out = list(a)
    end = start + len(b)
    if end > len(out):
        out.extend([0.0] * (end - len(out)))
    for i, v in enumerate(b):
        out[start + i] += g * v
    return out


def mix(*parts):
    """parts = (signal, offset_seconds, gain) tuples."""
    out = []
    for sig, offset, g in parts:
        out = add(out, sig, offset, g)
    return out


def concat(*sigs):
    out = []
    for s in sigs:
        out.extend(s)
    return out


def reverse(sig):
    return list(reversed(sig))


def normalize(sig, peak=0.89):
    m = max((abs(x) for x in sig), default=0.0)
    if m <= 1e-9:
        return list(sig)
    return [x * peak / m for x in sig]


def fade(sig, fade_in=0.002, fade_out=0.01):
    out = list(sig)
    fi, fo = n(fade_in), n(fade_out)
    for i in range(min(fi, len(out))):
        out[i] *= i / fi
    for i in range(min(fo, len(out))):
        out[len(out) - 1 - i] *= i / fo
    return out


def trim_silence(sig, threshold=0.0015, keep_tail=0.02):
    end = len(sig)
    while end > 0 and abs(sig[end - 1]) < threshold:
        end -= 1
    return sig[: min(len(sig), end + n(keep_tail))]


def delay(sig, seconds, feedback=0.35, wet=0.4, repeats=6):
    d = n(seconds)
    out = list(sig) + [0.0] * (d * repeats)
    g = wet
    for r in range(1, repeats + 1):
        off = d * r
        for i, v in enumerate(sig):
            out[off + i] += v * g
        g *= feedback
    return out


def reverb(sig, wet=0.3, room=0.8, damp=0.3, tail=1.2):
    """Mono Schroeder/Freeverb-style reverb: eight damped combs, four all-passes."""
    combs = [1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617]
    allpasses = [556, 441, 341, 225]
    scale = SR / 44100.0
    src = list(sig) + [0.0] * n(tail)
    acc = [0.0] * len(src)
    fb = 0.7 + 0.28 * room
    for length in combs:
        L = int(length * scale)
        buf = [0.0] * L
        idx = 0
        store = 0.0
        for i, x in enumerate(src):
            y = buf[idx]
            store = y * (1.0 - damp) + store * damp
            buf[idx] = x * 0.015 + store * fb
            idx += 1
            if idx == L:
                idx = 0
            acc[i] += y
    for length in allpasses:
        L = int(length * scale)
        buf = [0.0] * L
        idx = 0
        for i, x in enumerate(acc):
            b = buf[idx]
            y = -x + b
            buf[idx] = x + b * 0.5
            idx += 1
            if idx == L:
                idx = 0
            acc[i] = y
    return [d * (1.0 - wet) + w * wet * 3.0 for d, w in zip(src, acc)]


# --- building blocks -------------------------------------------------------

def metal_ping(freq, dur, rng, partials=(1.0, 2.76, 5.4, 8.93), decay=0.25, bright=1.0):
    """Inharmonic struck metal (coins, bells, blades)."""
    out = [0.0] * n(dur)
    for k, p in enumerate(partials):
        f = freq * p * rng.uniform(0.995, 1.005)
        if f > SR * 0.45:
            continue
        amp = bright ** k / (1.0 + k * 0.7)
        part = env_exp(osc(f, dur, phase=rng.random()), decay / (1.0 + 0.5 * k))
        for i, v in enumerate(part):
            out[i] += amp * v
    return out


def thud(freq, dur, rng, drop=0.5, click=0.3):
    """Body impact: a falling low sine with a noisy click."""
    body = env_exp(osc(freq, dur, freq_end=freq * drop), dur * 0.3)
    hit = env_exp(biquad(noise(0.03, rng), "lowpass", 2500), 0.008)
    return mix((body, 0, 1.0), (hit, 0, click))


def whoosh(dur, rng, f0=300, f1=3000, q=1.2, peak_at=0.5):
    s = biquad(noise(dur, rng), "bandpass", f0, q, freq_end=f1)
    return env_points(s, [(0, 0.0), (dur * peak_at, 1.0), (dur, 0.0)])


def growl(base, dur, rng, vowel="a", roughness=35.0, rough_depth=0.7, bend=(1.0, 0.8),
          drive=2.5, jitter=0.03):
    """Creature voice: a jittery saw through vowel formants, amplitude-roughened."""
    count = n(dur)
    freqs = []
    f = base * bend[0]
    target = base * bend[1]
    j = 0.0
    for i in range(count):
        t = i / max(1, count - 1)
        if i % 200 == 0:
            j = rng.uniform(-jitter, jitter)
        freqs.append(base * (bend[0] + (bend[1] - bend[0]) * t) * (1.0 + j))
    src = osc(base, dur, "saw", freqs=freqs)
    sub = osc(base * 0.5, dur, "sine", freqs=[x * 0.5 for x in freqs])
    src = [a + 0.5 * b for a, b in zip(src, sub)]
    voiced = normalize(formants(src, VOWELS[vowel]), 1.0)
    voiced = am(voiced, roughness, rough_depth)
    breath = normalize(biquad(noise(dur, rng), "bandpass", 1200, 0.8), 1.0)
    voiced = [v + 0.06 * b for v, b in zip(voiced, breath)]
    # Saturation gives the throat its edge; the low-pass keeps it a voice, not static.
    return biquad(distort(voiced, drive), "lowpass", 3800, 0.7)


def chirp(f0, f1, dur, wave_="sine", vib_rate=0.0, vib_depth=0.0):
    s = osc(f0, dur, wave_, freq_end=f1, vib_rate=vib_rate, vib_depth=vib_depth)
    return env_points(s, [(0, 0), (dur * 0.1, 1), (dur * 0.7, 0.8), (dur, 0)])


def shimmer(dur, rng, base=1200, count=10, spread=3.0):
    """Scattered high sine sparkles (magic, rewards)."""
    out = [0.0] * n(dur)
    for _ in range(count):
        f = base * (2 ** rng.uniform(0, math.log2(spread)))
        start = rng.uniform(0, dur * 0.7)
        ln = rng.uniform(0.08, 0.3)
        ln = min(ln, dur - start)
        if ln <= 0.01:
            continue
        p = env_exp(osc(f, ln), ln * 0.35)
        out = add(out, p, start, rng.uniform(0.3, 1.0))
    return out[: n(dur)]


# --- output ------------------------------------------------------------------

def write_wav(path, sig, channels=1):
    """16-bit PCM. For stereo, sig holds interleaved samples."""
    with wave.open(str(path), "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(SR)
        frames = bytearray()
        pack = struct.Struct("<h").pack
        for x in sig:
            v = int(max(-1.0, min(1.0, x)) * 32767.0)
            frames += pack(v)
        w.writeframes(bytes(frames))
