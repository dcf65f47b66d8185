#!/usr/bin/env python3
"""Builds every picture of Grimhollow into assets/Textures/ (PNG).

Run through build_pictures.sh, which installs the icon set first. The output is
reproducible: every random choice is seeded, and the only inputs are the
game-icons.net icon set and this file. Usage:

    build_pictures.py [--out DIR] [--only PREFIX] [--jobs N]

One long file on purpose: the catalogue of every picture and the few drawing
recipes that read it are easiest to keep consistent side by side.
"""

import argparse
import concurrent.futures
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

import svgkit as K

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
DEFAULT_OUT = os.path.join(REPO, "assets", "Textures")

# ---------------------------------------------------------------- palette

PARCH = "#efe0b8"
GOLD = "#f0b63c"
GOLD_FILL = "#f3c552"
RED = "#d8382c"
BLOOD = "#b01c22"
GREEN = "#7fcf4a"

# One accent per dungeon (and a second, quieter one), the frame metal of its tiles.
DUNGEONS = {
    "TheHauntedHouse": dict(accent="#9fd36a", accent2="#8a4fd0", frame="bronze", seed=11),
    "TheCaves": dict(accent="#34c2b4", accent2="#8c948e", frame="iron", seed=12),
    "TheVolcano": dict(accent="#ff7a1f", accent2="#b3261e", frame="ember", seed=13),
    "ThePrisons": dict(accent="#6fa3d6", accent2="#a9c1d6", frame="steel", seed=14),
    "TheAbyss": dict(accent="#ff3fb0", accent2="#3a0a4a", frame="silver", seed=15),
}
DUNGEON_ORDER = list(DUNGEONS)


def L(icon, scale=0.74, dx=0, dy=0, **kw):
    d = dict(icon=icon, scale=scale, dx=dx, dy=dy)
    d.update(kw)
    return d


# ---------------------------------------------------------------- catalogue

# Enemy identifier -> (dungeon, layers). Bosses are listed in BOSSES.
ENEMIES = {
    "Rat": ("TheHauntedHouse", [L("rat")]),
    "Fly": ("TheHauntedHouse", [L("fly", 0.7)]),
    "Ghost": ("TheHauntedHouse", [L("ghost")]),
    "Doll": ("TheHauntedHouse", [L("voodoo-doll")]),
    "Zombie": ("TheHauntedHouse", [L("shambling-zombie")]),
    "Bat": ("TheCaves", [L("evil-bat", 0.78)]),
    "Spider": ("TheCaves", [L("hanging-spider", 0.78, dy=-4)]),
    "Blob": ("TheCaves", [L("slime", 0.72, dy=6)]),
    "Wolf": ("TheCaves", [L("wolf-head")]),
    "Orc": ("TheCaves", [L("orc-head")]),
    "AshZombie": ("TheVolcano", [L("raise-zombie", 0.76, dy=4)]),
    "Imp": ("TheVolcano", [L("imp")]),
    "DragonCub": ("TheVolcano", [L("wyvern", 0.74)]),
    "FireGolem": ("TheVolcano", [L("rock-golem")]),
    "Demon": ("TheVolcano", [L("devil-mask")]),
    "Phoenix": ("TheVolcano", [L("fire-tail", 0.5, dx=-44, dy=30, fill="#ff9a3c", glow=False, rotate=-30),
                               L("eagle-emblem", 0.72)]),
    "Crow": ("ThePrisons", [L("raven", 0.72)]),
    "Guard": ("ThePrisons", [L("centurion-helmet", 0.72)]),
    "SkeletonWarrior": ("ThePrisons", [L("crossed-swords", 0.78, fill="#9aa6b2", glow=False),
                                       L("death-skull", 0.46, dy=-6)]),
    "PrisonBot": ("ThePrisons", [L("robot-golem", 0.72)]),
    "LivingArmor": ("ThePrisons", [L("black-knight-helm", 0.7)]),
    "VoidParasite": ("TheAbyss", [L("leeching-worm", 0.72)]),
    "VoidGhast": ("TheAbyss", [L("spectre", 0.74)]),
    "VoidSpider": ("TheAbyss", [L("masked-spider", 0.74)]),
    "VoidBeast": ("TheAbyss", [L("bestial-fangs", 0.72)]),
    "VoidHunter": ("TheAbyss", [L("hooded-assassin", 0.74)]),
    "VoidTentacle": ("TheAbyss", [L("curled-tentacle", 0.74)]),
    "VoidMadWizard": ("TheAbyss", [L("wizard-face", 0.74)]),
}

# Each creature's own two tones (light, dark); the dungeon's accent draws the rim.
# Look-alikes get apart by colour as well as outline: the house's pale ghost and
# the abyss's violet ghast; the caves' ochre spider, the abyss's black-violet one
# and the crimson queen; the caves' grey bat, the volcano's red imp and its green cub.
TONES = {
    "Rat": ("#b8a48a", "#5a4632"), "Fly": ("#9fb070", "#3a4420"), "Ghost": ("#f4f2e0", "#a8b898"),
    "Doll": ("#f0c8b0", "#8a4a5a"), "Zombie": ("#a8c080", "#4a5a30"),
    "Bat": ("#c8ccd0", "#505a60"), "Spider": ("#d0a050", "#6a4410"), "Blob": ("#7fe0b0", "#1f7a5a"),
    "Wolf": ("#b8b4b0", "#4a4644"), "Orc": ("#8fb060", "#3f5a24"),
    "AshZombie": ("#a89890", "#3a302c"), "Imp": ("#f06a48", "#7a1a10"), "DragonCub": ("#8fd060", "#2f6a20"),
    "FireGolem": ("#e08a50", "#5a2410"), "Demon": ("#e04a3a", "#5a0a10"), "Phoenix": ("#ffd070", "#d0501a"),
    "Crow": ("#6a7080", "#1a1c24"), "Guard": ("#c8ccd4", "#5a6470"), "SkeletonWarrior": ("#ece4d0", "#8a8270"),
    "PrisonBot": ("#b0c4d4", "#3a5468"), "LivingArmor": ("#9aa8b8", "#2a3040"),
    "VoidParasite": ("#e08ac8", "#5a1a4a"), "VoidGhast": ("#9a70d0", "#2a1050"), "VoidSpider": ("#7a6494", "#1a1028"),
    "VoidBeast": ("#c05a9a", "#3a0a2a"), "VoidHunter": ("#7a6a90", "#1a1028"), "VoidTentacle": ("#d070b0", "#4a1040"),
    "VoidMadWizard": ("#b090e0", "#3a2060"),
    "Scarecrow": ("#e8c878", "#7a5a20"), "SpiderQueen": ("#d03a3a", "#3a0808"), "FireDragon": ("#ff8a3a", "#7a1a0a"),
    "Executioner": ("#4a4048", "#0e0a0e"), "VoidKing": ("#c8a0ff", "#3a1470"),
}
# Glowing eyes and gems that set look-alikes further apart: (cx, cy, r, colour) on a 256 tile.
MARKS = {
    "VoidGhast": [(112, 104, 5, "#ff5ad0"), (146, 104, 5, "#ff5ad0")],
    "VoidSpider": [(118, 120, 4, "#ff3fb0"), (138, 120, 4, "#ff3fb0"), (128, 110, 3, "#ff3fb0")],
    "SpiderQueen": [(128, 150, 6, "#ffd060")],
    "Imp": [(112, 98, 4, "#ffe060"), (144, 98, 4, "#ffe060")],
}

BOSSES = {
    "Scarecrow": ("TheHauntedHouse", [L("scarecrow", 0.76)]),
    "SpiderQueen": ("TheCaves", [L("spider-alt", 0.64, dy=16), L("queen-crown", 0.3, dy=-80, fill=GOLD_FILL)]),
    "FireDragon": ("TheVolcano", [L("spiked-dragon-head", 0.76)]),
    "Executioner": ("ThePrisons", [L("executioner-hood", 0.74)]),
    "VoidKing": ("TheAbyss", [L("overlord-helm", 0.76)]),
}

# Treasure identifier -> (accent, layers). Town families with the same name share the picture.
TREASURES = {
    "Coin": (GOLD, [L("crown-coin", 0.7, fill=GOLD_FILL)]),
    "Nugget": (GOLD, [L("gold-nuggets", 0.72, fill=GOLD_FILL)]),
    "Gem": ("#5fd6ff", [L("cut-diamond", 0.66, fill="#bff0ff")]),
    "Potion": (RED, [L("health-potion", 0.7)]),
    "Tonic": ("#4a9cff", [L("round-potion", 0.7)]),
    "Scroll": (GOLD, [L("tied-scroll", 0.74)]),
    "Shield": ("#7fb0e0", [L("checked-shield", 0.7)]),
    "Stone": ("#b070ff", [L("rune-stone", 0.68)]),
}

# Scroll identifier -> (accent, symbol icon). Drawn as a parchment sheet with the inked symbol.
SCROLLS = {
    "Vampirism": ("#e0304a", "fangs"),
    "Healing": ("#5fe08a", "healing"),
    "Fire": ("#ff7a1f", "fireball"),
    "Ice": ("#7fd8ff", "snowflake-2"),
    "Portal": ("#b070ff", "magic-portal"),
    "Vision": ("#3f9fff", "all-seeing-eye"),
    "Strenght": ("#ff5a3c", "biceps"),
    "Gold": (GOLD, "gold-stack"),
}

# Sword pictures 0..14: icon, blade colour, frame metal, ornament level, glow colour, sparkles.
SWORDS = [
    ("rusty-sword", "#c8834e", "iron", 0, "#8a5a3a", 0),
    ("broadsword", "#9c9890", "iron", 0, "#7a7a80", 0),
    ("broadsword", "#c4ccd4", "iron", 0, "#9fb4c8", 0),
    ("pointy-sword", "#d2dae2", "bronze", 1, "#9fb4c8", 0),
    ("croc-sword", "#c8dcec", "bronze", 1, "#6fa3d6", 0),
    ("ancient-sword", "#e2a868", "bronze", 1, "#d88a3c", 1),
    ("striped-sword", "#ecc078", "silver", 1, "#f0b63c", 1),
    ("rune-sword", "#e8eef6", "silver", 2, "#5fb8ff", 1),
    ("relic-blade", "#f4d27a", "silver", 2, "#f0b63c", 2),
    ("fragmented-sword", "#9ff0e4", "gold", 2, "#34c2b4", 2),
    ("sparkling-sabre", "#dff6ff", "gold", 2, "#7fd8ff", 3),
    ("energy-sword", "#e6c8ff", "gold", 3, "#b070ff", 3),
    ("shining-sword", "#fff0b8", "gold", 3, "#ffd060", 4),
    ("winged-sword", "#fff4cc", "gold", 3, "#ff9a3c", 4),
    ("winged-sword", "#ffffff", "gold", 3, "#ff3fb0", 6),
]

# Shop families (TownItemsRoot names). Potion, Tonic, Shield and Stone reuse the treasure pictures.
TOWN_FAMILIES = {
    "Sierum": ("#e0304a", [L("heart-bottle", 0.7)]),
    "Sword": ("#9fb4c8", [L("broadsword", 0.72)]),
}
SHARED_WITH_TREASURES = ["Potion", "Tonic", "Shield", "Stone"]

# TownBuildingType names.
TOWN_BUILDINGS = {
    "Alchemist": ("#7fcf4a", [L("cauldron", 0.68)], "bronze"),
    "Blacksmith": ("#ff7a1f", [L("anvil", 0.72)], "iron"),
    "Hunter": ("#e0b27a", [L("wanted-reward", 0.7)], "bronze"),
    "Wizard": ("#b070ff", [L("pointy-hat", 0.72, dy=-6)], "silver"),
}

# Depth events: accent by mood, layers. The five boss events reuse the boss pictures.
DEPTH_EVENTS = {
    "EnragedMonsters": (RED, [L("enrage", 0.74)], False),
    "InfectedWounds": ("#a8d040", [L("spotted-wound", 0.72)], False),
    "Invasion": (RED, [L("dark-squad", 0.74)], False),
    "CursedTreasure": ("#b070ff", [L("mimic-chest", 0.72)], False),
    "SpoiledPotions": ("#a8d040", [L("potion-of-madness", 0.7)], False),
    "MagicBlackout": ("#6a5ad0", [L("evil-moon", 0.7)], False),
    "PainFree": ("#5fe08a", [L("medicine-pills", 0.7)], True),
    "Lucky": ("#5fe08a", [L("clover", 0.7, fill="#bfe89a")], True),
    "WellRested": ("#7fd8ff", [L("night-sleep", 0.7)], True),
    "LightsUp": (GOLD, [L("lantern-flame", 0.72)], True),
    "HiddenAttacks": (RED, [L("ninja-mask", 0.66)], False),
}
BOSS_EVENTS = ["Scarecrow", "SpiderQueen", "FireDragon", "Executioner", "VoidKing"]

# Tile pictures that the board stores without a folder.
ROOT_TILES = {
    "entrance": ("#ffb04a", [L("doorway", 0.72)], "bronze", 1),
    "exit": ("#34c2b4", [L("3d-stairs", 0.72)], "gold", 1),
    "quest": (GOLD, [L("spell-book", 0.74)], "gold", 1),
    "bomb": ("#ff5a1f", [L("unlit-bomb", 0.7, dx=4, dy=6)], "ember", 0),
    "toxicGas": ("#a8e040", [L("poison-gas", 0.74)], "iron", 0),
    "thief": ("#b0a0d8", [L("robber", 0.74)], "iron", 0),
}

# Enemy skill identifiers.
SKILLS = {
    "Leech": ("#e0304a", "heart-drop"),
    "Poison": ("#7fe04a", "poison"),
    "Bleed": (BLOOD, "bleeding-wound"),
    "Slam": ("#ff9a3c", "hammer-drop"),
    "Disease": ("#c8d040", "biohazard"),
    "Disintegrate": ("#b070ff", "disintegrate"),
    "Trapper": ("#9fb4c8", "wolf-trap"),
}

# EEnemyType names, plus the picture shown under the hidden-attacks event.
ATTACK_TYPES = {
    "Animal": ("#e0a050", "claw-slashes"),
    "Undead": ("#9fd36a", "skeletal-hand"),
    "Magical": ("#b070ff", "magic-swirl"),
    "Humanoid": ("#9fb4c8", "crossed-swords"),
    "HiddenAttack": ("#d8382c", "hidden"),
}

# Talent index -> icon; tiers of three share a frame that grows richer.
TALENTS = ["bear-head", "piggy-bank", "ankh",
           "crossed-bones", "heart-plus", "health-increase",
           "swordman", "fire-spell-cast", "edged-shield",
           "crystal-wand", "coins-pile", "dodge",
           "reaper-scythe", "magic-shield", "crystal-ball"]
TALENT_TIERS = [("bronze", 0, "#e0a050"), ("silver", 1, "#9fd6ff"), ("silver", 2, "#5fe08a"),
                ("gold", 2, "#b070ff"), ("gold", 3, "#ff3fb0")]

# Map medallions: dungeon identifier -> landmark icon.
MAP_LANDMARKS = {
    "TheHauntedHouse": "spooky-house",
    "TheCaves": "cave-entrance",
    "TheVolcano": "smoking-volcano",
    "ThePrisons": "guarded-tower",
    "TheAbyss": "vortex",
}

# Floor background silhouettes per dungeon: (icon, x, y, size, rotation, flip) in canvas units.
BACKDROPS = {
    "TheHauntedHouse": [("spooky-house", 540, 260, 820, 0, False), ("graveyard", 200, 1730, 560, 0, True),
                        ("graveyard", 860, 1700, 620, 0, False), ("moon", 900, 140, 260, 0, False),
                        ("bat", 260, 520, 160, -12, False), ("bat", 820, 600, 120, 10, True)],
    "TheCaves": [("stalactites", 540, 160, 1150, 0, False), ("cave-entrance", 540, 1700, 760, 0, False),
                 ("dripping-stone", 960, 420, 260, 0, True), ("crystal-cluster", 140, 1660, 520, 0, False),
                 ("crystal-cluster", 940, 1720, 420, 0, True), ("hanging-spider", 820, 380, 220, 0, False)],
    "TheVolcano": [("smoking-volcano", 540, 300, 900, 0, False), ("fire-wave", 540, 1760, 900, 0, False),
                   ("burning-embers", 140, 1520, 420, 0, False), ("burning-embers", 960, 1560, 360, 0, True),
                   ("dragon-head", 900, 820, 300, 0, True)],
    "ThePrisons": [("window-bars", 540, 230, 700, 0, False), ("manacles", 150, 1600, 420, -10, False),
                   ("crossed-chains", 930, 1640, 440, 0, False), ("dungeon-gate", 540, 1720, 560, 0, False),
                   ("crossed-chains", 100, 120, 300, 0, True)],
    "TheAbyss": [("vortex", 540, 300, 900, 0, False), ("floating-tentacles", 540, 1680, 900, 0, False),
                 ("galaxy", 140, 1000, 360, 0, False), ("curled-tentacle", 950, 1000, 340, 0, True),
                 ("spiral-tentacle", 120, 150, 280, 0, False)],
}


# Floor decorations scattered behind the board (seen at its rim and through opened
# cells): a few quiet silhouettes per dungeon, and the wall torch.
DECOR = {
    "TheHauntedHouse": ["spider-web", "candle-holder", "broken-bone", "tombstone"],
    "TheCaves": ["crystal-cluster", "mushrooms", "stone-pile", "dripping-stone"],
    "TheVolcano": ["burning-embers", "rock", "skull-crack", "fire-ring"],
    "ThePrisons": ["manacles", "crossed-chains", "ribcage", "barrel"],
    "TheAbyss": ["curled-tentacle", "evil-eyes", "galaxy", "crystal-growth"],
}


def decor_svg(dungeon, name, size=192):
    """A dim silhouette in the dungeon's colours, lit from above, with a soft shadow."""
    d = DUNGEONS[dungeon]
    uid = "d" + dungeon + name.replace("-", "")
    body_col = K.mix("#6a5e58", d["accent2"], 0.35)
    rim_col = K.mix(body_col, d["accent"], 0.55)
    defs = f'''
<linearGradient id="{uid}g" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="{size}">
  <stop offset="0" stop-color="{rim_col}"/><stop offset="0.5" stop-color="{body_col}"/>
  <stop offset="1" stop-color="{K.mix(body_col, '#000000', 0.55)}"/>
</linearGradient>
<filter id="{uid}s" x="-20%" y="-20%" width="140%" height="140%">
  <feGaussianBlur in="SourceAlpha" stdDeviation="5"/><feOffset dy="6" result="b"/>
  <feFlood flood-color="#000" flood-opacity="0.7"/><feComposite in2="b" operator="in" result="sh"/>
  <feMerge><feMergeNode in="sh"/><feMergeNode in="SourceGraphic"/></feMerge>
</filter>'''
    body = f'<g filter="url(#{uid}s)">' + K.icon(name, f"url(#{uid}g)", 0.86, 0, 0, size) + "</g>"
    return K.svg(size, size, defs, body)


def torch_svg(size=256):
    """The wall torch of every floor: an iron sconce and a flame; its glow is drawn by the game."""
    uid = "torch"
    defs = f'''
<linearGradient id="{uid}iron" x1="0" y1="0" x2="1" y2="0">
  <stop offset="0" stop-color="#2a2420"/><stop offset="0.5" stop-color="#8a7a6a"/><stop offset="1" stop-color="#2a2420"/>
</linearGradient>
<radialGradient id="{uid}flame" cx="0.5" cy="0.62" r="0.5">
  <stop offset="0" stop-color="#fff6c8"/><stop offset="0.35" stop-color="#ffc04a"/>
  <stop offset="0.75" stop-color="#ff6a1a"/><stop offset="1" stop-color="#c8200a" stop-opacity="0"/>
</radialGradient>'''
    body = (K.icon("torch", f"url(#{uid}iron)", 0.9, 0, 24, size, rotate=-45) +
            f'<ellipse cx="{size * 0.5}" cy="{size * 0.27}" rx="{size * 0.15}" ry="{size * 0.21}" fill="url(#{uid}flame)"/>')
    return K.svg(size, size, defs, body)


# ---------------------------------------------------------------- builders

class Job:
    def __init__(self, rel, svg_text, width=None, height=None, post=None):
        self.rel, self.svg_text, self.width, self.height, self.post = rel, svg_text, width, height, post


def toned(name, layers, accent):
    """The creature's body (its first layer without a fill of its own) in its own
    tones, rimmed in the dungeon's accent, with its marks; other layers keep theirs."""
    out = [dict(layer) for layer in layers]
    body = next((layer for layer in out if "fill" not in layer), None)
    if body is not None and name in TONES:
        body["tone"] = TONES[name]
        body["rim"] = accent
        body["marks"] = MARKS.get(name, [])
    return out


def enemy_jobs():
    jobs = []
    for name, (dungeon, layers) in ENEMIES.items():
        d = DUNGEONS[dungeon]
        jobs.append(Job(f"Enemies/{name}.png",
                        K.tile(name, toned(name, layers, d["accent"]), d["accent"], d["accent2"], d["frame"],
                               seed=d["seed"])))
    for name, (dungeon, layers) in BOSSES.items():
        d = DUNGEONS[dungeon]
        jobs.append(Job(f"Enemies/{name}.png",
                        K.tile(name, toned(name, layers, d["accent"]), d["accent"], d["accent2"], "gold",
                               seed=d["seed"], ornaments=3, glow=1.0)))
    return jobs


def treasure_svg(name):
    accent, layers = TREASURES[name]
    return K.tile(name, layers, accent, GOLD, "gold" if accent == GOLD else "bronze", ornaments=1)


def scroll_svg(name, accent, symbol, size=256):
    """A parchment sheet with a dark wax seal carrying the spell's sign in its colour."""
    uid = "s" + name
    body = K.tile(uid, [L("scroll-unfurled", 0.82, glowfill=accent)], accent, accent, "bronze", size=size,
                  ornaments=1)
    c = size / 2
    seal = K.mix(accent, "#0a0406", 0.72)
    sign = K.mix(accent, "#ffffff", 0.25)
    extra = (f'<circle cx="{c + 2}" cy="{c - 2}" r="{size * 0.235}" fill="#000" opacity="0.45" '
             f'filter="url(#{uid}glow)"/>'
             f'<circle cx="{c + 2}" cy="{c - 4}" r="{size * 0.22}" fill="{seal}" stroke="url(#{uid}frame)" '
             f'stroke-width="{size * 0.018}"/>'
             f'<g filter="url(#{uid}glow)" opacity="0.9">' + K.icon(symbol, accent, 0.34, 2, -4, size) + '</g>' +
             K.icon(symbol, sign, 0.34, 2, -4, size))
    return body.replace("</svg>", extra + "</svg>")


def sword_svg(i):
    icon, blade, frame, orn, glow, stars = SWORDS[i]
    uid = f"sw{i}"
    body = K.tile(uid, [L(icon, 0.74, fill=blade, glowfill=glow)], glow, glow, frame,
                  ornaments=orn, glow=0.55 + 0.03 * i)
    if stars:
        body = body.replace("</svg>", K.sparkles(stars, 256, "#fff6d8", seed=100 + i) + "</svg>")
    return body


def town_jobs():
    jobs = []
    for name, (accent, layers) in TOWN_FAMILIES.items():
        jobs.append(Job(f"Town/{name}.png", K.tile("t" + name, layers, accent, GOLD, "bronze", ornaments=1)))
    for name, (accent, layers, frame) in TOWN_BUILDINGS.items():
        jobs.append(Job(f"Town/{name}.png",
                        K.tile("b" + name, layers, accent, GOLD, frame, size=384, ornaments=2)))
    return jobs


def depth_event_jobs():
    jobs = []
    for name, (accent, layers, positive) in DEPTH_EVENTS.items():
        frame = "gold" if positive else "ember"
        jobs.append(Job(f"DepthEvents/{name}.png", K.tile("e" + name, layers, accent, accent, frame, ornaments=2)))
    return jobs


def root_tile_jobs():
    jobs = []
    for name, (accent, layers, frame, orn) in ROOT_TILES.items():
        jobs.append(Job(f"{name}.png", K.tile("r" + name, layers, accent, accent, frame, ornaments=orn)))
    return jobs


# Each dungeon's fog: (base, smoke colour, specks, motif, smoke grain). A screenshot of
# any floor should say which dungeon it is, so the fog differs in colour and texture.
FOGS = {
    "TheHauntedHouse": ("#1d1226", "#a884c8", None, "cobweb", 0.018),
    "TheCaves": ("#0b1a17", "#5fae98", "#9fe8d4", "drips", 0.03),
    "TheVolcano": ("#24100a", "#9a6a58", "#ff8a2c", "embers", 0.022),
    "ThePrisons": ("#0e1620", "#8aa4c2", None, "bars", 0.012),
    "TheAbyss": ("#12051a", "#b23c9c", "#f4d8ff", "stars", 0.026),
}


def fog_motif(motif, color, rnd, size):
    """A faint mark of the place laid over the smoke."""
    out = []
    if motif == "cobweb":
        cx, cy = size * 0.08, size * 0.08
        for k in range(6):
            a = 0.08 + k * 0.26
            out.append(f'<line x1="{cx}" y1="{cy}" x2="{cx + size * 0.62 * math.cos(a):.1f}" '
                       f'y2="{cy + size * 0.62 * math.sin(a):.1f}" stroke="{color}" stroke-width="1.6" opacity="0.4"/>')
        for ring in (0.16, 0.3, 0.44, 0.58):
            pts = " ".join(f"{cx + size * ring * math.cos(0.08 + k * 0.26):.1f},"
                           f"{cy + size * ring * math.sin(0.08 + k * 0.26):.1f}" for k in range(6))
            out.append(f'<polyline points="{pts}" fill="none" stroke="{color}" stroke-width="1.3" opacity="0.33"/>')
    elif motif == "drips":
        for _ in range(5):
            x = rnd.uniform(30, size - 30)
            length = rnd.uniform(30, 80)
            out.append(f'<path d="M{x:.1f} 10 q3 {length * 0.5:.1f} 0 {length:.1f}" stroke="{color}" '
                       f'stroke-width="3" fill="none" opacity="0.35" stroke-linecap="round"/>')
            out.append(f'<circle cx="{x:.1f}" cy="{10 + length + 6:.1f}" r="4" fill="{color}" opacity="0.5"/>')
        out.append(f'<path d="M10 {size - 26} Q{size * 0.3} {size - 52} {size * 0.5} {size - 30} T{size - 10} '
                   f'{size - 34} L{size - 10} {size - 10} L10 {size - 10} Z" fill="{color}" opacity="0.16"/>')
    elif motif == "bars":
        for k in range(1, 5):
            x = size * k / 5
            out.append(f'<rect x="{x - 7:.1f}" y="0" width="14" height="{size}" fill="#000000" opacity="0.28"/>')
            out.append(f'<rect x="{x - 7:.1f}" y="0" width="4" height="{size}" fill="{color}" opacity="0.18"/>')
        out.append(f'<rect x="0" y="{size * 0.3:.1f}" width="{size}" height="10" fill="#000000" opacity="0.22"/>')
    elif motif == "embers":
        out.append(f'<path d="M0 {size * 0.82} Q{size * 0.5} {size * 0.7} {size} {size * 0.86} L{size} {size} L0 {size} Z" '
                   f'fill="#ff5a1a" opacity="0.16"/>')
    elif motif == "stars":
        c = size / 2
        for k in range(3):
            r = size * (0.16 + 0.12 * k)
            out.append(f'<circle cx="{c}" cy="{c}" r="{r:.1f}" fill="none" stroke="{color}" stroke-width="2" '
                       f'stroke-dasharray="{r * 0.9:.1f} {r * 0.5:.1f}" opacity="0.22" '
                       f'transform="rotate({k * 40} {c} {c})"/>')
    return "".join(out)


def fog_svg(uid, base, smoke, speck=None, seed=5, size=256, motif=None, grain=0.018, frame="iron"):
    """A hidden cell: a dim tile swallowed by slow smoke."""
    defs = K.common_defs(uid, smoke, frame, seed=seed) + f'''
<filter id="{uid}smoke" x="0" y="0" width="100%" height="100%">
  <feTurbulence type="fractalNoise" baseFrequency="{grain}" numOctaves="4" seed="{seed}" result="n"/>
  <feColorMatrix in="n" type="matrix"
    values="0 0 0 0 {int(smoke[1:3], 16) / 255:.3f}  0 0 0 0 {int(smoke[3:5], 16) / 255:.3f}
            0 0 0 0 {int(smoke[5:7], 16) / 255:.3f}  1.6 0 0 0 -0.45"/>
</filter>
<radialGradient id="{uid}bg" cx="0.5" cy="0.5" r="0.7">
  <stop offset="0" stop-color="{K.mix(base, smoke, 0.25)}"/><stop offset="1" stop-color="{K.mix(base, '#000000', 0.5)}"/>
</radialGradient>
<radialGradient id="{uid}vig" cx="0.5" cy="0.5" r="0.72">
  <stop offset="0.55" stop-color="#000" stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity="0.75"/>
</radialGradient>'''
    m, r = size * 0.035, size * 0.09
    rect = f'x="{m}" y="{m}" width="{size - 2 * m}" height="{size - 2 * m}" rx="{r}"'
    body = [f'<rect {rect} fill="url(#{uid}bg)"/>',
            f'<rect {rect} filter="url(#{uid}smoke)"/>',
            f'<rect {rect} filter="url(#{uid}noise)" opacity="0.18"/>']
    if motif:
        body.append(f'<clipPath id="{uid}clip"><rect {rect}/></clipPath>'
                    f'<g clip-path="url(#{uid}clip)">{fog_motif(motif, smoke, random.Random(seed * 3), size)}</g>')
    if speck:
        rnd = random.Random(seed)
        for _ in range(14):
            body.append(f'<circle cx="{rnd.uniform(20, size - 20):.1f}" cy="{rnd.uniform(20, size - 20):.1f}" '
                        f'r="{rnd.uniform(1.2, 3.2):.1f}" fill="{speck}" opacity="{rnd.uniform(0.5, 0.95):.2f}"/>')
    body.append(f'<rect {rect} fill="url(#{uid}vig)"/>')
    body.append(K.frame_rect(uid, size, size, m, r, size * 0.03, smoke, rim=True))
    return K.svg(size, size, defs, "".join(body))


def wall_svg(dungeon, size=256):
    """A solid cell: blocks of the dungeon's stone with dark mortar."""
    d = DUNGEONS[dungeon]
    rnd = random.Random(d["seed"] * 7)
    stone = {"TheHauntedHouse": "#4a3a52", "TheCaves": "#4d5856", "TheVolcano": "#3e2a24",
             "ThePrisons": "#3f4a58", "TheAbyss": "#24142c"}[dungeon]
    uid = dungeon + "W"
    defs = K.common_defs(uid, d["accent"], d["frame"], seed=d["seed"])
    defs += f'''
<linearGradient id="{uid}bevel" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#ffffff" stop-opacity="0.22"/><stop offset="0.25" stop-color="#ffffff" stop-opacity="0"/>
  <stop offset="0.8" stop-color="#000000" stop-opacity="0"/><stop offset="1" stop-color="#000000" stop-opacity="0.45"/>
</linearGradient>
<clipPath id="{uid}clip"><rect x="{size * 0.035}" y="{size * 0.035}" width="{size * 0.93}" height="{size * 0.93}" rx="{size * 0.09}"/></clipPath>'''
    body = [f'<g clip-path="url(#{uid}clip)"><rect width="{size}" height="{size}" fill="#0b090c"/>']
    rows = 5 if dungeon != "TheCaves" else 4
    h = size / rows
    for row in range(rows):
        x = -rnd.uniform(0, h * 1.2) if row % 2 else 0
        while x < size:
            w = rnd.uniform(h * 1.2, h * 2.1)
            shade = K.mix(stone, d["accent2"], rnd.uniform(0.0, 0.18))
            shade = K.mix(shade, "#000000", rnd.uniform(0.0, 0.3))
            gap = 4
            rx = 3 if dungeon != "TheCaves" else 14
            body.append(f'<rect x="{x + gap / 2:.1f}" y="{row * h + gap / 2:.1f}" width="{w - gap:.1f}" '
                        f'height="{h - gap:.1f}" rx="{rx}" fill="{shade}"/>')
            body.append(f'<rect x="{x + gap / 2:.1f}" y="{row * h + gap / 2:.1f}" width="{w - gap:.1f}" '
                        f'height="{h - gap:.1f}" rx="{rx}" fill="url(#{uid}bevel)"/>')
            x += w
    if dungeon in ("TheVolcano", "TheAbyss"):
        # glowing cracks through the stone
        for _ in range(3):
            x, y = rnd.uniform(20, size - 20), rnd.uniform(10, 60)
            path = f"M{x:.0f} {y:.0f}"
            for _ in range(6):
                x += rnd.uniform(-30, 30)
                y += rnd.uniform(20, 40)
                path += f" L{x:.0f} {y:.0f}"
            body.append(f'<path d="{path}" stroke="{d["accent"]}" stroke-width="7" fill="none" opacity="0.35" '
                        f'filter="url(#{uid}glow)"/>')
            body.append(f'<path d="{path}" stroke="{d["accent"]}" stroke-width="2.2" fill="none" opacity="0.9"/>')
    body.append(f'<rect width="{size}" height="{size}" filter="url(#{uid}noise)" opacity="0.3"/></g>')
    body.append(K.frame_rect(uid, size, size, size * 0.035, size * 0.09, size * 0.035, d["accent"], rim=False))
    return K.svg(size, size, defs, "".join(body))


def backdrop_svg(dungeon, width=1080, height=1920):
    """A painted-looking floor background: gradient sky, silhouettes, fog bands, vignette."""
    d = DUNGEONS[dungeon]
    accent, accent2 = d["accent"], d["accent2"]
    uid = dungeon + "B"
    top = K.mix("#050406", accent2, 0.22)
    mid = K.mix("#0c0a10", accent2, 0.38)
    low = K.mix("#070608", accent, 0.16)
    defs = f'''
<linearGradient id="{uid}sky" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="{top}"/><stop offset="0.45" stop-color="{mid}"/><stop offset="1" stop-color="{low}"/>
</linearGradient>
<radialGradient id="{uid}light" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="{accent}" stop-opacity="0.28"/><stop offset="1" stop-color="{accent}" stop-opacity="0"/>
</radialGradient>
<radialGradient id="{uid}vig" cx="0.5" cy="0.5" r="0.78">
  <stop offset="0.5" stop-color="#000" stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity="0.85"/>
</radialGradient>
<filter id="{uid}blur" x="-30%" y="-30%" width="160%" height="160%"><feGaussianBlur stdDeviation="18"/></filter>
<filter id="{uid}soft" x="-30%" y="-30%" width="160%" height="160%"><feGaussianBlur stdDeviation="5"/></filter>
<filter id="{uid}fog" x="0" y="0" width="100%" height="100%">
  <feTurbulence type="fractalNoise" baseFrequency="0.0022 0.006" numOctaves="4" seed="{d['seed']}" result="n"/>
  <feColorMatrix in="n" type="matrix" values="0 0 0 0 {int(accent2[1:3], 16) / 255:.3f}
     0 0 0 0 {int(accent2[3:5], 16) / 255:.3f}  0 0 0 0 {int(accent2[5:7], 16) / 255:.3f}  1.3 0 0 0 -0.5"/>
</filter>
<filter id="{uid}grain" x="0" y="0" width="100%" height="100%">
  <feTurbulence type="fractalNoise" baseFrequency="0.55" numOctaves="2" seed="{d['seed'] + 1}"/>
  <feColorMatrix type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 -1 0.9"/>
</filter>'''
    body = [f'<rect width="{width}" height="{height}" fill="url(#{uid}sky)"/>',
            f'<ellipse cx="{width / 2}" cy="{height * 0.2}" rx="{width * 0.7}" ry="{height * 0.2}" fill="url(#{uid}light)"/>',
            f'<ellipse cx="{width / 2}" cy="{height * 0.95}" rx="{width * 0.8}" ry="{height * 0.18}" fill="url(#{uid}light)"/>']
    sil = K.mix("#000000", accent2, 0.2)
    for (name, x, y, s, rot, flip) in BACKDROPS[dungeon]:
        # icon() centres in a width x width square; (dx, dy) moves the centre to (x, y)
        dx, dy = x - width / 2, y - width / 2
        body.append(f'<g filter="url(#{uid}blur)" opacity="0.35">' +
                    K.icon(name, accent, s / width, dx, dy, size=width, rotate=rot, flip=flip) + '</g>')
        # a thick outline of the same colour closes the icon's small openings: a solid shape
        bold = f'stroke="{sil}" stroke-width="7" stroke-linejoin="round"'
        body.append(f'<g filter="url(#{uid}soft)" opacity="0.8">' +
                    K.icon(name, sil, s / width, dx, dy, size=width, rotate=rot, flip=flip, extra=bold) + '</g>')
    body.append(f'<rect width="{width}" height="{height}" filter="url(#{uid}fog)" opacity="0.55"/>')
    # the board area stays calm and a little darker, so cells read well on top
    body.append(f'<rect x="40" y="{height * 0.2}" width="{width - 80}" height="{height * 0.6}" rx="60" '
                f'fill="#000" opacity="0.28" filter="url(#{uid}blur)"/>')
    if dungeon == "TheVolcano":
        rnd = random.Random(31)
        for _ in range(90):
            body.append(f'<circle cx="{rnd.uniform(0, width):.0f}" cy="{rnd.uniform(0, height):.0f}" '
                        f'r="{rnd.uniform(1.5, 4.5):.1f}" fill="{rnd.choice(["#ffb04a", "#ff7a1f", "#ffd08a"])}" '
                        f'opacity="{rnd.uniform(0.35, 0.9):.2f}"/>')
    if dungeon == "TheAbyss":
        rnd = random.Random(41)
        for _ in range(120):
            body.append(f'<circle cx="{rnd.uniform(0, width):.0f}" cy="{rnd.uniform(0, height):.0f}" '
                        f'r="{rnd.uniform(0.8, 2.6):.1f}" fill="{rnd.choice(["#ff3fb0", "#ffffff", "#c070ff"])}" '
                        f'opacity="{rnd.uniform(0.3, 0.9):.2f}"/>')
    if dungeon == "TheCaves":
        rnd = random.Random(21)
        for _ in range(40):
            x = rnd.uniform(0, width)
            body.append(f'<path d="M{x:.0f} 0 l{rnd.uniform(6, 18):.0f} {rnd.uniform(40, 160):.0f} '
                        f'l{rnd.uniform(6, 18):.0f} -{rnd.uniform(40, 160):.0f} Z" fill="#000" opacity="0.55"/>')
    body.append(f'<rect width="{width}" height="{height}" filter="url(#{uid}grain)" opacity="0.0"/>')
    body.append(f'<rect width="{width}" height="{height}" fill="url(#{uid}vig)"/>')
    return K.svg(width, height, defs, "".join(body))


def map_svg(dungeon, size=384):
    d = DUNGEONS[dungeon]
    uid = dungeon + "M"
    defs = K.common_defs(uid, d["accent"], "gold", glow_blur=26, seed=d["seed"]) + f'''
<radialGradient id="{uid}bg" cx="0.5" cy="0.45" r="0.6">
  <stop offset="0" stop-color="{K.mix('#141018', d['accent2'], 0.45)}"/>
  <stop offset="1" stop-color="{K.mix('#050406', d['accent2'], 0.1)}"/>
</radialGradient>'''
    c, r = size / 2, size * 0.44
    icon = MAP_LANDMARKS[dungeon]
    body = [f'<circle cx="{c}" cy="{c}" r="{r}" fill="url(#{uid}bg)"/>',
            f'<circle cx="{c}" cy="{c}" r="{r}" filter="url(#{uid}noise)" opacity="0.2"/>',
            f'<g filter="url(#{uid}glow)" opacity="0.9">' + K.icon(icon, d["accent"], 0.6, 0, 0, size) + '</g>',
            f'<g filter="url(#{uid}shadow)">' + K.icon(icon, f"url(#{uid}parch)", 0.6, 0, 0, size) + '</g>',
            f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="#000" stroke-width="{size * 0.07}" opacity="0.8"/>',
            f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="url(#{uid}frame)" stroke-width="{size * 0.04}"/>',
            f'<circle cx="{c}" cy="{c}" r="{r - size * 0.03}" fill="none" stroke="{d["accent"]}" '
            f'stroke-width="2" opacity="0.7"/>']
    for k in range(8):
        import math
        a = math.pi * 2 * k / 8 - math.pi / 2
        x, y = c + math.cos(a) * r, c + math.sin(a) * r
        body.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{size * 0.022}" fill="url(#{uid}frame)" stroke="#000"/>')
    return K.svg(size, size, defs, "".join(body))


# ---------------------------------------------------------------- interface pictures

def ui_icon(uid, name, accent, fill=None, size=128, scale=0.86, dy=0, frame=None):
    """A free-standing icon (no tile) with its glow and drop shadow, for bars and buttons."""
    defs = K.common_defs(uid, accent, frame or "gold", glow_blur=18)
    f = fill or f"url(#{uid}parch)"
    body = (f'<g filter="url(#{uid}glow)" opacity="0.8">' + K.icon(name, accent, scale, 0, dy, size) + '</g>'
            f'<g filter="url(#{uid}shadow)">' + K.icon(name, f, scale, 0, dy, size) + '</g>')
    return K.svg(size, size, defs, body)


def round_button(uid, name, accent, fill=None, size=160, scale=0.5, frame="gold"):
    defs = K.common_defs(uid, accent, frame, glow_blur=16) + f'''
<radialGradient id="{uid}bg" cx="0.5" cy="0.38" r="0.65">
  <stop offset="0" stop-color="{K.mix('#2a2228', accent, 0.35)}"/><stop offset="1" stop-color="#0a0809"/>
</radialGradient>'''
    c, r = size / 2, size * 0.42
    f = fill or f"url(#{uid}parch)"
    body = (f'<circle cx="{c}" cy="{c}" r="{r}" fill="url(#{uid}bg)"/>'
            f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="#000" stroke-width="{size * 0.08}" opacity="0.7"/>'
            f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="url(#{uid}frame)" stroke-width="{size * 0.045}"/>'
            f'<g filter="url(#{uid}glow)" opacity="0.8">' + K.icon(name, accent, scale, 0, 0, size) + '</g>'
            f'<g filter="url(#{uid}shadow)">' + K.icon(name, f, scale, 0, 0, size) + '</g>')
    return K.svg(size, size, defs, body)


def bar_svg(uid, width, height, pressed=False, accent="#d4a23c", radius=None):
    """A wide framed plate (buttons, panels): bevelled dark wood-leather inside a gold rim."""
    r = radius if radius is not None else height * 0.28
    top = "#3a2a20" if not pressed else "#1c140f"
    bot = "#1a120d" if not pressed else "#2a1e16"
    defs = K.common_defs(uid, accent, "gold") + f'''
<linearGradient id="{uid}fill" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bot}"/>
</linearGradient>
<linearGradient id="{uid}sheen" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#fff" stop-opacity="{0.18 if not pressed else 0.04}"/>
  <stop offset="0.5" stop-color="#fff" stop-opacity="0"/>
</linearGradient>'''
    m = 6
    w = max(4.0, min(width, height) * 0.05)
    rect = f'x="{m}" y="{m}" width="{width - 2 * m}" height="{height - 2 * m}" rx="{r}"'
    body = (f'<rect {rect} fill="url(#{uid}fill)"/>'
            f'<rect {rect} filter="url(#{uid}noise)" opacity="0.2"/>'
            f'<rect {rect} fill="url(#{uid}sheen)"/>' +
            K.frame_rect(uid, width, height, m, r, w, accent, rim=True))
    if pressed:
        body += f'<rect {rect} fill="#000" opacity="0.25"/>'
    return K.svg(width, height, defs, body)


def panel_svg(uid, width=768, height=768):
    """Dialog frame: dark parchment-lit panel with an ornate gold border and corner pieces
    (the corners stay inside 96 px, so it stretches as nine slices)."""
    defs = K.common_defs(uid, GOLD, "gold") + f'''
<radialGradient id="{uid}bg" cx="0.5" cy="0.35" r="0.8">
  <stop offset="0" stop-color="#2b2129"/><stop offset="1" stop-color="#0c090c"/>
</radialGradient>'''
    m, r, w = 10, 40, 12
    rect = f'x="{m}" y="{m}" width="{width - 2 * m}" height="{height - 2 * m}" rx="{r}"'
    body = [f'<rect {rect} fill="url(#{uid}bg)"/>', f'<rect {rect} filter="url(#{uid}noise)" opacity="0.25"/>',
            K.frame_rect(uid, width, height, m, r, w, GOLD, rim=True)]
    i = m + 26
    body.append(f'<rect x="{i}" y="{i}" width="{width - 2 * i}" height="{height - 2 * i}" rx="{r - 14}" '
                f'fill="none" stroke="{GOLD}" stroke-opacity="0.35" stroke-width="2" stroke-dasharray="2 8"/>')
    for (x, y, rot) in [(m, m, 0), (width - m, m, 90), (width - m, height - m, 180), (m, height - m, 270)]:
        body.append(f'<g transform="translate({x} {y}) rotate({rot})">'
                    f'<path d="M6 6 L78 6 Q46 18 38 38 Q18 46 6 78 Z" fill="url(#{uid}frame)" stroke="#000" '
                    f'stroke-width="2"/><circle cx="24" cy="24" r="8" fill="#b01c22" stroke="#000" stroke-width="2"/></g>')
    return K.svg(width, height, defs, "".join(body))


def tile_frame_svg(uid, size=256):
    """Frame alone, transparent inside, to lay over any cell picture."""
    defs = K.common_defs(uid, GOLD, "bronze")
    m, r, w = size * 0.035, size * 0.09, size * 0.035
    return K.svg(size, size, defs, K.frame_rect(uid, size, size, m, r, w, GOLD, rim=True) +
                 K.corner_ornaments(uid, size, size, m, 1, GOLD))


def card_back_svg(uid, width=256, height=352):
    defs = K.common_defs(uid, "#b070ff", "gold", glow_blur=20) + f'''
<radialGradient id="{uid}bg" cx="0.5" cy="0.5" r="0.7">
  <stop offset="0" stop-color="#3a1f4a"/><stop offset="1" stop-color="#0d0710"/>
</radialGradient>
<pattern id="{uid}dia" width="32" height="32" patternUnits="userSpaceOnUse">
  <path d="M16 0 L32 16 L16 32 L0 16 Z" fill="none" stroke="#d4a23c" stroke-opacity="0.22" stroke-width="1.5"/>
</pattern>'''
    m, r = 8, 22
    rect = f'x="{m}" y="{m}" width="{width - 2 * m}" height="{height - 2 * m}" rx="{r}"'
    body = (f'<rect {rect} fill="url(#{uid}bg)"/><rect {rect} fill="url(#{uid}dia)"/>'
            f'<g transform="translate(0 {(height - width) / 2})">'
            f'<g filter="url(#{uid}glow)" opacity="0.9">' + K.icon("dragon-spiral", "#b070ff", 0.62, 0, 0, width) +
            '</g><g filter="url(#{uid}shadow)">'.replace("{uid}", uid) +
            K.icon("dragon-spiral", f"url(#{uid}parch)", 0.62, 0, 0, width) + '</g></g>' +
            K.frame_rect(uid, width, height, m, r, 9, GOLD, rim=True) +
            K.corner_ornaments(uid, width, height, m, 2, "#b070ff"))
    return K.svg(width, height, defs, body)


def logo_svg(uid, size=512):
    """The curtain's turning emblem: a skull in a ring of runes."""
    import math
    defs = K.common_defs(uid, "#b070ff", "gold", glow_blur=20) + f'''
<radialGradient id="{uid}bg" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="#2a1830"/><stop offset="1" stop-color="#08050a"/>
</radialGradient>'''
    c = size / 2
    body = [f'<circle cx="{c}" cy="{c}" r="{size * 0.46}" fill="url(#{uid}bg)"/>',
            f'<circle cx="{c}" cy="{c}" r="{size * 0.46}" fill="none" stroke="url(#{uid}frame)" stroke-width="14"/>',
            f'<circle cx="{c}" cy="{c}" r="{size * 0.36}" fill="none" stroke="url(#{uid}frame)" stroke-width="5"/>']
    colours = [DUNGEONS[k]["accent"] for k in DUNGEON_ORDER]
    for k in range(5):
        a = math.pi * 2 * k / 5 - math.pi / 2
        x, y = c + math.cos(a) * size * 0.41, c + math.sin(a) * size * 0.41
        body.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{size * 0.035}" fill="{colours[k]}" stroke="#000" stroke-width="3"/>')
    for k in range(40):
        a = math.pi * 2 * k / 40
        x1, y1 = c + math.cos(a) * size * 0.37, c + math.sin(a) * size * 0.37
        x2, y2 = c + math.cos(a) * size * (0.385 if k % 2 else 0.395), c + math.sin(a) * size * (0.385 if k % 2 else 0.395)
        body.append(f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="#d4a23c" stroke-width="3"/>')
    body.append(f'<g filter="url(#{uid}glow)" opacity="0.9">' + K.icon("crowned-skull", "#b070ff", 0.56, 0, 0, size) + '</g>')
    body.append(f'<g filter="url(#{uid}shadow)">' + K.icon("crowned-skull", f"url(#{uid}parch)", 0.56, 0, 0, size) + '</g>')
    return K.svg(size, size, defs, "".join(body))


def skyline(uid, width, height):
    """A ruined keep on a hill: towers with pointed roofs, battlements and a few lit windows."""
    rnd = random.Random(1234)
    ground = height * 0.78
    dark = "#050306"
    shapes = [f'<ellipse cx="{width / 2}" cy="{height * 1.02}" rx="{width * 0.95}" ry="{height * 0.26}" fill="{dark}"/>']
    towers = [(150, 260, 70), (300, 430, 90), (540, 640, 120), (770, 470, 95), (930, 300, 70)]
    lights = []
    for (x, tall, w) in towers:
        top = ground - tall
        shapes.append(f'<rect x="{x - w / 2}" y="{top}" width="{w}" height="{tall + 80}" fill="{dark}"/>')
        roof = w * 1.25
        shapes.append(f'<path d="M{x - roof / 2} {top + 2} L{x} {top - tall * 0.45} L{x + roof / 2} {top + 2} Z" fill="{dark}"/>')
        for k in range(rnd.randint(1, 3)):
            wx, wy = x + rnd.uniform(-w * 0.25, w * 0.15), top + rnd.uniform(30, tall * 0.7)
            lights.append(f'<rect x="{wx:.0f}" y="{wy:.0f}" width="12" height="22" rx="6" fill="#ffc860"/>')
    # curtain walls with battlements between the towers
    for (a, b) in zip(towers, towers[1:]):
        x1, x2 = a[0], b[0]
        wall_top = ground - 150
        shapes.append(f'<rect x="{x1}" y="{wall_top}" width="{x2 - x1}" height="200" fill="{dark}"/>')
        x = x1 + 10
        while x < x2 - 20:
            shapes.append(f'<rect x="{x}" y="{wall_top - 22}" width="22" height="24" fill="{dark}"/>')
            x += 40
    glow = "".join(shapes)
    return (f'<g filter="url(#{uid}blur)" opacity="0.6" fill="#8a4fd0">' + glow.replace(dark, "#8a4fd0") + '</g>' +
            glow + f'<g filter="url(#{uid}blur2)">' + "".join(lights) + '</g>' + "".join(lights))


def title_background_svg(width=1080, height=1920):
    uid = "title"
    defs = f'''
<linearGradient id="{uid}sky" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#07050a"/><stop offset="0.5" stop-color="#1d1028"/><stop offset="1" stop-color="#0a0608"/>
</linearGradient>
<radialGradient id="{uid}moon" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="#f3e6c0" stop-opacity="0.55"/><stop offset="1" stop-color="#f3e6c0" stop-opacity="0"/>
</radialGradient>
<radialGradient id="{uid}vig" cx="0.5" cy="0.5" r="0.78">
  <stop offset="0.5" stop-color="#000" stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity="0.85"/>
</radialGradient>
<filter id="{uid}blur" x="-30%" y="-30%" width="160%" height="160%"><feGaussianBlur stdDeviation="22"/></filter>
<filter id="{uid}blur2" x="-100%" y="-100%" width="300%" height="300%"><feGaussianBlur stdDeviation="8"/></filter>
<filter id="{uid}fog" x="0" y="0" width="100%" height="100%">
  <feTurbulence type="fractalNoise" baseFrequency="0.002 0.007" numOctaves="4" seed="9"/>
  <feColorMatrix type="matrix" values="0 0 0 0 0.55  0 0 0 0 0.42  0 0 0 0 0.66  1.3 0 0 0 -0.5"/>
</filter>'''
    body = [f'<rect width="{width}" height="{height}" fill="url(#{uid}sky)"/>',
            f'<circle cx="{width * 0.5}" cy="{height * 0.3}" r="420" fill="url(#{uid}moon)"/>',
            f'<circle cx="{width * 0.5}" cy="{height * 0.3}" r="150" fill="#efe0b8" opacity="0.85"/>',
            skyline(uid, width, height),
            f'<rect width="{width}" height="{height}" filter="url(#{uid}fog)" opacity="0.6"/>']
    rnd = random.Random(77)
    for _ in range(110):
        body.append(f'<circle cx="{rnd.uniform(0, width):.0f}" cy="{rnd.uniform(0, height * 0.55):.0f}" '
                    f'r="{rnd.uniform(0.8, 2.4):.1f}" fill="#fff6d8" opacity="{rnd.uniform(0.2, 0.9):.2f}"/>')
    body.append(f'<rect width="{width}" height="{height}" fill="url(#{uid}vig)"/>')
    return K.svg(width, height, defs, "".join(body))


def particle_svg(kind, size):
    if kind == "spark":
        defs = '''<radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff"/>
<stop offset="0.3" stop-color="#fff6d0" stop-opacity="0.8"/><stop offset="1" stop-color="#ffd060" stop-opacity="0"/></radialGradient>'''
        c = size / 2
        s = size * 0.48
        body = (f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#g)"/>'
                f'<path d="M{c} {c - s} Q{c} {c} {c + s} {c} Q{c} {c} {c} {c + s} Q{c} {c} {c - s} {c} Q{c} {c} {c} {c - s} Z" fill="#fff"/>')
        return K.svg(size, size, defs, body)
    if kind == "smoke":
        defs = '''<filter id="f" x="0" y="0" width="100%" height="100%">
<feTurbulence type="fractalNoise" baseFrequency="0.03" numOctaves="4" seed="4"/>
<feColorMatrix type="matrix" values="0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  1.4 0 0 0 -0.35"/></filter>
<radialGradient id="m" cx="0.5" cy="0.5" r="0.5"><stop offset="0.2" stop-color="#fff"/><stop offset="1" stop-color="#000"/></radialGradient>
<mask id="k"><rect width="100%" height="100%" fill="url(#m)"/></mask>'''
        body = f'<rect width="{size}" height="{size}" filter="url(#f)" mask="url(#k)"/>'
        return K.svg(size, size, defs, body)
    defs = '''<radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff"/>
<stop offset="0.35" stop-color="#fff" stop-opacity="0.45"/><stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>'''
    return K.svg(size, size, defs, f'<circle cx="{size / 2}" cy="{size / 2}" r="{size / 2}" fill="url(#g)"/>')


def ui_jobs():
    jobs = [
        Job("UI/TileFrame.png", tile_frame_svg("uiframe")),
        Job("UI/Button.png", bar_svg("uibtn", 480, 160)),
        Job("UI/ButtonPressed.png", bar_svg("uibtnp", 480, 160, pressed=True)),
        Job("UI/Panel.png", panel_svg("uipanel")),
        Job("UI/Close.png", round_button("uiclose", "cancel", RED, fill="#f3d9c0", size=128, scale=0.62)),
        Job("UI/Lock.png", ui_icon("uilock", "padlock", GOLD, fill=GOLD_FILL)),
        Job("UI/Skull.png", ui_icon("uiskull", "death-skull", RED)),
        Job("UI/Cross.png", ui_icon("uicross", "cross-mark", "#ff6040", fill="#e03a2c")),
        Job("UI/Heart.png", ui_icon("uiheart", "hearts", RED, fill="#e0303c")),
        Job("UI/ShieldIcon.png", ui_icon("uishield", "checked-shield", "#7fb0e0")),
        Job("UI/SwordIcon.png", ui_icon("uisword", "broadsword", "#9fb4c8", fill="#d2dae2")),
        Job("UI/PotionIcon.png", ui_icon("uipotion", "health-potion", RED, fill="#f07060")),
        Job("UI/TonicIcon.png", ui_icon("uitonic", "round-potion", "#4a9cff", fill="#8cc4ff")),
        Job("UI/PortalStone.png", ui_icon("uistone", "rune-stone", "#b070ff", fill="#d8b8ff")),
        Job("UI/CoinIcon.png", ui_icon("uicoin", "crown-coin", GOLD, fill=GOLD_FILL)),
        Job("UI/ScrollButton.png", round_button("uiscroll", "tied-scroll", GOLD)),
        Job("UI/Settings.png", round_button("uisettings", "cog", "#9fb4c8")),
        Job("UI/SoundOn.png", round_button("uisndon", "speaker", GOLD)),
        Job("UI/SoundOff.png", round_button("uisndoff", "speaker-off", "#806050", fill="#9a8a78")),
        Job("UI/MusicOn.png", round_button("uimuson", "musical-notes", GOLD)),
        Job("UI/MusicOff.png", round_button("uimusoff", "musical-notes", "#806050", fill="#6a5e54")),
        Job("UI/Positive.png", ui_icon("uipos", "thumb-up", "#5fe08a", fill="#a8f0b8")),
        Job("UI/Negative.png", ui_icon("uineg", "thumb-down", RED, fill="#f08070")),
        Job("UI/Frozen.png", ui_icon("uifrozen", "ice-cube", "#7fd8ff", fill="#c8f0ff")),
        Job("UI/CardBack.png", card_back_svg("uicard")),
        Job("UI/Logo.png", logo_svg("uilogo")),
        Job("UI/TitleBackground.png", title_background_svg(), post="background"),
        Job("UI/Particles/Spark.png", particle_svg("spark", 64)),
        Job("UI/Particles/Smoke.png", particle_svg("smoke", 128)),
        Job("UI/Particles/Glow.png", particle_svg("glow", 128)),
        # tap-the-treasures cells: an empty slot, a skull, and the three treasures
        Job("UI/TapTap/TapNone.png", K.tile("tapn", [], "#504048", "#504048", "iron", glow=0)),
        Job("UI/TapTap/TapSkull.png", K.tile("taps", [L("death-skull", 0.66)], RED, RED, "iron")),
        Job("UI/TapTap/TapCoin.png", K.tile("tapc", [L("crown-coin", 0.66, fill=GOLD_FILL)], GOLD, GOLD, "gold")),
        Job("UI/TapTap/TapNugget.png", K.tile("tapg", [L("gold-nuggets", 0.7, fill=GOLD_FILL)], GOLD, GOLD, "gold")),
        Job("UI/TapTap/TapGem.png", K.tile("tapd", [L("cut-diamond", 0.62, fill="#bff0ff")], "#5fd6ff", GOLD, "gold")),
    ]
    for name, (accent, icon_name) in SKILLS.items():
        jobs.append(Job(f"UI/Skills/{name}.png", round_button("sk" + name, icon_name, accent, size=160, scale=0.56,
                                                              frame="ember")))
    for name, (accent, icon_name) in ATTACK_TYPES.items():
        jobs.append(Job(f"UI/AttackTypes/{name}.png", round_button("at" + name, icon_name, accent, size=160,
                                                                   scale=0.56, frame="iron")))
    for i, icon_name in enumerate(TALENTS):
        frame, orn, accent = TALENT_TIERS[i // 3]
        jobs.append(Job(f"UI/Talents/Talent_{i}.png", K.tile(f"tal{i}", [L(icon_name, 0.66)], accent, "#8a4fd0",
                                                             frame, ornaments=orn)))
    for dungeon in DUNGEON_ORDER:
        jobs.append(Job(f"UI/Map/{dungeon}Map.png", map_svg(dungeon)))
    return jobs


def all_jobs():
    jobs = enemy_jobs()
    for name in TREASURES:
        jobs.append(Job(f"Treasures/{name}.png", treasure_svg(name)))
    for name, (accent, symbol) in SCROLLS.items():
        jobs.append(Job(f"Scrolls/{name}.png", scroll_svg(name, accent, symbol)))
    for i in range(len(SWORDS)):
        jobs.append(Job(f"Swords/Sword_{i}.png", sword_svg(i)))
    jobs += town_jobs()
    jobs += depth_event_jobs()
    jobs += root_tile_jobs()
    jobs.append(Job("fog.png", fog_svg("fog", "#1a1620", "#9a8cb0", seed=5)))
    for i, (dungeon, (base, smoke, speck, motif, grain)) in enumerate(FOGS.items()):
        # The volcano's fog keeps the name the board has always loaded it by.
        name = "fogVolcano.png" if dungeon == "TheVolcano" else f"fog{dungeon}.png"
        jobs.append(Job(name, fog_svg("fog" + dungeon, base, smoke, speck, seed=5 + i, motif=motif, grain=grain,
                                      frame=DUNGEONS[dungeon]["frame"])))
    for dungeon in DUNGEON_ORDER:
        jobs.append(Job(f"Dungeons/{dungeon}.png", backdrop_svg(dungeon), post="background"))
        jobs.append(Job(f"Dungeons/{dungeon}Wall.png", wall_svg(dungeon)))
    for dungeon, names in DECOR.items():
        for i, name in enumerate(names):
            jobs.append(Job(f"Decor/{dungeon}{i + 1}.png", decor_svg(dungeon, name)))
    jobs.append(Job("Decor/Torch.png", torch_svg()))
    jobs += ui_jobs()
    return jobs


# Pictures that must be byte-identical because the texture cache keys by file name alone.
COPIES = ([(f"Treasures/{n}.png", f"Town/{n}.png") for n in SHARED_WITH_TREASURES] +
          [(f"Enemies/{n}.png", f"DepthEvents/{n}.png") for n in BOSS_EVENTS])


BACKGROUND_LIMIT = 390 * 1024


def render(job, out, work):
    target = os.path.join(out, job.rel)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    src = os.path.join(work, job.rel.replace("/", "__") + ".svg")
    with open(src, "w", encoding="utf-8") as handle:
        handle.write(job.svg_text)
    raw = src[:-4] + ".png"
    subprocess.run(["rsvg-convert", "-o", raw, src], check=True)
    if shutil.which("pngquant"):
        # a palette keeps the folder small; backgrounds get less dithering until they fit
        tries = [["--floyd=0.5"], ["--floyd=0.3"], ["--nofs"]] if job.post == "background" else [[]]
        for extra in tries:
            subprocess.run(["pngquant", "--quality", "55-95", "--speed", "1", "--strip", "-f", *extra,
                            "-o", target, raw], check=True)
            if os.path.getsize(target) <= BACKGROUND_LIMIT:
                break
    else:
        print("warning: pngquant is missing, writing full-colour PNGs (larger files)", file=sys.stderr)
        subprocess.run(["convert", raw, "-strip", "-define", "png:compression-level=9",
                        "-define", "png:exclude-chunks=date,time", "PNG32:" + target], check=True)
    return job.rel


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=DEFAULT_OUT)
    parser.add_argument("--only", default="", help="build only pictures whose path starts with this")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    args = parser.parse_args()
    jobs = [j for j in all_jobs() if j.rel.startswith(args.only)]
    if not args.only:
        # the credits name every icon the pictures are drawn from
        with open(os.path.join(HERE, "ICONS_USED.txt"), "w", encoding="utf-8") as handle:
            handle.write("".join(name + "\n" for name in sorted(K.USED)))
    with tempfile.TemporaryDirectory(prefix="grimhollow-art-") as work:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for rel in pool.map(lambda j: render(j, args.out, work), jobs):
                print("built", rel)
    for src, dst in COPIES:
        if os.path.exists(os.path.join(args.out, src)) and (not args.only or dst.startswith(args.only)
                                                            or src.startswith(args.only)):
            os.makedirs(os.path.dirname(os.path.join(args.out, dst)), exist_ok=True)
            shutil.copyfile(os.path.join(args.out, src), os.path.join(args.out, dst))
            print("copied", src, "->", dst)
    return 0


if __name__ == "__main__":
    sys.exit(main())
