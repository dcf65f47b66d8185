#!/usr/bin/env python3
"""Masters the built sound set for a phone speaker, in place.

Run after make_sounds.py and make_music.py (both leave the files at their
synthesis levels):

    /usr/bin/python3 tools/audio/master.py [--only Name,Name]

Needs Debian's python3-numpy, python3-scipy, sox (with libsox-fmt-all for
Ogg) and vorbis-tools. What it does to every file:

- removes any DC offset (and, for one-shot effects, the rumble under 60 Hz
  that a phone speaker cannot play anyway);
- gives effects with too little energy above 300 Hz a body there: the low
  part is saturated into harmonics, high-passed and mixed back until at
  least TARGET_HIGH_SHARE of the energy sits above 300 Hz;
- sets the loudness so that each effect, at the volume AudioEngine plays it
  at, lands on EFFECTS_TARGET, and each music track, at its music volume, on
  MUSIC_TARGET (ThePrisons is played at 0.19, so its file is louder); peaks
  over the ceiling are held by a look-ahead limiter;
- starts one-shots from silence (a 1 ms fade) and turns loops so they start
  at a zero crossing; loops are only ever scaled sample by sample or limited
  with a wrapped gain curve, so their seam stays as clean as it was built.

tests/audio/mastering_test.cpp measures the shipped files and fails when one
leaves the limits; the volumes below mirror AudioEngine's clip table, and
that test reads the real table.
"""

import argparse
import glob
import os
import subprocess
import sys
import tempfile
import wave
import zlib

import numpy as np
from scipy.ndimage import minimum_filter1d, uniform_filter1d
from scipy.signal import lfilter

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness as L  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

EFFECTS_TARGET = -19.0     # LUFS as played
MUSIC_TARGET = -26.0       # LUFS as played: a bed well under the effects
TIKTOK_TARGET = -21.0      # LUFS as played on the loop voice: over any track, in a band of its own
TARGET_HIGH_SHARE = 0.30   # the test asks for 0.25; some margin for the encoder
CEILING = 0.88
LEAD_IN = 0.004            # s of silence before a one-shot, so the encoder's pre-echo starts at zero

# Volume each effect is played at (AudioEngine's clip table); others play at 1.
VOLUMES = {
    "Button": 0.5, "FogReveal": 0.35, "StartGame": 0.7, "EndGame": 0.7, "BossDeath": 0.8,
    "WeaponPurchase": 0.3, "PotionPickup": 0.7, "SpellCast": 0.35, "ShieldBreak": 0.3,
    "TriviaGame": 0.8, "BookFound": 0.3, "StairFound": 0.5, "Rat": 0.7, "fly": 0.7,
    "HauntedDoll": 0.7, "Ghost": 0.4, "Spider": 0.7, "Bat": 0.8, "Wolf": 0.8, "DragonCub": 0.9,
    "Phoenix": 0.8, "Crow": 0.7, "PrisonBot": 0.9,
}
MUSIC_VOLUMES = {"ThePrisons": 0.19}
# The sword's blow is heard when the sword reaches the portrait on screen
# (0.1 s after the tap, EnemyPopupUI's sword step): the swing before it is cut
# so the impact lands there.
IMPACT_AT = {"PlayerAttack1": 0.1, "PlayerAttack2": 0.1, "PlayerAttack3": 0.1}
MUSIC_VOLUME = 0.5
LOOP_VOLUME = 0.4


def encode(x, rate, path, quality):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "m.wav")
        pcm = np.clip(np.round(x * 32767.0), -32767, 32767).astype("<i2")
        with wave.open(wav, "wb") as w:
            w.setnchannels(x.shape[1])
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(pcm.tobytes())
        # A fixed stream serial (oggenc picks a random one) keeps rebuilds byte-identical.
        serial = zlib.crc32(os.path.basename(path).encode()) & 0x7FFFFFFF
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial), "-o", path, wav], check=True)


def highpass(x, rate, fc, order2_stages=1):
    b, a = L.highpass_coeffs(rate, fc, 0.7071)
    for _ in range(order2_stages):
        x = lfilter(b, a, x, axis=0)
    return x


def lowpass(x, rate, fc):
    b, a = L.lowpass_coeffs(rate, fc)
    return lfilter(b, a, x, axis=0)


def add_body(x, rate):
    """Harmonics of the low part, so the sound reads through a 300 Hz high-pass."""
    if L.high_share(x, rate) >= TARGET_HIGH_SHARE:
        return x
    low = lowpass(lowpass(x, rate, 300.0), rate, 300.0)
    peak = max(1e-9, float(np.max(np.abs(low))))
    # Soft saturation plus a rectified part: odd and even harmonics, which the
    # ear hears as the missing fundamental.
    sat = np.tanh(4.0 * low / peak) * peak + 0.5 * (np.abs(low) - np.mean(np.abs(low), axis=0))
    harm = highpass(sat, rate, 300.0, 2)
    hp = max(1e-9, float(np.sqrt(np.mean(harm * harm))))
    xr = float(np.sqrt(np.mean(x * x)))
    k = 0.1
    y = x
    while k < 8.0:
        y = x + harm * (k * xr / hp)
        if L.high_share(y, rate) >= TARGET_HIGH_SHARE:
            break
        k *= 1.25
    return y


def limit(x, rate, ceiling, wrap):
    """Look-ahead peak limiter; with wrap the gain curve is computed round the loop."""
    level = np.max(np.abs(x), axis=1)
    need = np.minimum(1.0, ceiling / np.maximum(level, 1e-9))
    if np.all(need >= 1.0):
        return x
    w = max(3, int(0.004 * rate))
    mode = "wrap" if wrap else "nearest"
    gain = minimum_filter1d(need, size=2 * w + 1, mode=mode)
    gain = uniform_filter1d(gain, size=w, mode=mode)
    gain = np.minimum(gain, need)  # belt and braces at the window edges
    return x * gain[:, None]


def fit_loudness(x, rate, target, volume, wrap):
    """Scales (and limits) x until its loudness at `volume` is within 0.3 LU of target."""
    y = x
    for _ in range(8):
        now = L.loudness(y, rate, volume)
        if abs(now - target) <= 0.3:
            break
        y = limit(y * 10 ** ((target - now) / 20.0), rate, CEILING, wrap)
    return y


def start_from_silence(x, rate, lead_in=0.0):
    if lead_in > 0:
        x = np.concatenate([np.zeros((int(lead_in * rate), x.shape[1])), x])
    f = max(2, int(0.001 * rate))
    ramp = 0.5 - 0.5 * np.cos(np.linspace(0.0, np.pi, f))
    x = x.copy()
    x[:f] *= ramp[:, None]
    tail = max(2, int(0.005 * rate))
    x[-tail:] *= (0.5 + 0.5 * np.cos(np.linspace(0.0, np.pi, tail)))[:, None]
    return x


def turn_to_zero_crossing(x, rate):
    """A loop is circular: starting it elsewhere keeps its seam."""
    window = min(len(x), int(0.25 * rate))
    at = int(np.argmin(np.max(np.abs(x[:window]), axis=1)))
    return np.concatenate([x[at:], x[:at]])


def move_impact(x, rate, at):
    """Cuts the start so the loudest moment falls `at` seconds in (after the lead-in)."""
    level = np.max(np.abs(x), axis=1)
    peak = int(np.argmax(level))
    cut = peak - int((at - LEAD_IN) * rate)
    if cut <= 0:
        return x
    x = x[cut:].copy()
    f = int(0.02 * rate)
    x[:f] *= np.linspace(0.0, 1.0, f)[:, None]
    return x


def master_effect(path, name):
    x, rate = L.decode(path)
    if name in IMPACT_AT:
        x = move_impact(x, rate, IMPACT_AT[name])
    x = x - np.mean(x, axis=0)
    x = highpass(x, rate, 60.0)
    x = add_body(x, rate)
    x = start_from_silence(x - np.mean(x, axis=0), rate)
    x = fit_loudness(x, rate, EFFECTS_TARGET, VOLUMES.get(name, 1.0), wrap=False)
    encode(start_from_silence(x, rate, LEAD_IN), rate, path, 4)
    hold_peak(path, 4)


def hold_peak(path, quality):
    """The encoder can overshoot a limited peak; pull the file back under it."""
    for _ in range(4):
        x, rate = L.decode(path)
        peak = float(np.max(np.abs(x)))
        if peak <= 0.95:
            return
        encode(x * (0.88 / peak), rate, path, quality)


def master_loop(path, target, volume, quality):
    x, rate = L.decode(path)
    x = x - np.mean(x, axis=0)
    if target is not None:
        x = fit_loudness(x, rate, target, volume, wrap=True)
    x = x - np.mean(x, axis=0)
    encode(turn_to_zero_crossing(x, rate), rate, path, quality)
    hold_peak(path, quality)


def master_layer(path):
    """Random-music layers keep their own balance; only DC and the start are mended."""
    x, rate = L.decode(path)
    x = x - np.mean(x, axis=0)
    encode(start_from_silence(x, rate, LEAD_IN), rate, path, 3)
    hold_peak(path, 3)


def jobs():
    for path in sorted(glob.glob(os.path.join(ASSETS, "sounds", "*.ogg"))):
        name = os.path.basename(path)[:-4]
        if name == "TikTok":
            yield name, lambda p=path: master_loop(p, TIKTOK_TARGET, LOOP_VOLUME, 4)
        else:
            yield name, lambda p=path, n=name: master_effect(p, n)
    for path in sorted(glob.glob(os.path.join(ASSETS, "music", "*.ogg"))):
        name = os.path.basename(path)[:-4]
        yield name, lambda p=path, n=name: master_loop(p, MUSIC_TARGET, MUSIC_VOLUMES.get(n, MUSIC_VOLUME), 3)
    for path in sorted(glob.glob(os.path.join(ASSETS, "music", "layers", "*.ogg"))):
        name = "layers/" + os.path.basename(path)[:-4]
        if name == "layers/bed":
            yield name, lambda p=path: master_loop(p, None, 1.0, 3)
        else:
            yield name, lambda p=path: master_layer(p)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", default="")
    args = parser.parse_args()
    wanted = set(filter(None, args.only.split(",")))
    for name, job in jobs():
        if wanted and name not in wanted:
            continue
        job()
        print("mastered", name, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
