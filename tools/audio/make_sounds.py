#!/usr/bin/env python3
"""Builds every sound effect of the game into assets/sounds/<Clip>.ogg.

All sounds are synthesised here from oscillators, noise and filters (synth.py);
the musical stingers are short MIDI phrases rendered with fluidsynth and the
FluidR3 General MIDI sound font (midi.py). Seeds are fixed, so a rebuild gives
the same sounds.

    python3 tools/audio/make_sounds.py [--only Name,Name] [--jobs N]
"""

import argparse
import math
import os
import random
import subprocess
import sys
import tempfile
import zlib
from multiprocessing import Pool

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import midi  # noqa: E402
from synth import (  # noqa: E402
    SR, add, am, biquad, brown, chirp, concat, crackle, delay, distort, env_exp, env_points, fade,
    formants, gain, growl, highpass1, lowpass1, metal_ping, mix, n, noise, normalize, osc, reverb,
    reverse, ring, shimmer, silence, thud, trim_silence, whoosh, write_wav, VOWELS,
)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "sounds")

RECIPES = {}


def sound(name):
    def register(fn):
        RECIPES[name] = fn
        return fn
    return register


def stinger(tempo, build, max_len, gain_=0.6, reverb_=True):
    """Renders a MIDI phrase (build() returns the tracks) to mono, cut to
    max_len seconds with a fade so the reverb tail does not drag on."""
    tracks = build()
    ch, s = midi.render_tracks(tempo, tracks, gain_, reverb_)
    s = trim_silence(midi.to_mono(ch, s), 0.002, 0.05)[: n(max_len)]
    tail = min(n(0.5), len(s))
    for i in range(tail):
        s[len(s) - 1 - i] *= i / tail
    return s


# --- interface -------------------------------------------------------------

@sound("Button")
def button(r):
    click = env_exp(biquad(noise(0.02, r), "bandpass", 3500, 1.5), 0.004)
    body = env_exp(osc(900, 0.07, "tri", freq_end=600), 0.018)
    knock = env_exp(osc(220, 0.06, freq_end=160), 0.015)
    return mix((click, 0, 0.6), (body, 0.002, 0.8), (knock, 0, 0.5))


@sound("PageSwoosh")
def page_swoosh(r):
    air = whoosh(0.38, r, 600, 4500, 0.9, 0.35)
    flutter = am(biquad(noise(0.3, r), "highpass", 2500), 38, 0.8)
    return mix((air, 0, 1.0), (env_points(flutter, [(0, 0), (0.1, 0.5), (0.3, 0)]), 0.03, 0.5))


@sound("FogReveal")
def fog_reveal(r):
    mist = whoosh(0.55, r, 1800, 500, 0.7, 0.25)
    sparkle = shimmer(0.5, r, 2000, 6, 2.0)
    return reverb(mix((mist, 0, 1.0), (sparkle, 0.05, 0.25)), 0.3, 0.6, tail=0.4)


@sound("StartGame")
def start_game(r):
    def build():
        brass = midi.Track(0, 61, 110, reverb=70)      # brass section
        strings = midi.Track(1, 48, 100, reverb=80)    # string ensemble
        timp = midi.Track(2, 47, 120, reverb=60)       # timpani
        for b, p in ((0, [50, 57, 62]), (0.75, [53, 60, 65]), (1.5, [55, 62, 67])):
            brass.chord(b, 0.7, p, 100)
        brass.chord(2.25, 2.5, [50, 57, 62, 66], 115)
        strings.chord(0, 4.8, [38, 50, 62], 90)
        for b in (0, 0.75, 1.5, 2.25):
            timp.note(b, 0.5, 38, 120)
        timp.note(2.25, 0.3, 45, 110)
        return [brass, strings, timp]
    rise = whoosh(1.0, r, 200, 2500, 0.9, 0.95)
    return mix((stinger(100, build, 3.2), 0, 1.0), (rise, 0.0, 0.25))


@sound("EndGame")
def end_game(r):
    def build():
        strings = midi.Track(0, 49, 105, reverb=90)
        choir = midi.Track(1, 52, 95, reverb=100)
        horn = midi.Track(2, 60, 95, reverb=80)
        strings.chord(0, 1.5, [57, 60, 64], 90)
        strings.chord(1.5, 3.0, [53, 56, 60], 85)
        choir.chord(0, 4.5, [45, 52, 57], 80)
        horn.note(0, 1.5, 64, 90)
        horn.note(1.5, 3.0, 60, 85)
        return [strings, choir, horn]
    return stinger(70, build, 4.2)


@sound("BossDeath")
def boss_death(r):
    roar = growl(70, 1.6, r, "a", 28, 0.8, (1.3, 0.45), 3.0)
    roar = env_points(roar, [(0, 0), (0.1, 1), (1.0, 0.7), (1.6, 0)])
    boom = env_exp(lowpass1(brown(2.4, r), 300), 0.7)
    debris = env_exp(crackle(2.0, r, 90, 0.006), 0.6)
    sub = env_exp(osc(45, 2.4, freq_end=28), 0.9)
    return reverb(mix((roar, 0, 0.8), (boom, 0.15, 1.0), (sub, 0.15, 0.8), (debris, 0.2, 0.35)),
                  0.3, 0.85, tail=1.0)


@sound("ShopPurchase")
def shop_purchase(r):
    coins = coin_jingle(r, 5, 0.35)
    bell = env_exp(metal_ping(2093, 0.9, r, (1.0, 2.0, 3.0, 4.2), 0.35), 0.4)
    drawer = thud(160, 0.15, r, 0.6, 0.5)
    return mix((drawer, 0, 0.5), (coins, 0.02, 0.9), (bell, 0.2, 0.6))


@sound("WeaponPurchase")
def weapon_purchase(r):
    scrape = biquad(noise(0.45, r), "bandpass", 3000, 4.0, freq_end=7000)
    scrape = env_points(scrape, [(0, 0), (0.05, 0.6), (0.4, 0.8), (0.45, 0)])
    ring_ = metal_ping(1320, 1.0, r, (1.0, 2.32, 4.25, 6.8), 0.45, 0.9)
    return mix((scrape, 0, 0.8), (ring_, 0.35, 0.9))


def coin_jingle(r, count=3, spread=0.18):
    out = []
    for k in range(count):
        f = r.uniform(2600, 4200)
        ping = metal_ping(f, 0.35, r, (1.0, 1.58, 2.41, 3.3), 0.09, 0.8)
        out = add(out, ping, k * spread / max(1, count - 1) + r.uniform(0, 0.015), r.uniform(0.6, 1.0))
    return out


@sound("CoinPickup")
def coin_pickup(r):
    return coin_jingle(r, 3, 0.12)


@sound("ParcheminPickup")
def parchemin_pickup(r):
    out = []
    for k in range(7):
        burst = env_exp(biquad(noise(0.06, r), "bandpass", r.uniform(2000, 5000), 1.2), 0.015)
        out = add(out, burst, k * 0.045 + r.uniform(0, 0.02), r.uniform(0.4, 1.0))
    swish = whoosh(0.3, r, 1500, 4000, 1.0, 0.4)
    return mix((out, 0, 1.0), (swish, 0.05, 0.4))


@sound("PotionPickup")
def potion_pickup(r):
    clink = metal_ping(2800, 0.4, r, (1.0, 2.1, 3.7), 0.08)
    clink2 = metal_ping(3300, 0.35, r, (1.0, 2.2, 3.9), 0.07)
    slosh = bubbles(r, 0.35, 6, 500, 1100)
    return mix((clink, 0, 0.8), (clink2, 0.07, 0.6), (slosh, 0.05, 0.6))


def bubbles(r, dur, count, f0, f1):
    out = []
    for _ in range(count):
        f = r.uniform(f0, f1)
        b = env_exp(osc(f, 0.06, freq_end=f * 1.8), 0.018)
        out = add(out, b, r.uniform(0, dur - 0.06), r.uniform(0.4, 1.0))
    return out


@sound("DrinkPotion")
def drink_potion(r):
    out = []
    for k in range(3):
        gulp = env_points(osc(180, 0.14, freq_end=320), [(0, 0), (0.02, 1), (0.14, 0)])
        gulp = biquad(gulp + [0.0] * 10, "lowpass", 900)
        out = add(out, gulp, k * 0.22, 1.0)
    glug = bubbles(r, 0.6, 10, 300, 800)
    sparkle = shimmer(0.6, r, 1800, 8, 2.5)
    return mix((out, 0, 1.0), (glug, 0, 0.4), (sparkle, 0.55, 0.4))


@sound("ActivatePortalStone")
def activate_portal(r):
    hum = osc(110, 1.6, "saw", freq_end=220, vib_rate=5, vib_depth=0.01)
    hum = biquad(hum, "lowpass", 300, 2.0, freq_end=2500)
    hum = env_points(hum, [(0, 0), (0.4, 0.7), (1.3, 1.0), (1.6, 0)])
    rise = whoosh(1.4, r, 300, 6000, 2.0, 0.85)
    sparkle = shimmer(1.5, r, 1500, 18, 4.0)
    return reverb(mix((hum, 0, 0.6), (rise, 0.1, 0.6), (sparkle, 0.3, 0.35)), 0.35, 0.8, tail=0.6)


@sound("ScrollPopupOpen")
def scroll_open(r):
    unroll = biquad(noise(0.35, r), "bandpass", 1200, 0.8, freq_end=3500)
    unroll = am(env_points(unroll, [(0, 0), (0.05, 1), (0.3, 0.6), (0.35, 0)]), 30, 0.5)
    chime = shimmer(0.4, r, 1600, 4, 2.0)
    return mix((unroll, 0, 1.0), (chime, 0.15, 0.35))


@sound("ScrollPopupClose")
def scroll_close(r):
    roll = biquad(noise(0.25, r), "bandpass", 3000, 0.8, freq_end=900)
    roll = am(env_points(roll, [(0, 0), (0.05, 1), (0.25, 0)]), 34, 0.5)
    tap = thud(260, 0.08, r, 0.7, 0.4)
    return mix((roll, 0, 1.0), (tap, 0.2, 0.6))


@sound("SpellCast")
def spell_cast(r):
    swirl = whoosh(0.7, r, 400, 3000, 3.0, 0.6)
    tones = []
    for k, f in enumerate((523, 659, 784, 1046)):
        tones = add(tones, env_exp(osc(f, 0.4, "tri", vib_rate=7, vib_depth=0.01), 0.12), k * 0.07)
    return reverb(mix((swirl, 0, 0.7), (tones, 0.05, 0.5)), 0.35, 0.7, tail=0.5)


@sound("ShieldPickup")
def shield_pickup(r):
    clang = metal_ping(660, 0.9, r, (1.0, 1.93, 2.87, 4.1, 5.6, 7.3), 0.35, 0.95)
    strike = env_exp(biquad(noise(0.05, r), "bandpass", 2500, 1.2), 0.01)
    hit = thud(140, 0.2, r, 0.6, 0.8)
    return mix((hit, 0, 0.7), (strike, 0, 0.5), (clang, 0, 0.9))


@sound("ShieldBreak")
def shield_break(r):
    crash = env_exp(biquad(noise(0.8, r), "highpass", 1500), 0.18)
    clang = metal_ping(380, 0.8, r, (1.0, 1.7, 2.9, 4.4), 0.2, 0.9)
    shards = crackle(0.7, r, 50, 0.01)
    shards = env_exp(biquad(shards, "highpass", 2500), 0.25)
    hit = thud(90, 0.3, r, 0.5, 1.0)
    return mix((hit, 0, 0.9), (crash, 0, 0.6), (clang, 0, 0.6), (shards, 0.05, 0.7))


@sound("GoingDeeper")
def going_deeper(r):
    steps = []
    for k in range(4):
        steps = add(steps, thud(100 - k * 8, 0.25, r, 0.6, 0.6), k * 0.32, 1.0 - k * 0.15)
    rumble = env_points(lowpass1(brown(1.8, r), 200), [(0, 0), (0.6, 1), (1.8, 0)])
    wind = whoosh(1.6, r, 1200, 250, 1.0, 0.5)
    return reverb(mix((steps, 0, 0.9), (rumble, 0.1, 0.8), (wind, 0.2, 0.35)), 0.35, 0.9, tail=0.7)


@sound("PlayerDefeated")
def player_defeated(r):
    def build():
        strings = midi.Track(0, 48, 110, reverb=100)
        low = midi.Track(1, 42, 110, reverb=90)      # cello
        timp = midi.Track(2, 47, 120, reverb=70)
        strings.chord(0, 1.0, [62, 65, 69], 100)
        strings.chord(1.0, 1.0, [61, 64, 67], 95)
        strings.chord(2.0, 2.5, [57, 60, 62, 65], 90)
        low.note(0, 2.0, 38, 100)
        low.note(2.0, 2.5, 33, 95)
        timp.note(0, 1.0, 38, 127)
        timp.note(2.0, 1.0, 33, 120)
        return [strings, low, timp]
    hit = thud(60, 0.6, r, 0.5, 1.0)
    return mix((hit, 0, 0.6), (stinger(80, build, 3.6), 0, 1.0))


def slash(r, f0, f1, metal_f, dur=0.32, metal=0.5):
    swish = whoosh(dur, r, f0, f1, 1.5, 0.55)
    edge = metal_ping(metal_f, 0.5, r, (1.0, 2.4, 4.1, 6.3), 0.12, 0.9)
    hit = thud(140, 0.2, r, 0.5, 0.7)
    return mix((swish, 0, 1.0), (hit, dur * 0.6, 0.7), (edge, dur * 0.6, metal))


@sound("PlayerAttack1")
def player_attack1(r):
    return slash(r, 500, 4000, 2100)


@sound("PlayerAttack2")
def player_attack2(r):
    return slash(r, 800, 5500, 2600, 0.26, 0.6)


@sound("PlayerAttack3")
def player_attack3(r):
    heavy = slash(r, 300, 2500, 1500, 0.42, 0.45)
    return mix((heavy, 0, 1.0), (thud(80, 0.35, r, 0.5, 0.5), 0.25, 0.8))


@sound("EnemyAttack1")
def enemy_attack1(r):  # claw rake
    out = []
    for k in range(3):
        rake = biquad(noise(0.12, r), "bandpass", 2500, 2.0, freq_end=1200)
        out = add(out, env_points(rake, [(0, 0), (0.02, 1), (0.12, 0)]), k * 0.04)
    return mix((out, 0, 0.9), (thud(110, 0.25, r, 0.5, 0.9), 0.08, 0.9))


@sound("EnemyAttack2")
def enemy_attack2(r):  # bite
    snap = env_exp(biquad(noise(0.05, r), "bandpass", 1800, 1.5), 0.01)
    crunch = env_exp(crackle(0.2, r, 200, 0.004), 0.06)
    return mix((snap, 0, 1.0), (crunch, 0.01, 0.8), (thud(160, 0.2, r, 0.5, 0.6), 0.0, 0.8),
               (growl(150, 0.25, r, "a", 40, 0.6, (1.2, 0.9), 2.0), 0.0, 0.35))


@sound("EnemyAttack3")
def enemy_attack3(r):  # club smash
    swing = whoosh(0.25, r, 200, 900, 1.0, 0.7)
    return mix((swing, 0, 0.6), (thud(70, 0.45, r, 0.45, 1.0), 0.2, 1.0),
               (env_exp(crackle(0.3, r, 80, 0.006), 0.1), 0.2, 0.4))


@sound("TaptapSkull")
def taptap_skull(r):
    knock = env_exp(biquad(noise(0.12, r), "bandpass", 1100, 6.0), 0.025)
    tone = env_exp(osc(680, 0.12, "tri", freq_end=560), 0.03)
    rattle = env_exp(crackle(0.15, r, 120, 0.003), 0.05)
    return mix((knock, 0, 1.0), (tone, 0, 0.6), (rattle, 0.02, 0.3))


# --- trivia (played at pitches below 1: written higher and shorter) -----------

@sound("TriviaGame")
def trivia_game(r):
    def build():
        celesta = midi.Track(0, 8, 110, reverb=90)
        pad = midi.Track(1, 89, 80, reverb=100)
        for k, p in enumerate((69, 72, 76, 79, 77, 74)):
            celesta.note(k * 0.33, 0.6, p, 95)
        pad.chord(0, 2.4, [57, 64, 69], 70)
        return [celesta, pad]
    return stinger(120, build, 2.0)


@sound("TriviaCorrect")
def trivia_correct(r):
    def build():
        bell = midi.Track(0, 9, 115, reverb=70)     # glockenspiel
        harp = midi.Track(1, 46, 100, reverb=70)
        for k, p in enumerate((72, 76, 79, 84)):
            bell.note(k * 0.25, 0.8, p, 100)
            harp.note(k * 0.25, 0.8, p - 12, 90)
        harp.chord(1.0, 1.2, [60, 64, 67, 72], 95)
        return [bell, harp]
    return stinger(150, build, 1.6)


@sound("TriviaIncorrect")
def trivia_incorrect(r):
    buzz = osc(330, 0.45, "square", freq_end=220, pulse_width=0.3)
    buzz = biquad(buzz, "lowpass", 2500)
    buzz = env_points(buzz, [(0, 0), (0.01, 1), (0.2, 0.8), (0.22, 0.2), (0.24, 0.9), (0.45, 0)])
    low = osc(165, 0.45, "saw", freq_end=110)
    low = env_points(biquad(low, "lowpass", 1200), [(0, 0), (0.02, 0.6), (0.45, 0)])
    return mix((buzz, 0, 0.8), (low, 0, 0.5))


@sound("BookFound")
def book_found(r):
    flutter = am(biquad(noise(0.5, r), "bandpass", 2500, 0.9), 22, 0.9)
    flutter = env_points(flutter, [(0, 0), (0.1, 1), (0.5, 0)])
    chord = []
    for k, f in enumerate((587, 740, 880, 1175)):
        chord = add(chord, env_exp(metal_ping(f, 1.2, r, (1.0, 2.0, 3.01), 0.5), 0.5), 0.05 + k * 0.06, 0.5)
    return reverb(mix((flutter, 0, 0.5), (chord, 0.1, 0.9)), 0.35, 0.8, tail=0.6)


@sound("StairFound")
def stair_found(r):
    grind = biquad(brown(0.7, r), "lowpass", 500)
    grind = am(env_points(grind, [(0, 0), (0.1, 1), (0.6, 0.8), (0.7, 0)]), 17, 0.6)
    bump = thud(90, 0.3, r, 0.6, 0.6)
    chime = env_exp(metal_ping(880, 1.0, r, (1.0, 2.0, 3.0), 0.45), 0.4)
    return reverb(mix((grind, 0, 0.9), (bump, 0.65, 0.8), (chime, 0.7, 0.5)), 0.3, 0.8, tail=0.5)


@sound("PortalStonePickup")
def portal_stone_pickup(r):
    crystal = metal_ping(1568, 1.0, r, (1.0, 2.0, 2.99, 4.1), 0.45, 0.7)
    hum = env_points(osc(196, 0.9, "tri", vib_rate=6, vib_depth=0.02), [(0, 0), (0.1, 0.6), (0.9, 0)])
    sparkle = shimmer(0.8, r, 2500, 8, 2.0)
    return reverb(mix((crystal, 0, 0.8), (hum, 0, 0.5), (sparkle, 0.1, 0.3)), 0.3, 0.7, tail=0.5)


# --- cells and hazards -----------------------------------------------------

@sound("ThiefTile")
def thief_tile(r):
    dash = whoosh(0.3, r, 900, 3500, 1.3, 0.3)
    coins = coin_jingle(r, 4, 0.25)
    coins = env_points(coins, [(0, 1), (0.45, 0.2)])
    snicker = []
    for k in range(3):
        snicker = add(snicker, env_points(formants(osc(260 - k * 15, 0.09, "saw"), VOWELS["e"]),
                                          [(0, 0), (0.02, 1), (0.09, 0)]), 0.3 + k * 0.11)
    return mix((dash, 0, 0.8), (coins, 0.05, 0.7), (normalize(snicker, 0.6), 0, 0.5))


@sound("ToxicGasTile")
def toxic_gas(r):
    hiss = biquad(noise(1.2, r), "highpass", 3000)
    hiss = env_points(hiss, [(0, 0), (0.05, 1), (0.8, 0.7), (1.2, 0)])
    bub = bubbles(r, 1.0, 14, 150, 450)
    bub = biquad(bub + [0.0] * 10, "lowpass", 1200)
    return mix((hiss, 0, 0.55), (bub, 0.1, 0.9))


@sound("BombTile")
def bomb_tile(r):
    fuse = env_points(crackle(0.4, r, 400, 0.002), [(0, 0.3), (0.35, 1), (0.4, 0)])
    fuse = highpass1(fuse, 2000)
    blast = env_exp(lowpass1(noise(1.3, r), 1800), 0.25)
    boom = env_exp(osc(70, 1.3, freq_end=30), 0.35)
    debris = env_exp(crackle(1.0, r, 60, 0.008), 0.3)
    return reverb(mix((fuse, 0, 0.6), (blast, 0.4, 1.0), (boom, 0.4, 1.0), (debris, 0.5, 0.5)),
                  0.25, 0.8, tail=0.6)


# --- spells ----------------------------------------------------------------

def fire(r, dur, level=1.0):
    roar = biquad(brown(dur, r), "lowpass", 900)
    crack = crackle(dur, r, 70, 0.005)
    crack = highpass1(crack, 1500)
    return mix((roar, 0, level), (crack, 0, 0.4 * level))


@sound("FireSpellCast")
def fire_spell_cast(r):
    ignite = whoosh(0.8, r, 250, 2500, 1.0, 0.45)
    flame = env_points(fire(r, 0.9), [(0, 0), (0.2, 1), (0.9, 0)])
    return mix((ignite, 0, 0.9), (flame, 0.05, 0.8))


@sound("FireSpellHit")
def fire_spell_hit(r):
    boom = env_exp(osc(90, 0.8, freq_end=40), 0.2)
    blast = env_exp(lowpass1(noise(0.8, r), 2500), 0.15)
    flame = env_points(fire(r, 0.8), [(0, 1), (0.8, 0)])
    return mix((boom, 0, 1.0), (blast, 0, 0.7), (flame, 0.02, 0.6))


@sound("CombatFireSpell")
def combat_fire_spell(r):
    whoo = whoosh(0.5, r, 300, 3000, 1.0, 0.7)
    hit = fire_spell_hit(r)
    flame = env_points(fire(r, 1.3), [(0, 0), (0.4, 1), (1.3, 0)])
    return reverb(mix((whoo, 0, 0.8), (hit, 0.45, 1.0), (flame, 0.1, 0.6)), 0.25, 0.7, tail=0.5)


@sound("StrenghtSpellCast")
def strength_spell(r):
    rise = osc(110, 0.9, "saw", freq_end=440)
    rise = env_points(biquad(rise, "lowpass", 400, 3.0, freq_end=4000), [(0, 0), (0.8, 1), (0.9, 0)])
    stomp = thud(65, 0.6, r, 0.5, 1.0)
    glow = shimmer(0.6, r, 900, 8, 3.0)
    return reverb(mix((rise, 0, 0.6), (stomp, 0.85, 1.0), (glow, 0.85, 0.4)), 0.3, 0.8, tail=0.5)


def eerie(r, dur):
    drone = mix((osc(55, dur, "saw"), 0, 0.5), (osc(58.3, dur, "saw"), 0, 0.5))
    drone = biquad(drone, "lowpass", 200, 2.0, freq_end=1500)
    whisper = biquad(noise(dur, r), "bandpass", 2500, 3.0, freq_end=800)
    high = mix((osc(1244, dur, vib_rate=5, vib_depth=0.01), 0, 0.3), (osc(1318, dur), 0, 0.3))
    return mix((drone, 0, 0.9), (am(whisper, 7, 0.8), 0, 0.5), (high, 0, 0.25))


@sound("DemonEyeVision")
def demon_eye(r):
    s = env_points(eerie(r, 1.6), [(0, 0), (0.8, 1), (1.6, 0)])
    return reverb(s, 0.35, 0.85, tail=0.7)


@sound("CombatDemonEyeVision")
def combat_demon_eye(r):
    s = env_points(eerie(r, 0.9), [(0, 0), (0.15, 1), (0.9, 0)])
    stab = env_exp(osc(220, 0.5, "saw", freq_end=110), 0.15)
    return reverb(mix((s, 0, 1.0), (biquad(stab, "lowpass", 1500), 0, 0.6)), 0.35, 0.85, tail=0.6)


@sound("CombatIce")
def combat_ice(r):
    cold = whoosh(0.6, r, 4000, 1500, 1.5, 0.3)
    tinkle = []
    for _ in range(14):
        f = r.uniform(3000, 7000)
        tinkle = add(tinkle, env_exp(osc(f, 0.2), 0.04), r.uniform(0, 0.6), r.uniform(0.3, 0.9))
    crunch = env_exp(biquad(crackle(0.4, r, 250, 0.004), "highpass", 1200), 0.12)
    return reverb(mix((cold, 0, 0.6), (crunch, 0.25, 0.9), (tinkle, 0.2, 0.5)), 0.3, 0.7, tail=0.5)


def dig(r, count):
    out = []
    for k in range(count):
        scoop = mix((thud(150, 0.15, r, 0.6, 0.8), 0, 1.0),
                    (env_exp(biquad(noise(0.15, r), "bandpass", 800, 1.0), 0.05), 0, 0.6))
        out = add(out, scoop, k * 0.25)
    return out


@sound("GoldDigger")
def gold_digger(r):
    return mix((dig(r, 3), 0, 0.9), (coin_jingle(r, 4, 0.2), 0.7, 0.8))


@sound("CombatGoldDigger")
def combat_gold_digger(r):
    burst = coin_jingle(r, 10, 0.5)
    pop = thud(200, 0.15, r, 0.5, 0.6)
    return mix((pop, 0, 0.6), (burst, 0.02, 1.0))


def drain(r, dur):
    swell = reverse(env_exp(osc(330, dur, "saw", freq_end=165), dur * 0.3))
    swell = biquad(swell, "lowpass", 1200)
    beat = []
    for k in range(int(dur / 0.45) + 1):
        beat = add(beat, thud(55, 0.15, r, 0.7, 0.1), k * 0.45)
        beat = add(beat, thud(50, 0.15, r, 0.7, 0.1), k * 0.45 + 0.15, 0.7)
    slurp = biquad(noise(dur, r), "bandpass", 600, 3.0, freq_end=1800)
    slurp = env_points(slurp, [(0, 0), (dur * 0.7, 1), (dur, 0)])
    return mix((swell, 0, 0.6), (beat[: n(dur)], 0, 0.8), (slurp, 0, 0.4))


@sound("Vampirism")
def vampirism(r):
    return reverb(drain(r, 1.2), 0.3, 0.8, tail=0.5)


@sound("CombatVampirism")
def combat_vampirism(r):
    bite = enemy_attack2(r)
    return reverb(mix((bite, 0, 0.6), (drain(r, 0.9), 0.1, 1.0)), 0.3, 0.8, tail=0.5)


@sound("Healing")
def healing(r):
    chord = []
    for k, f in enumerate((523, 659, 784, 988, 1175)):
        tone = env_points(osc(f, 1.2, "sine", vib_rate=5, vib_depth=0.005), [(0, 0), (0.1, 1), (1.2, 0)])
        chord = add(chord, tone, k * 0.08, 0.5)
    glow = shimmer(1.2, r, 1500, 14, 3.0)
    return reverb(mix((chord, 0, 0.8), (glow, 0.1, 0.35)), 0.4, 0.8, tail=0.6)


# --- creatures -------------------------------------------------------------

def squeak(r, f, dur, count=2, gap=0.12):
    out = []
    for k in range(count):
        ff = f * r.uniform(0.9, 1.15)
        out = add(out, chirp(ff, ff * r.uniform(1.15, 1.4), dur, "tri", 28, 0.04), k * gap)
    return out


@sound("Rat")
def rat(r):
    s = squeak(r, 2800, 0.09, 3, 0.1)
    scratch = env_exp(biquad(noise(0.3, r), "highpass", 4000), 0.06)
    return mix((s, 0, 0.9), (scratch, 0, 0.12))


@sound("fly")
def fly(r):
    buzz = osc(210, 0.8, "saw", vib_rate=9, vib_depth=0.06)
    buzz = biquad(buzz, "bandpass", 900, 1.5)
    buzz = am(buzz, 4, 0.6)
    return env_points(buzz, [(0, 0), (0.1, 1), (0.6, 0.8), (0.8, 0)])


@sound("HauntedDoll")
def haunted_doll(r):
    box = []
    for k, p in enumerate((1568, 1319, 1175, 988, 1047)):
        box = add(box, metal_ping(p, 0.5, r, (1.0, 3.9, 9.3), 0.2, 0.5), k * 0.13, 0.7)
    giggle = []
    for k in range(4):
        f = 520 - k * 30
        g = formants(osc(f, 0.1, "saw", vib_rate=12, vib_depth=0.05), VOWELS["i"])
        giggle = add(giggle, env_points(g, [(0, 0), (0.02, 1), (0.1, 0)]), 0.25 + k * 0.12)
    return reverb(mix((box, 0, 0.6), (normalize(giggle, 0.9), 0, 0.7)), 0.35, 0.8, tail=0.5)


@sound("Ghost")
def ghost(r):
    wail = osc(440, 1.3, "sine", freq_end=330, vib_rate=5.5, vib_depth=0.03)
    wail2 = osc(660, 1.3, "tri", freq_end=494, vib_rate=5, vib_depth=0.03)
    voice = env_points(mix((wail, 0, 0.7), (wail2, 0, 0.3)), [(0, 0), (0.4, 1), (0.9, 0.7), (1.3, 0)])
    air = whoosh(1.3, r, 500, 1500, 2.0, 0.5)
    return reverb(mix((voice, 0, 0.8), (air, 0, 0.4)), 0.45, 0.9, tail=0.8)


@sound("RottenZombie")
def rotten_zombie(r):
    moan = growl(95, 1.1, r, "u", 22, 0.5, (0.95, 0.8), 1.8, 0.04)
    moan = env_points(moan, [(0, 0), (0.15, 1), (0.8, 0.8), (1.1, 0)])
    gurgle = bubbles(r, 0.9, 10, 200, 500)
    return mix((moan, 0, 1.0), (gurgle, 0.1, 0.4))


@sound("TheScarecrow")
def scarecrow(r):
    creak = osc(140, 0.6, "saw", freq_end=95, curve="lin")
    creak = am(biquad(creak, "bandpass", 900, 4.0), 55, 0.9)
    creak = env_points(creak, [(0, 0), (0.05, 1), (0.6, 0)])
    straw = env_points(biquad(noise(0.7, r), "highpass", 3500), [(0, 0), (0.2, 0.6), (0.7, 0)])
    rasp = growl(170, 0.5, r, "a", 60, 0.7, (1.1, 0.7), 2.0)
    return reverb(mix((creak, 0, 0.8), (straw, 0.05, 0.35), (rasp, 0.45, 0.6)), 0.3, 0.8, tail=0.5)


@sound("Spider")
def spider(r):
    out = []
    t = 0.0
    while t < 0.45:
        click = env_exp(biquad(noise(0.02, r), "bandpass", r.uniform(2500, 4500), 4.0), 0.004)
        out = add(out, click, t, r.uniform(0.5, 1.0))
        t += r.uniform(0.025, 0.05)
    hiss = env_points(biquad(noise(0.5, r), "highpass", 4000), [(0, 0), (0.1, 0.5), (0.5, 0)])
    return mix((out, 0, 1.0), (hiss, 0.1, 0.5))


@sound("Bat")
def bat(r):
    s = squeak(r, 4200, 0.05, 4, 0.07)
    flaps = []
    for k in range(4):
        flaps = add(flaps, env_exp(lowpass1(noise(0.08, r), 600), 0.02), k * 0.09)
    return mix((s, 0, 0.8), (flaps, 0, 0.6))


@sound("Blob")
def blob(r):
    wob = osc(140, 0.7, "sine", freq_end=70, vib_rate=9, vib_depth=0.25)
    wob = env_points(wob, [(0, 0), (0.05, 1), (0.7, 0)])
    squelch = biquad(noise(0.4, r), "bandpass", 400, 4.0, freq_end=1400)
    squelch = env_points(squelch, [(0, 0), (0.05, 1), (0.4, 0)])
    return mix((wob, 0, 0.9), (squelch, 0.02, 0.6), (bubbles(r, 0.5, 6, 200, 400), 0.2, 0.5))


@sound("Wolf")
def wolf(r):
    count = n(1.4)
    freqs = []
    for i in range(count):
        t = i / count
        f = 420 + 230 * math.sin(math.pi * min(1.0, t * 1.4)) - 120 * max(0, t - 0.7) / 0.3
        freqs.append(f)
    howl = osc(0, 0, "saw", freqs=freqs, vib_depth=0.0)
    howl = formants(howl, VOWELS["o"])
    howl = am(howl, 5.5, 0.15)
    howl = env_points(normalize(howl, 1.0), [(0, 0), (0.2, 1), (1.0, 0.8), (1.4, 0)])
    return reverb(howl, 0.35, 0.85, tail=0.8)


@sound("Orc")
def orc(r):
    roar = growl(85, 0.8, r, "a", 32, 0.7, (1.1, 0.75), 3.0)
    return env_points(roar, [(0, 0), (0.06, 1), (0.55, 0.85), (0.8, 0)])


@sound("SpiderQueen")
def spider_queen(r):
    screech = osc(900, 0.8, "saw", freq_end=600, vib_rate=22, vib_depth=0.05)
    screech = env_points(formants(screech, VOWELS["i"]), [(0, 0), (0.08, 1), (0.8, 0)])
    hiss = env_points(biquad(noise(1.0, r), "highpass", 3000), [(0, 0), (0.2, 1), (1.0, 0)])
    click = spider(r)
    return reverb(mix((normalize(screech, 1), 0, 0.6), (hiss, 0.1, 0.5), (click, 0.4, 0.6)), 0.3, 0.8, tail=0.5)


@sound("DragonCub")
def dragon_cub(r):
    roar = growl(190, 0.7, r, "a", 45, 0.6, (1.0, 1.25), 2.5)
    roar = env_points(roar, [(0, 0), (0.05, 1), (0.5, 0.8), (0.7, 0)])
    puff = env_points(fire(r, 0.5, 0.7), [(0, 0), (0.2, 1), (0.5, 0)])
    return mix((roar, 0, 1.0), (puff, 0.4, 0.5))


@sound("Demon")
def demon(r):
    roar = growl(55, 1.2, r, "o", 25, 0.8, (1.2, 0.7), 3.5)
    octave = growl(110, 1.2, r, "a", 25, 0.6, (1.2, 0.7), 2.0)
    s = mix((roar, 0, 0.8), (octave, 0, 0.4))
    s = env_points(s, [(0, 0), (0.1, 1), (0.9, 0.8), (1.2, 0)])
    return reverb(s, 0.35, 0.9, tail=0.8)


@sound("AshZombie")
def ash_zombie(r):
    moan = growl(105, 1.0, r, "o", 20, 0.5, (1.0, 0.75), 2.2, 0.05)
    moan = env_points(moan, [(0, 0), (0.15, 1), (0.8, 0.8), (1.0, 0)])
    embers = env_points(highpass1(crackle(1.0, r, 90, 0.004), 2000), [(0, 0.3), (0.5, 1), (1.0, 0)])
    return mix((moan, 0, 1.0), (embers, 0, 0.45))


@sound("FireGolem")
def fire_golem(r):
    rumble = env_points(lowpass1(brown(1.2, r), 180), [(0, 0), (0.1, 1), (1.2, 0)])
    crunch = env_exp(crackle(0.6, r, 120, 0.01), 0.2)
    crunch = biquad(crunch, "lowpass", 2000)
    roar = growl(62, 1.0, r, "u", 18, 0.8, (1.0, 0.8), 3.0)
    flame = env_points(fire(r, 1.2), [(0, 0), (0.5, 1), (1.2, 0)])
    return mix((rumble, 0, 0.8), (crunch, 0, 0.6), (roar, 0.05, 0.7), (flame, 0.1, 0.5))


@sound("Phoenix")
def phoenix(r):
    cry = osc(1400, 0.7, "saw", freq_end=2200, vib_rate=14, vib_depth=0.03)
    cry = env_points(formants(cry, VOWELS["e"]), [(0, 0), (0.1, 1), (0.5, 0.8), (0.7, 0)])
    cry2 = osc(2000, 0.5, "saw", freq_end=1300, vib_rate=14, vib_depth=0.03)
    cry2 = env_points(formants(cry2, VOWELS["i"]), [(0, 0), (0.05, 1), (0.5, 0)])
    flame = env_points(fire(r, 1.2), [(0, 0), (0.3, 1), (1.2, 0)])
    return reverb(mix((normalize(cry, 1), 0, 0.7), (normalize(cry2, 1), 0.6, 0.6), (flame, 0, 0.5)),
                  0.35, 0.85, tail=0.6)


@sound("FireDragon")
def fire_dragon(r):
    roar = growl(75, 1.5, r, "a", 30, 0.75, (1.1, 0.7), 3.5)
    roar = env_points(roar, [(0, 0), (0.1, 1), (1.1, 0.8), (1.5, 0)])
    breath = env_points(fire(r, 1.4, 1.0), [(0, 0), (0.7, 1), (1.4, 0)])
    return reverb(mix((roar, 0, 1.0), (breath, 0.5, 0.7)), 0.3, 0.9, tail=0.8)


@sound("Crow")
def crow(r):
    out = []
    for k in range(2):
        caw = osc(620, 0.22, "saw", freq_end=430, vib_rate=70, vib_depth=0.08)
        caw = formants(caw, VOWELS["a"])
        caw = distort(normalize(caw, 1.0), 2.0)
        out = add(out, env_points(caw, [(0, 0), (0.02, 1), (0.15, 0.7), (0.22, 0)]), k * 0.3)
    return reverb(out, 0.25, 0.7, tail=0.4)


@sound("Guard")
def guard(r):
    shout = growl(130, 0.45, r, "e", 30, 0.4, (1.2, 0.9), 2.0, 0.02)
    shout = env_points(shout, [(0, 0), (0.03, 1), (0.35, 0.8), (0.45, 0)])
    clank = metal_ping(600, 0.5, r, (1.0, 1.8, 2.9, 4.3), 0.15, 0.8)
    steps = mix((thud(120, 0.2, r, 0.6, 0.6), 0, 1.0), (clank, 0, 0.5))
    return mix((steps, 0, 0.8), (shout, 0.15, 1.0))


@sound("SkeletonWarrior")
def skeleton_warrior(r):
    out = []
    t = 0.0
    while t < 0.6:
        bone = env_exp(biquad(noise(0.04, r), "bandpass", r.uniform(900, 1800), 5.0), 0.012)
        out = add(out, bone, t, r.uniform(0.5, 1.0))
        t += r.uniform(0.03, 0.07)
    jaw = env_exp(osc(500, 0.1, "tri", freq_end=400), 0.03)
    hiss = env_points(biquad(noise(0.5, r), "bandpass", 2000, 1.0), [(0, 0), (0.1, 0.5), (0.5, 0)])
    return mix((out, 0, 1.0), (jaw, 0.3, 0.5), (hiss, 0.1, 0.35))


@sound("PrisonBot")
def prison_bot(r):
    beeps = []
    for k, f in enumerate((880, 660, 990)):
        b = env_points(osc(f, 0.09, "square", pulse_width=0.25), [(0, 0), (0.005, 1), (0.08, 1), (0.09, 0)])
        beeps = add(beeps, biquad(b, "lowpass", 3000), k * 0.12)
    servo = osc(180, 0.5, "saw", freq_end=320, curve="lin")
    servo = env_points(biquad(ring(servo, 47), "bandpass", 1200, 2.0), [(0, 0), (0.05, 1), (0.5, 0)])
    return mix((beeps, 0, 0.6), (servo, 0.35, 0.7))


@sound("LivingArmor")
def living_armor(r):
    clank1 = metal_ping(310, 0.6, r, (1.0, 1.6, 2.7, 3.9, 5.3), 0.2, 0.9)
    clank2 = metal_ping(270, 0.6, r, (1.0, 1.7, 2.6, 4.0), 0.2, 0.9)
    groan = formants(osc(70, 1.0, "saw", freq_end=55), VOWELS["o"])
    groan = env_points(normalize(groan, 1), [(0, 0), (0.3, 1), (1.0, 0)])
    hollow = reverb(groan, 0.6, 0.9, 0.5, tail=0.5)
    return mix((thud(100, 0.2, r, 0.6, 0.5), 0, 0.7), (clank1, 0, 0.7), (clank2, 0.25, 0.6), (hollow, 0.15, 0.8))


@sound("Executioneer")
def executioner(r):
    swing = whoosh(0.5, r, 150, 1200, 1.2, 0.75)
    chop = mix((thud(80, 0.4, r, 0.5, 1.0), 0, 1.0),
               (env_exp(biquad(noise(0.2, r), "bandpass", 1500, 1.0), 0.05), 0, 0.6))
    laugh = []
    for k in range(3):
        h = growl(95, 0.15, r, "a", 30, 0.5, (1.0, 0.85), 2.0)
        laugh = add(laugh, env_points(h, [(0, 0), (0.02, 1), (0.15, 0)]), k * 0.18)
    return mix((swing, 0, 0.8), (chop, 0.4, 1.0), (laugh, 0.7, 0.7))


def void_layer(r, dur, f):
    tone = mix((osc(f, dur, "saw"), 0, 0.5), (osc(f * 1.414, dur, "saw"), 0, 0.35))
    tone = ring(tone, f * 0.37)
    return biquad(tone, "lowpass", 1800)


@sound("VoidParasite")
def void_parasite(r):
    squelch = biquad(noise(0.5, r), "bandpass", 500, 5.0, freq_end=1800)
    squelch = env_points(squelch, [(0, 0), (0.05, 1), (0.5, 0)])
    chitter = ring(squeak(r, 1500, 0.06, 4, 0.07), 230)
    return mix((squelch, 0, 0.8), (chitter, 0.1, 0.7))


@sound("VoidGhast")
def void_ghast(r):
    wail = osc(300, 1.3, "saw", freq_end=480, vib_rate=4, vib_depth=0.04)
    wail = formants(wail, VOWELS["o"])
    wail = reverse(env_exp(normalize(wail, 1), 0.5))
    wail = env_points(wail, [(0, 0), (1.1, 1), (1.3, 0)])
    dark = env_points(void_layer(r, 1.3, 65), [(0, 0), (1.0, 1), (1.3, 0)])
    return reverb(mix((wail, 0, 0.8), (dark, 0, 0.4)), 0.45, 0.9, tail=0.8)


@sound("VoidBeast")
def void_beast(r):
    roar = growl(60, 1.1, r, "a", 26, 0.8, (1.1, 0.7), 3.5)
    roar = ring(roar, 31)
    roar = mix((roar, 0, 0.5), (growl(60, 1.1, r, "o", 26, 0.8, (1.1, 0.7), 3.0), 0, 0.6))
    roar = env_points(roar, [(0, 0), (0.08, 1), (0.8, 0.8), (1.1, 0)])
    sub = env_exp(osc(40, 1.1, freq_end=30), 0.5)
    return reverb(mix((roar, 0, 1.0), (sub, 0, 0.6)), 0.3, 0.9, tail=0.7)


@sound("VoidHunter")
def void_hunter(r):
    shriek = osc(1800, 0.5, "saw", freq_end=900, vib_rate=30, vib_depth=0.04)
    shriek = ring(formants(shriek, VOWELS["i"]), 410)
    shriek = env_points(normalize(shriek, 1), [(0, 0), (0.03, 1), (0.5, 0)])
    dash = whoosh(0.4, r, 600, 5000, 1.5, 0.6)
    blade = metal_ping(2400, 0.4, r, (1.0, 2.7, 5.2), 0.1)
    return reverb(mix((dash, 0, 0.7), (shriek, 0.15, 0.7), (blade, 0.3, 0.5)), 0.3, 0.8, tail=0.5)


@sound("VoidTentacle")
def void_tentacle(r):
    slither = biquad(noise(1.0, r), "bandpass", 300, 3.0, freq_end=1100)
    slither = am(env_points(slither, [(0, 0), (0.3, 1), (1.0, 0)]), 6, 0.7)
    wobble = env_points(osc(80, 1.0, "sine", vib_rate=3, vib_depth=0.3), [(0, 0), (0.3, 1), (1.0, 0)])
    slap = thud(130, 0.2, r, 0.5, 0.9)
    return mix((slither, 0, 0.9), (wobble, 0, 0.6), (slap, 0.75, 0.8))


@sound("VoidKing")
def void_king(r):
    roar = growl(48, 1.8, r, "o", 22, 0.8, (1.15, 0.65), 3.5)
    roar2 = growl(72, 1.8, r, "a", 22, 0.6, (1.15, 0.65), 2.5)
    cluster = mix(*((env_points(osc(f, 1.8, "saw", vib_rate=4, vib_depth=0.01),
                               [(0, 0), (0.6, 1), (1.8, 0)]), 0, 0.2) for f in (110, 116.5, 155.6, 164.8)))
    cluster = biquad(cluster, "lowpass", 1400)
    s = mix((roar, 0, 0.8), (roar2, 0, 0.4), (cluster, 0, 0.6))
    s = env_points(s, [(0, 0), (0.15, 1), (1.3, 0.8), (1.8, 0)])
    return reverb(s, 0.4, 0.95, tail=1.2)


# --- the countdown loop (not a Clips value) ---------------------------------

def tiktok(r):
    """One second of tick ... tock, cut to loop without a seam. Each stroke has a
    woody body under the click and a short ring, so the pair stays audible
    over the music on a phone speaker."""
    def stroke(click_hz, body_hz, ring_hz):
        click = env_exp(biquad(noise(0.12, r), "bandpass", click_hz, 4.0), 0.012)
        body = env_exp(osc(body_hz, 0.12), 0.03)
        ring_ = env_exp(osc(ring_hz, 0.12), 0.02)
        return mix((click, 0, 1.0), (body, 0, 0.55), (ring_, 0, 0.3))
    tick = stroke(3200, 1150, 2400)
    tock = stroke(1900, 820, 1400)
    loop = mix((silence(1.0), 0, 1.0), (tick, 0.0, 1.0), (tock, 0.5, 0.9))
    return loop[: n(1.0)]


# --- building ----------------------------------------------------------------

def finish(sig, peak=0.89, max_rms=0.25):
    """Peaks at `peak`, but dense sounds (square buzzers, beeps) are held to
    `max_rms` so they do not jump out louder than the rest."""
    sig = normalize(trim_silence(sig, 0.001, 0.03), peak)
    rms = math.sqrt(sum(x * x for x in sig) / max(1, len(sig)))
    if rms > max_rms:
        sig = gain(sig, max_rms / rms)
    return fade(sig, 0.001, 0.02)


def encode(wav_path, ogg_path, quality):
    # A fixed stream serial (oggenc picks a random one) keeps rebuilds byte-identical.
    serial = zlib.crc32(os.path.basename(ogg_path).encode()) & 0x7FFFFFFF
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial), "-o", ogg_path, wav_path], check=True)


def build_one(name):
    rng = random.Random("grimhollow-" + name)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, name + ".wav")
        if name == "TikTok":
            write_wav(wav, normalize(tiktok(rng), 0.8))
        else:
            write_wav(wav, finish(RECIPES[name](rng)))
        encode(wav, os.path.join(OUT, name + ".ogg"), 4)
    return name


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--only", default="")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()
    names = list(RECIPES) + ["TikTok"]
    if args.only:
        wanted = set(args.only.split(","))
        names = [x for x in names if x in wanted]
    os.makedirs(OUT, exist_ok=True)
    with Pool(args.jobs) as pool:
        for name in pool.imap_unordered(build_one, names):
            print("built", name, flush=True)


if __name__ == "__main__":
    main()
