#!/usr/bin/env python3
"""Builds the game's music into assets/music/ (six looping tracks) and
assets/music/layers/ (the pools of short layers for beat-timed random music).

Each piece is composed here as MIDI (chord progressions, bass, ostinati and
seeded melodies), rendered with fluidsynth and the FluidR3 General MIDI sound
font, then made to loop without a seam: the piece is rendered with room for
its release and reverb, and that tail is folded back onto the start, which is
exactly what the previous pass of the loop would have left sounding there.

    python3 tools/audio/make_music.py [--only name,name] [--jobs N]
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile
import zlib
import wave
from multiprocessing import Pool

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import midi  # noqa: E402
from midi import DRUMS, Track  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
MUSIC = os.path.join(ROOT, "assets", "music")
LAYERS = os.path.join(MUSIC, "layers")
SR = 44100

# General MIDI programs (0-based) used below.
P = dict(harpsichord=6, celesta=8, glock=9, musicbox=10, vibes=11, marimba=12, tubular=14,
         organ=19, nylon=24, cello=42, contrabass=43, tremolo=44, pizz=45, harp=46, timpani=47,
         strings=48, slowstrings=49, choir=52, oohs=53, trumpet=56, trombone=57, tuba=58,
         horn=60, brass=61, flute=73, panflute=75, whistle=78, warmpad=89, polysynth=90,
         choirpad=91, bowed=92, halo=94, sweep=95, crystal=98, atmosphere=99, goblins=101,
         echoes=102, kalimba=108, taiko=116, reverse_cymbal=119)

# Percussion keys on the drum channel.
KICK, SNARE, TOM_LO, TOM_HI, CRASH, RIDE, TAMB, SHAKER = 36, 38, 41, 47, 49, 51, 54, 82

CHORDS = {"m": (0, 3, 7), "M": (0, 4, 7), "dim": (0, 3, 6), "sus": (0, 5, 7), "m7": (0, 3, 7, 10),
          "aug": (0, 4, 8)}


def chord_notes(root, kind, octave_base):
    return [octave_base + root + i for i in CHORDS[kind]]


def melody(rng, track, start, bars, beats_per_bar, progression, scale, base, density=0.5,
           lengths=(1, 1, 2, 0.5), velocity=(70, 95), rest=0.25):
    """A seeded line: chord tones on strong beats, scale steps between."""
    beat = start
    end = start + bars * beats_per_bar
    last = base + scale[0]
    while beat < end - 0.01:
        bar = int((beat - start) // beats_per_bar)
        root, kind = progression[bar % len(progression)]
        length = rng.choice(lengths)
        length = min(length, end - beat)
        if rng.random() < rest:
            beat += length
            continue
        strong = abs((beat - start) % beats_per_bar) < 0.01
        if strong or rng.random() < density:
            options = [base + root + i + o for i in CHORDS[kind] for o in (-12, 0, 12)]
        else:
            options = [base + s + o for s in scale for o in (-12, 0, 12)]
        options = [p for p in options if abs(p - last) <= 7] or options
        pitch = min(options, key=lambda p: abs(p - last) + rng.random() * 6)
        track.note(beat, length * 0.95, pitch, rng.randint(*velocity))
        last = pitch
        beat += length


def render_loop(tempo, tracks, loop_beats, tail_seconds=6.0, gain=0.5):
    """Renders and folds the tail into the start; returns interleaved stereo."""
    channels, samples = midi.render_tracks(tempo, tracks, gain)
    if channels != 2:
        raise ValueError("fluidsynth renders stereo")
    frames = int(round(loop_beats * 60.0 / tempo * SR))
    body = samples[: frames * 2]
    if len(body) < frames * 2:
        body += [0.0] * (frames * 2 - len(body))
    tail = samples[frames * 2: (frames + int(tail_seconds * SR)) * 2]
    for i, v in enumerate(tail):
        body[i % (frames * 2)] += v
    return body


def render_once(tempo, tracks, beats, gain=0.5, fade_s=0.05):
    """A layer that plays once: its length is exactly `beats`, softly ended."""
    channels, samples = midi.render_tracks(tempo, tracks, gain)
    frames = int(round(beats * 60.0 / tempo * SR))
    body = samples[: frames * 2] + [0.0] * max(0, frames * 2 - len(samples))
    f = int(fade_s * SR)
    for i in range(f):
        g = i / f
        body[(frames - 1 - i) * 2] *= g
        body[(frames - 1 - i) * 2 + 1] *= g
    return body


def normalize(samples, peak):
    m = max((abs(x) for x in samples), default=0.0)
    return samples if m < 1e-9 else [x * peak / m for x in samples]


def save(samples, path, quality=3):
    import struct
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "m.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(SR)
            w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, x)) * 32767)) for x in samples))
        # A fixed stream serial (oggenc picks a random one) keeps rebuilds byte-identical.
        serial = zlib.crc32(os.path.basename(path).encode()) & 0x7FFFFFFF
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial), "-o", path, wav], check=True)


# --- the six tracks --------------------------------------------------------

def main_menu(rng):
    """Title: a slow, grave D minor march; strings, choir, horn, timpani."""
    tempo, bpb = 76, 4
    prog = [(2, "m"), (10, "M"), (5, "M"), (0, "M"), (2, "m"), (7, "m"), (9, "M"), (9, "M")]
    bars = 24
    strings = Track(0, P["strings"], 95, 54, 70)
    choir = Track(1, P["choir"], 70, 74, 90)
    horn = Track(2, P["horn"], 100, 60, 70)
    timp = Track(3, P["timpani"], 105, 64, 60)
    bass = Track(4, P["contrabass"], 100, 64, 50)
    harp = Track(5, P["harp"], 80, 80, 70)
    for bar in range(bars):
        root, kind = prog[bar % len(prog)]
        b = bar * bpb
        strings.chord(b, bpb, chord_notes(root, kind, 50), 72)
        if bar >= 8:
            choir.chord(b, bpb, chord_notes(root, kind, 62), 62)
        bass.note(b, 2, 26 + root if root < 8 else 14 + root, 90)
        bass.note(b + 2, 2, 26 + root if root < 8 else 14 + root, 80)
        timp.note(b, 0.5, 38 if root in (2, 10, 0) else 45, 100 if bar % 2 == 0 else 80)
        if bar % 4 == 3:
            for k in range(4):
                timp.note(b + 3 + k * 0.25, 0.25, 38, 60 + k * 10)
        if 4 <= bar < 20:
            for k, idx in enumerate((0, 1, 2, 1, 0, 1, 2, 1)):
                notes = chord_notes(root, kind, 62)
                harp.note(b + k * 0.5, 0.5, notes[idx % len(notes)], 60)
    melody(rng, horn, 8 * bpb, 12, bpb, prog, (2, 4, 5, 7, 9, 10, 12, 14), 60, 0.6, (1, 2, 2, 3), (75, 100), 0.2)
    return tempo, [strings, choir, horn, timp, bass, harp], bars * bpb


def haunted_house(rng):
    """A crooked E minor waltz: music box, celesta, slow strings, pizzicato."""
    tempo, bpb = 104, 3
    prog = [(4, "m"), (4, "m"), (0, "M"), (11, "M"), (9, "m"), (4, "m"), (6, "dim"), (11, "M")]
    bars = 32
    box = Track(0, P["musicbox"], 100, 70, 80)
    cel = Track(1, P["celesta"], 75, 50, 90)
    strings = Track(2, P["slowstrings"], 85, 64, 90)
    pizz = Track(3, P["pizz"], 95, 60, 50)
    harpsi = Track(4, P["harpsichord"], 60, 40, 60)
    for bar in range(bars):
        root, kind = prog[bar % len(prog)]
        b = bar * bpb
        pizz.note(b, 1, 40 + root if root < 7 else 28 + root, 90)
        for k in (1, 2):
            pizz.chord(b + k, 0.5, chord_notes(root, kind, 52), 55)
        strings.chord(b, bpb, chord_notes(root, kind, 55), 55 if bar < 16 else 68)
        if bar >= 16 and bar % 2 == 0:
            for k in range(6):
                notes = chord_notes(root, kind, 76)
                harpsi.note(b + k * 0.5, 0.45, notes[k % 3], 50)
    melody(rng, box, 0, 16, bpb, prog, (4, 6, 7, 9, 11, 12, 15, 16), 72, 0.5, (0.5, 1, 1, 1.5), (70, 95), 0.15)
    melody(rng, box, 16 * bpb, 16, bpb, prog, (4, 6, 7, 9, 10, 11, 15, 16), 72, 0.5, (0.5, 1, 1, 2), (70, 95), 0.2)
    # Out-of-key celesta drops, the house's unease.
    for _ in range(14):
        cel.note(rng.randrange(0, bars * bpb * 2) / 2, 1.5, rng.choice((87, 89, 94, 96, 99)), rng.randint(35, 60))
    return tempo, [box, cel, strings, pizz, harpsi], bars * bpb


def caves(rng):
    """Dripping A minor stillness: warm pads, cello, kalimba drops, pan flute."""
    tempo, bpb = 68, 4
    prog = [(9, "m"), (5, "M"), (7, "M"), (9, "m"), (2, "m"), (5, "M"), (4, "m"), (4, "M")]
    bars = 20
    pad = Track(0, P["warmpad"], 85, 64, 110)
    cello = Track(1, P["cello"], 90, 50, 90)
    drops = Track(2, P["kalimba"], 85, 80, 120)
    flute = Track(3, P["panflute"], 80, 70, 110)
    bass = Track(4, P["contrabass"], 90, 64, 70)
    for bar in range(bars):
        root, kind = prog[bar % len(prog)]
        b = bar * bpb
        pad.chord(b, bpb, chord_notes(root, kind, 57 if root < 6 else 45), 60)
        bass.note(b, bpb, 33 + root if root < 6 else 21 + root, 75)
        cello.note(b, bpb * 0.98, 45 + root if root < 6 else 33 + root + 12, 68)
        for _ in range(3):
            t = b + rng.randrange(0, 8) / 2
            drops.note(t, 0.5, rng.choice(chord_notes(root, kind, 81)), rng.randint(45, 80))
    melody(rng, flute, 4 * bpb, 4, bpb, prog, (9, 11, 12, 14, 16, 17, 19, 21), 60, 0.7, (2, 3, 4), (55, 80), 0.35)
    melody(rng, flute, 12 * bpb, 6, bpb, prog, (9, 11, 12, 14, 16, 17, 19, 21), 60, 0.7, (1, 2, 3, 4), (55, 80), 0.3)
    return tempo, [pad, cello, drops, flute, bass], bars * bpb


def volcano(rng):
    """Driving C minor (phrygian colour): taiko, timpani, low brass, tremolo strings, choir."""
    tempo, bpb = 112, 4
    prog = [(0, "m"), (1, "M"), (0, "m"), (10, "M"), (8, "M"), (1, "M"), (7, "M"), (7, "M")]
    bars = 32
    taiko = Track(DRUMS, 0, 110, 64, 40)
    drums = Track(5, P["taiko"], 110, 64, 50)
    timp = Track(0, P["timpani"], 100, 60, 50)
    brass = Track(1, P["brass"], 95, 70, 60)
    tuba = Track(2, P["tuba"], 100, 64, 40)
    trem = Track(3, P["tremolo"], 85, 50, 70)
    choir = Track(4, P["choir"], 80, 64, 80)
    for bar in range(bars):
        root, kind = prog[bar % len(prog)]
        b = bar * bpb
        low = 36 + root if root < 6 else 24 + root
        for k in range(8):
            tuba.note(b + k * 0.5, 0.4, low if k % 4 != 3 else low + 7, 85 if k % 2 == 0 else 65)
        for k, v in ((0, 120), (1.5, 90), (2, 110), (3, 80), (3.5, 95)):
            drums.note(b + k, 0.5, 48 if k in (0, 2) else 55, v)
        taiko.note(b, 0.5, KICK, 110)
        taiko.note(b + 2, 0.5, KICK, 100)
        taiko.note(b + 1, 0.25, TOM_LO, 80)
        taiko.note(b + 3, 0.25, TOM_HI, 85)
        if bar % 8 == 0:
            taiko.note(b, 1, CRASH, 80)
        trem.chord(b, bpb, chord_notes(root, kind, 48), 72)
        if bar >= 8:
            brass.chord(b, 1.5, chord_notes(root, kind, 55), 90)
            brass.chord(b + 2, 1.5, chord_notes(root, kind, 55), 80)
        if bar >= 16:
            choir.chord(b, bpb, chord_notes(root, kind, 60), 70)
        timp.note(b, 0.5, 36 + root if root < 6 else 24 + root + 12, 95)
    melody(rng, brass, 16 * bpb, 16, bpb, prog, (0, 1, 3, 5, 7, 8, 10, 12), 67, 0.6, (0.5, 1, 1, 2), (85, 110), 0.2)
    return tempo, [taiko, drums, timp, brass, tuba, trem, choir], bars * bpb


def prisons(rng):
    """Slow F# minor dread: tolling bells, contrabass, cello, voices, chains on the drums."""
    tempo, bpb = 64, 4
    prog = [(6, "m"), (6, "m"), (2, "M"), (1, "M"), (6, "m"), (11, "m"), (7, "M"), (1, "M")]
    bars = 16
    bells = Track(0, P["tubular"], 85, 64, 100)
    bass = Track(1, P["contrabass"], 100, 60, 70)
    cello = Track(2, P["cello"], 90, 50, 80)
    voices = Track(3, P["oohs"], 75, 74, 100)
    kit = Track(DRUMS, 0, 90, 64, 60)
    organ = Track(4, P["organ"], 50, 64, 100)
    for bar in range(bars):
        root, kind = prog[bar % len(prog)]
        b = bar * bpb
        lo = 30 + root if root < 6 else 18 + root
        bass.note(b, 3.9, lo, 90)
        cello.chord(b, bpb, [lo + 12, lo + 12 + CHORDS[kind][1]], 70)
        if bar % 2 == 0:
            bells.note(b, 4, 54 + root if root < 6 else 42 + root, 85)
        voices.chord(b, bpb, chord_notes(root, kind, 54 if root < 6 else 42), 55 if bar < 8 else 70)
        organ.chord(b, bpb, chord_notes(root, kind, 42), 45)
        kit.note(b, 1, KICK, 100)
        kit.note(b + 2.5, 0.5, TOM_LO, 60)
        # Chains: a tambourine rattle and a shaker dragged across the beat.
        for k in range(6):
            kit.note(b + 3 + k / 6, 0.16, TAMB if k % 2 == 0 else SHAKER, 30 + k * 6)
    melody(rng, cello, 8 * bpb, 8, bpb, prog, (6, 8, 9, 11, 13, 14, 17, 18), 54, 0.7, (1, 2, 3), (70, 90), 0.3)
    return tempo, [bells, bass, cello, voices, kit, organ], bars * bpb


def abyss(rng):
    """Unmoored: sweeping pads, halo choir, crystal glints over a B drone, whole-tone drifts."""
    tempo, bpb = 60, 4
    clusters = [(11, (0, 1, 6)), (11, (0, 3, 6)), (9, (0, 2, 6)), (7, (0, 4, 8)),
                (11, (0, 1, 6)), (1, (0, 3, 6)), (8, (0, 4, 8)), (6, (0, 1, 5))]
    bars = 16
    sweep = Track(0, P["sweep"], 95, 40, 110)
    halo = Track(1, P["halo"], 85, 88, 110)
    crystal = Track(2, P["crystal"], 70, 64, 120)
    drone = Track(3, P["contrabass"], 90, 64, 80)
    gob = Track(4, P["goblins"], 55, 64, 120)
    choir = Track(5, P["choir"], 70, 64, 110)
    for bar in range(bars):
        root, shape = clusters[bar % len(clusters)]
        b = bar * bpb
        drone.note(b, bpb, 23, 85)
        sweep.chord(b, bpb, [47 + root + i for i in shape], 70)
        halo.chord(b, bpb, [59 + root + i for i in shape], 55)
        if bar >= 4:
            choir.chord(b, bpb, [62 + root + shape[-1], 50 + root], 50 + (bar % 4) * 5)
        sweep.swell(b, bpb, 60, 110, 8)
        for _ in range(2):
            crystal.note(b + rng.randrange(0, 8) / 2, 2, 79 + rng.choice((0, 2, 4, 6, 8, 10)) + root % 2, rng.randint(40, 70))
        if bar % 4 == 2:
            gob.note(b, bpb, 47 + root, 50)
    return tempo, [sweep, halo, crystal, drone, gob, choir], bars * bpb


TRACKS = {
    "MainMenu": main_menu,
    "TheHauntedHouse": haunted_house,
    "TheCaves": caves,
    "TheVolcano": volcano,
    "ThePrisons": prisons,
    "TheAbyss": abyss,
}


# --- layers for the beat-timed random music (95 bpm, 4/4, two-bar cells) ------

LAYER_TEMPO = 95
DMIN = (2, 4, 5, 7, 9, 10, 12, 14)


def layer_bed(rng):
    """Eight bars of D pedal: pad, low strings and a soft pulse; loops."""
    bars = 8
    pad = Track(0, P["warmpad"], 90, 64, 100)
    low = Track(1, P["strings"], 80, 54, 90)
    bass = Track(2, P["contrabass"], 90, 64, 60)
    prog = [(2, "m"), (2, "m"), (10, "M"), (2, "m"), (2, "m"), (7, "m"), (10, "M"), (9, "sus")]
    for bar in range(bars):
        root, kind = prog[bar]
        b = bar * 4
        pad.chord(b, 4, chord_notes(root, kind, 50 if root < 8 else 38), 62)
        low.note(b, 4, 38, 60)
        bass.note(b, 1.5, 26, 80)
        bass.note(b + 2, 1.5, 26, 70)
    return [pad, low, bass], bars * 4, True


def layer_melody(program, seed_shift):
    def build(rng):
        for _ in range(seed_shift):
            rng.random()
        t = Track(0, program, 100, 64, 90)
        melody(rng, t, 0, 2, 4, [(2, "m"), (10, "M")], DMIN, 62, 0.6, (0.5, 1, 1, 2), (70, 95), 0.2)
        return [t], 8, False
    return build


def layer_perc(pattern):
    def build(rng):
        kit = Track(DRUMS, 0, 100, 64, 40)
        for bar in range(2):
            for beat, key, vel in pattern:
                kit.note(bar * 4 + beat, 0.25, key, vel + rng.randint(-8, 8))
        return [kit], 8, False
    return build


def layer_fx(kind):
    def build(rng):
        if kind == "bells":
            t = Track(0, P["tubular"], 80, 64, 110)
            t.note(0, 6, 62, 80)
            t.note(4, 4, 57, 60)
        elif kind == "crystal":
            t = Track(0, P["crystal"], 80, 64, 120)
            for k in range(6):
                t.note(k * 1.25, 1.5, rng.choice((74, 77, 81, 86)), rng.randint(45, 75))
        else:
            t = Track(0, P["reverse_cymbal"], 80, 64, 80)
            t.note(4, 4, 60, 90)
        return [t], 8, False
    return build


LAYER_SETS = {
    "bed": layer_bed,
    "melody_1": layer_melody(P["flute"], 0),
    "melody_2": layer_melody(P["harp"], 3),
    "melody_3": layer_melody(P["celesta"], 7),
    "melody_4": layer_melody(P["cello"], 11),
    "perc_1": layer_perc([(0, KICK, 90), (2, KICK, 80), (1, TOM_LO, 60), (3, TOM_HI, 60)]),
    "perc_2": layer_perc([(0, TOM_LO, 85), (1.5, TOM_LO, 65), (2, TOM_HI, 75), (3.5, TAMB, 50)]),
    "perc_3": layer_perc([(k * 0.5, SHAKER, 55 if k % 2 else 70) for k in range(8)]),
    "fx_1": layer_fx("bells"),
    "fx_2": layer_fx("crystal"),
    "fx_3": layer_fx("sweep"),
}


def build(job):
    kind, name = job
    rng = random.Random("grimhollow-music-" + name)
    if kind == "track":
        tempo, tracks, beats = TRACKS[name](rng)
        samples = normalize(render_loop(tempo, tracks, beats), 0.89)
        save(samples, os.path.join(MUSIC, name + ".ogg"))
    else:
        tracks, beats, loops = LAYER_SETS[name](rng)
        if loops:
            samples = render_loop(LAYER_TEMPO, tracks, beats)
        else:
            samples = render_once(LAYER_TEMPO, tracks, beats)
        save(normalize(samples, 0.8), os.path.join(LAYERS, name + ".ogg"))
    return name


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--only", default="")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()
    jobs = [("track", t) for t in TRACKS] + [("layer", l) for l in LAYER_SETS]
    if args.only:
        wanted = set(args.only.split(","))
        jobs = [j for j in jobs if j[1] in wanted]
    os.makedirs(LAYERS, exist_ok=True)
    with Pool(args.jobs) as pool:
        for name in pool.imap_unordered(build, jobs):
            print("built", name, flush=True)


if __name__ == "__main__":
    main()
