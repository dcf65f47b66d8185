"""Loudness and spectrum measures shared by the mastering step (master.py).

The same measures are implemented in C++ in tests/audio/mastering_test.cpp,
which is what keeps the shipped files inside the limits; keep the two alike.

- loudness(): ITU-R BS.1770 integrated loudness (K-weighting, 400 ms blocks
  with 75 % overlap, absolute gate -70 LUFS, relative gate -10 LU) over the
  sound's active part (leading and trailing near-silence trimmed). A sound
  shorter than one block is measured as one block over its whole active part.
- high_share(): the share of the energy a 300 Hz second-order high-pass lets
  through, i.e. what a small phone speaker still plays.
"""

import math
import subprocess

import numpy as np
from scipy.signal import lfilter

ACTIVE_THRESHOLD = 0.001  # -60 dBFS: quieter edges are not part of the sound


def decode(path):
    """(samples as frames x channels float32, sample rate)."""
    channels = int(subprocess.run(["soxi", "-c", path], check=True, capture_output=True, text=True).stdout)
    rate = int(subprocess.run(["soxi", "-r", path], check=True, capture_output=True, text=True).stdout)
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "floating-point", "-b", "32", "-"],
                         check=True, capture_output=True).stdout
    data = np.frombuffer(raw, dtype="<f4").astype(np.float64)
    return data.reshape(-1, channels), rate


def _shelf(rate):
    g, q, fc = 3.99984385397, 0.7071752369554193, 1681.9744509555319
    a = 10 ** (g / 40)
    w0 = 2 * math.pi * fc / rate
    alpha = math.sin(w0) / (2 * q)
    c = math.cos(w0)
    b = [a * ((a + 1) + (a - 1) * c + 2 * math.sqrt(a) * alpha), -2 * a * ((a - 1) + (a + 1) * c),
         a * ((a + 1) + (a - 1) * c - 2 * math.sqrt(a) * alpha)]
    den = [(a + 1) - (a - 1) * c + 2 * math.sqrt(a) * alpha, 2 * ((a - 1) - (a + 1) * c),
           (a + 1) - (a - 1) * c - 2 * math.sqrt(a) * alpha]
    return b, den


def highpass_coeffs(rate, fc, q):
    w0 = 2 * math.pi * fc / rate
    alpha = math.sin(w0) / (2 * q)
    c = math.cos(w0)
    return [(1 + c) / 2, -(1 + c), (1 + c) / 2], [1 + alpha, -2 * c, 1 - alpha]


def lowpass_coeffs(rate, fc, q=0.7071):
    w0 = 2 * math.pi * fc / rate
    alpha = math.sin(w0) / (2 * q)
    c = math.cos(w0)
    return [(1 - c) / 2, 1 - c, (1 - c) / 2], [1 + alpha, -2 * c, 1 - alpha]


def k_weight(x, rate):
    b, a = _shelf(rate)
    y = lfilter(b, a, x, axis=0)
    b, a = highpass_coeffs(rate, 38.13547087613982, 0.5003270373253953)
    return lfilter(b, a, y, axis=0)


def active(x):
    loud = np.nonzero(np.max(np.abs(x), axis=1) > ACTIVE_THRESHOLD)[0]
    if len(loud) == 0:
        return x[:0]
    return x[loud[0]:loud[-1] + 1]


def loudness(x, rate, volume=1.0):
    """Integrated loudness in LUFS of x played at `volume`."""
    x = active(x) * volume
    if len(x) == 0:
        return -math.inf
    y = k_weight(x, rate)
    block = int(round(0.4 * rate))
    hop = int(round(0.1 * rate))
    if len(y) <= block:
        powers = [float(np.sum(np.mean(y * y, axis=0)))]
    else:
        powers = [float(np.sum(np.mean(y[s:s + block] ** 2, axis=0))) for s in range(0, len(y) - block + 1, hop)]
    powers = np.array(powers)
    lk = -0.691 + 10 * np.log10(np.maximum(powers, 1e-20))
    gated = powers[lk > -70]
    if len(gated) == 0:
        return -math.inf
    relative = -0.691 + 10 * math.log10(np.mean(gated)) - 10
    gated = powers[(lk > -70) & (lk > relative)]
    return -0.691 + 10 * math.log10(np.mean(gated))


def high_share(x, rate):
    x = x - np.mean(x, axis=0)
    b, a = highpass_coeffs(rate, 300.0, 0.7071)
    y = lfilter(b, a, x, axis=0)
    total = float(np.sum(x * x))
    return float(np.sum(y * y)) / total if total > 0 else 0.0


def dc_offset(x):
    return float(np.max(np.abs(np.mean(x, axis=0))))


def start_level(x):
    return float(np.max(np.abs(x[0])))
