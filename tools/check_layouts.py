#!/usr/bin/env python3
"""Checks the designer tables in assets/data before they ship.

Floor layouts: 5 x 8 board, cell = row * 5 + column, row 0 on top; every index on the
board; entrance, both stairs and the boss cell distinct and open; every open cell
reachable from the entrance through orthogonal open neighbours.
Other tables: header order, one row per identifier, cross-references, bosses, shop
families at every building level, trivia answers. Standard library only.

Usage: python3 tools/check_layouts.py [--show] [assets/data folder]
       python3 tools/check_layouts.py --walls LAYOUT_FILE
  --show   also draws every layout ('#' wall, E entrance, 1/2 stairs, B boss cell)
  --walls  prints how each row's wall code and cells read ('ID ok W...' or 'ID error ...')
Exit code 0 when every check passes, 1 otherwise.
"""
import csv
import os
import re
import sys

COLS, ROWS = 5, 8
CELLS = COLS * ROWS

HEADERS = {
    "DungeonData": ["MaxEnemiesPerFloor", "MaxTreasuresPerFloor", "MaxScrollsPerFloor", "MaxQuestsPerFloor",
                    "DungeonMultiplier", "NameEn", "Boss", "DepthEventChances", "EntranceQuote"],
    "EnemyData": ["MinHealth", "MaxHealth", "MinAttack", "MaxAttack", "MinDefense", "MaxDefense",
                  "ChanceToDamageDefense", "ChanceToCrit", "DamageToDefense", "Dungeon", "PopulateFromDepth",
                  "IsBoss", "Skill", "SkillStack", "Type", "NameEn", "QuoteEn", "QuoteByEn", "CountToReach1",
                  "CountToReach2", "CountToReach3", "CountToReach4", "CountToReach5", "BaseReward", "BaseLoot"],
    "TalentsData": ["Level", "Name", "Description"],
    "TownItemsData": ["NameEn", "ItemDescription", "Building", "BasePrice", "BuildingLevel", "Discount", "Power",
                      "MaxCarry"],
    "EnemySkillsData": ["NameEn", "Description", "WithAttackDamage", "ItStack", "StackHealthDamage",
                        "StackShieldDamage", "StackSwordDamage", "StackPotionDamage"],
    "TriviaData": ["TriviaQuestion", "Options", "CorrectOptionIndex"],
    "TreasureData": ["NameEn", "ConvertsInCoins", "ValueInCoins", "QuantityAsRewardMin", "QuantityAsRewardMax"],
    "ScrollData": ["NormalNameEn", "NormalDescriptionEn", "CombatDescriptionEn"],
    "TipsData": ["TipEn"],
    "DepthEventData": ["TitleEn", "DescriptionEn", "Positive"],
    "LayoutData": ["Layout", "EntranceTile", "ExitTileOne", "ExitTileTwo", "BossTile"],
}

DUNGEONS = ["TheHauntedHouse", "TheCaves", "TheVolcano", "ThePrisons", "TheAbyss"]
ENEMIES = ["Rat", "Fly", "Ghost", "Doll", "Zombie", "Bat", "Spider", "Blob", "Wolf", "Orc", "AshZombie", "Imp",
           "DragonCub", "FireGolem", "Demon", "Phoenix", "Crow", "Guard", "SkeletonWarrior", "PrisonBot",
           "LivingArmor", "VoidParasite", "VoidGhast", "VoidSpider", "VoidBeast", "VoidHunter", "VoidTentacle",
           "VoidMadWizard", "Scarecrow", "SpiderQueen", "FireDragon", "Executioner", "VoidKing"]
BOSSES = ["Scarecrow", "SpiderQueen", "FireDragon", "Executioner", "VoidKing"]
HOMES = {  # first..last ordinary kind of each dungeon, in identifier order
    "TheHauntedHouse": ("Rat", "Zombie"), "TheCaves": ("Bat", "Orc"), "TheVolcano": ("AshZombie", "Phoenix"),
    "ThePrisons": ("Crow", "LivingArmor"), "TheAbyss": ("VoidParasite", "VoidMadWizard"),
}
SKILLS = ["None", "Leech", "Poison", "Bleed", "Slam", "Disease", "Disintegrate", "Trapper"]
FAMILIES = ["Potion", "Tonic", "Shield", "Sword", "Stone", "Sierum"]
IDS = {
    "DungeonData": DUNGEONS,
    "EnemyData": ENEMIES,
    "TalentsData": [f"Talent{i}" for i in range(15)],
    "TownItemsData": [f"{f}{n}" for f in FAMILIES for n in range(5)],
    # None is reserved by every identifier enumeration: a skill-less enemy has no skill record
    "EnemySkillsData": SKILLS[1:],
    "TriviaData": [f"Trivia_{i}" for i in range(20)],
    "TreasureData": ["Coin", "Nugget", "Gem", "Potion", "Tonic", "Scroll", "Shield", "Stone"],
    "ScrollData": ["Vampirism", "Healing", "Fire", "Ice", "Portal", "Vision", "Strenght", "Gold"],
    "TipsData": ["Tip_0", "Tip_1", "Tip_2", "Tip_4", "Tip_5", "Tip_6", "Tip_3"] + [f"Tip_{i}" for i in range(7, 22)],
    "DepthEventData": ["EnragedMonsters", "InfectedWounds", "Invasion", "CursedTreasure", "SpoiledPotions",
                       "MagicBlackout", "PainFree", "Lucky", "WellRested", "LightsUp", "HiddenAttacks"] + BOSSES,
    "LayoutData": [f"L_{i}" for i in range(27)],
}
ENEMY_TYPES = {"Animal", "Undead", "Magical", "Humanoid"}
BUILDINGS = {"Alchemist", "Blacksmith", "Hunter", "Wizard"}
INT_COLUMNS = {
    "DungeonData": ["MaxEnemiesPerFloor", "MaxTreasuresPerFloor", "MaxScrollsPerFloor", "MaxQuestsPerFloor",
                    "DungeonMultiplier", "DepthEventChances"],
    "EnemyData": ["MinHealth", "MaxHealth", "MinAttack", "MaxAttack", "MinDefense", "MaxDefense",
                  "ChanceToDamageDefense", "ChanceToCrit", "DamageToDefense", "PopulateFromDepth", "SkillStack",
                  "CountToReach1", "CountToReach2", "CountToReach3", "CountToReach4", "CountToReach5",
                  "BaseReward", "BaseLoot"],
    "TalentsData": ["Level"],
    "TownItemsData": ["BasePrice", "BuildingLevel", "Discount", "Power", "MaxCarry"],
    "EnemySkillsData": ["StackHealthDamage", "StackShieldDamage", "StackSwordDamage", "StackPotionDamage"],
    "TriviaData": ["CorrectOptionIndex"],
    "TreasureData": ["ValueInCoins", "QuantityAsRewardMin", "QuantityAsRewardMax"],
    "LayoutData": ["EntranceTile", "ExitTileOne", "ExitTileTwo", "BossTile"],
}
BOOL_COLUMNS = {"EnemyData": ["IsBoss"], "EnemySkillsData": ["WithAttackDamage", "ItStack"],
                "TreasureData": ["ConvertsInCoins"], "DepthEventData": ["Positive"]}
# Longest texts that still fit the phone dialogs comfortably.
TEXT_LIMITS = {("TipsData", "TipEn"): 100, ("DungeonData", "EntranceQuote"): 110, ("EnemyData", "QuoteEn"): 90,
               ("ScrollData", "NormalDescriptionEn"): 110, ("ScrollData", "CombatDescriptionEn"): 110,
               ("TalentsData", "Description"): 90, ("DepthEventData", "DescriptionEn"): 90,
               ("EnemySkillsData", "Description"): 110, ("TriviaData", "TriviaQuestion"): 80}

errors = []


def fail(msg):
    errors.append(msg)


# The wall code and whole-number cells are read exactly as the game's table
# loader reads them (tests compare the two on the same rows):
# - wall code: every run of ASCII digits 0-9 is one cell index, anything else
#   (commas, spaces, a minus sign, other scripts' digits) only separates;
# - a whole number: spaces and tabs around it (and a trailing CR) are ignored,
#   one leading "+" is allowed, then an optional "-" and ASCII digits.
WALL_RUN = re.compile(r"[0-9]+")
INT_CELL = re.compile(r"\+?(-?[0-9]+)")
INT32 = (-2**31, 2**31 - 1)


def parse_walls(code):
    return [int(x) for x in WALL_RUN.findall(code)]


def read_int(cell):
    t = cell.lstrip(" \t").rstrip(" \t\r")
    m = INT_CELL.fullmatch(t)
    if not m:
        return None
    v = int(m.group(1))
    return v if INT32[0] <= v <= INT32[1] else None


def wall_code_problem(code):
    walls = parse_walls(code)
    for w in walls:
        if not 0 <= w < CELLS:
            return f"wall {w} off the board"
    if len(set(walls)) != len(walls):
        return "a wall is listed twice"
    return None


def load(folder, table):
    path = os.path.join(folder, table + ".csv")
    if not os.path.exists(path):
        fail(f"{table}: file missing")
        return []
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    if not rows:
        fail(f"{table}: empty file")
        return []
    header = rows[0]
    if header != ["Identifier"] + HEADERS[table]:
        fail(f"{table}: header {header} != {['Identifier'] + HEADERS[table]}")
        return []
    records = []
    for n, row in enumerate(rows[1:], start=2):
        if len(row) != len(header):
            fail(f"{table} line {n}: {len(row)} cells, expected {len(header)}")
            continue
        records.append(dict(zip(header, row)))
    return records


def check_table_basics(table, records):
    ids = [r["Identifier"] for r in records]
    for i in IDS[table]:
        if ids.count(i) != 1:
            fail(f"{table}: identifier {i} has {ids.count(i)} rows, expected 1")
    for i in ids:
        if i not in IDS[table]:
            fail(f"{table}: unknown identifier {i}")
    for r in records:
        for col in INT_COLUMNS.get(table, []):
            if read_int(r[col]) is None:
                fail(f"{table} {r['Identifier']}: {col} '{r[col]}' is not an integer")
        for col in BOOL_COLUMNS.get(table, []):
            if r[col] not in ("true", "false"):
                fail(f"{table} {r['Identifier']}: {col} '{r[col]}' is not true/false")
        for (t, col), limit in TEXT_LIMITS.items():
            if t == table and len(r[col]) > limit:
                fail(f"{table} {r['Identifier']}: {col} is {len(r[col])} characters (limit {limit})")
        for col, val in r.items():
            if col != "Skill" and val == "" and table != "LayoutData":
                fail(f"{table} {r['Identifier']}: {col} is empty")
    return {r["Identifier"]: r for r in records}


def neighbours(i):
    r, c = divmod(i, COLS)
    if r > 0: yield i - COLS
    if r < ROWS - 1: yield i + COLS
    if c > 0: yield i - 1
    if c < COLS - 1: yield i + 1


def check_layout(lid, rec):
    walls = parse_walls(rec["Layout"])
    problem = wall_code_problem(rec["Layout"])
    if problem:
        fail(f"{lid}: {problem}")
    specials = {k: read_int(rec[k]) for k in ("EntranceTile", "ExitTileOne", "ExitTileTwo", "BossTile")}
    if None in specials.values():
        fail(f"{lid}: a special cell is not a whole number {specials}")
        return frozenset(walls), len(walls)
    for k, v in specials.items():
        if not 0 <= v < CELLS:
            fail(f"{lid}: {k} {v} off the board")
        if v in walls:
            fail(f"{lid}: {k} {v} is a wall")
    if len(set(specials.values())) != 4:
        fail(f"{lid}: entrance, stairs and boss cells are not distinct {specials}")
    wallset = set(walls)
    start = specials["EntranceTile"]
    seen = {start}
    todo = [start]
    while todo:
        i = todo.pop()
        for n in neighbours(i):
            if n not in wallset and n not in seen:
                seen.add(n)
                todo.append(n)
    unreachable = [i for i in range(CELLS) if i not in wallset and i not in seen]
    if unreachable:
        fail(f"{lid}: cells {unreachable} cannot be reached from the entrance")
    return frozenset(walls), len(walls)


def draw(lid, rec):
    board = ["."] * CELLS
    for w in parse_walls(rec["Layout"]):
        if 0 <= w < CELLS:
            board[w] = "#"
    for key, mark in (("BossTile", "B"), ("ExitTileTwo", "2"), ("ExitTileOne", "1"), ("EntranceTile", "E")):
        v = read_int(rec[key])
        if v is not None and 0 <= v < CELLS:
            board[v] = mark
    print(lid)
    for r in range(ROWS):
        print("  " + "".join(board[r * COLS:(r + 1) * COLS]))


def walls_report(path):
    """--walls FILE: for each row of a LayoutData-shaped file, what the loader
    should make of it: 'ID ok W W ...' or 'ID error REASON'."""
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    header = rows[0] if rows else []
    for row in rows[1:]:
        if not row or row == [""]:
            continue
        ident = row[0].strip(" \t")
        if len(row) != len(header):
            print(f"{ident} error cell count")
            continue
        rec = dict(zip(header, row))
        problem = wall_code_problem(rec["Layout"])
        for k in ("EntranceTile", "ExitTileOne", "ExitTileTwo", "BossTile"):
            v = read_int(rec[k])
            if problem is None and (v is None or not 0 <= v < CELLS):
                problem = f"{k} {rec[k]!r} is not a cell"
        if problem:
            print(f"{ident} error {problem}")
        else:
            print(" ".join([ident, "ok"] + [str(w) for w in parse_walls(rec["Layout"])]))
    return 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--walls":
        return walls_report(sys.argv[2])
    args = [a for a in sys.argv[1:] if a != "--show"]
    folder = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "assets", "data")
    t = {name: check_table_basics(name, load(folder, name)) for name in HEADERS}
    if "--show" in sys.argv[1:]:
        for lid in IDS["LayoutData"]:
            if lid in t["LayoutData"]:
                draw(lid, t["LayoutData"][lid])

    # layouts
    shapes = {}
    counts = []
    for lid in IDS["LayoutData"]:
        if lid in t["LayoutData"]:
            shape, n = check_layout(lid, t["LayoutData"][lid])
            if int(lid[2:]) >= 5:
                key = (shape, t["LayoutData"][lid]["EntranceTile"])
                if key in shapes:
                    fail(f"{lid}: same walls and entrance as {shapes[key]}")
                shapes[key] = lid
                counts.append(n)
    if counts and len(set(counts)) < 4:
        fail(f"ordinary layouts are not varied enough: wall counts {sorted(set(counts))}")

    # dungeons and bosses
    enemies = t["EnemyData"]
    boss_depths = []
    for d, boss in zip(DUNGEONS, BOSSES):
        rec = t["DungeonData"].get(d)
        if not rec:
            continue
        if rec["Boss"] != boss:
            fail(f"{d}: boss {rec['Boss']} != {boss}")
        e = enemies.get(boss)
        if e and (e["IsBoss"] != "true" or e["Dungeon"] != d):
            fail(f"{boss}: must be a boss living in {d}")
        if e:
            boss_depths.append(int(e["PopulateFromDepth"]))
        if not 0 <= int(rec["DepthEventChances"]) <= 100:
            fail(f"{d}: DepthEventChances out of 0..100")
        if int(rec["MaxEnemiesPerFloor"]) < 4:
            fail(f"{d}: entrance, exit and boss use up 3 of the enemy quota; at least 4 needed")
    if boss_depths != sorted(boss_depths) or len(set(boss_depths)) != len(boss_depths):
        fail(f"boss depths must rise: {boss_depths}")
    mults = [int(t["DungeonData"][d]["DungeonMultiplier"]) for d in DUNGEONS if d in t["DungeonData"]]
    if mults != sorted(mults) or len(set(mults)) != len(mults):
        fail(f"DungeonMultiplier must rise from the first dungeon to the last: {mults}")

    # enemies: homes, rosters, cross references, rising counts
    for d, (first, last) in HOMES.items():
        for e in ENEMIES[ENEMIES.index(first):ENEMIES.index(last) + 1]:
            rec = enemies.get(e)
            if rec and (rec["Dungeon"] != d or rec["IsBoss"] != "false"):
                fail(f"{e}: must be an ordinary enemy of {d}")
        depth1 = [e for e in ENEMIES[ENEMIES.index(first):ENEMIES.index(last) + 1]
                  if e in enemies and int(enemies[e]["PopulateFromDepth"]) <= 1]
        if len(depth1) < 2:
            fail(f"{d}: depth 1 offers {depth1}, at least two kinds needed")
    for e, rec in enemies.items():
        if rec["Skill"] not in [""] + SKILLS:
            fail(f"{e}: unknown skill {rec['Skill']}")
        if rec["Type"] not in ENEMY_TYPES:
            fail(f"{e}: unknown type {rec['Type']}")
        if rec["Dungeon"] not in DUNGEONS:
            fail(f"{e}: unknown dungeon {rec['Dungeon']}")
        if (rec["Skill"] in ("", "None")) != (rec["SkillStack"] == "0"):
            fail(f"{e}: a skill needs stacks and no skill needs none")
        for lo, hi in (("MinHealth", "MaxHealth"), ("MinAttack", "MaxAttack"), ("MinDefense", "MaxDefense")):
            if int(rec[lo]) > int(rec[hi]):
                fail(f"{e}: {lo} above {hi}")
        c = [int(rec[f"CountToReach{k}"]) for k in range(1, 6)]
        if any(a >= b for a, b in zip(c, c[1:])) or c[0] < 1:
            fail(f"{e}: bounty counts must rise strictly from at least 1: {c}")
        if int(rec["PopulateFromDepth"]) < 1:
            fail(f"{e}: PopulateFromDepth below 1")
    for d in DUNGEONS:
        boss = t["DungeonData"].get(d, {}).get("Boss")
        if boss in enemies:
            bd = int(enemies[boss]["PopulateFromDepth"])
            for e, rec in enemies.items():
                if rec["Dungeon"] == d and rec["IsBoss"] == "false" and int(rec["PopulateFromDepth"]) >= bd:
                    fail(f"{e}: appears only at or after its boss depth {bd}")

    # shop: every family has one record per building level 1..5, numbered 0..4 in level order
    items = t["TownItemsData"]
    for fam in FAMILIES:
        recs = [items.get(f"{fam}{n}") for n in range(5)]
        if None in recs:
            continue
        levels = [int(r["BuildingLevel"]) for r in recs]
        if levels != [1, 2, 3, 4, 5]:
            fail(f"{fam}: building levels {levels}, expected 1..5 for records 0..4")
        if len({r["Building"] for r in recs}) != 1 or recs[0]["Building"] not in BUILDINGS:
            fail(f"{fam}: all five records must name the same known building")
        for col in ("BasePrice", "Power", "MaxCarry", "Discount"):
            v = [int(r[col]) for r in recs]
            if any(a > b for a, b in zip(v, v[1:])):
                fail(f"{fam}: {col} falls with the building level: {v}")
    for fam, start in (("Sword", 3), ("Shield", 2), ("Sierum", 50), ("Potion", 2), ("Stone", 1), ("Tonic", 1)):
        rec = items.get(f"{fam}0")
        if rec and int(rec["MaxCarry"]) < start:
            fail(f"{fam}: level-1 carry limit {rec['MaxCarry']} below a new game's {start}")

    # trivia: six distinct options, right answer in range, positions vary
    positions = set()
    for tid, rec in t["TriviaData"].items():
        opts = rec["Options"].split(" | ")
        if len(opts) != 6 or len(set(opts)) != 6 or any(not o.strip() for o in opts):
            fail(f"{tid}: needs six distinct non-empty options, got {opts}")
        idx = int(rec["CorrectOptionIndex"])
        if not 0 <= idx < len(opts):
            fail(f"{tid}: CorrectOptionIndex {idx} out of range")
        positions.add(idx)
    if t["TriviaData"] and len(positions) < 6:
        fail(f"trivia answers sit only at positions {sorted(positions)}")

    # talents: tiers of three, Level = tier
    for i in range(15):
        rec = t["TalentsData"].get(f"Talent{i}")
        if rec and int(rec["Level"]) != i // 3 + 1:
            fail(f"Talent{i}: Level {rec['Level']} != tier {i // 3 + 1}")

    # depth events: the helpful ones are marked
    positive = {k for k, r in t["DepthEventData"].items() if r["Positive"] == "true"}
    if positive != {"Lucky", "WellRested", "LightsUp"}:
        fail(f"positive depth events {sorted(positive)} != Lucky, WellRested, LightsUp")

    # treasures: quantities and coin values
    for tid, rec in t["TreasureData"].items():
        if int(rec["QuantityAsRewardMin"]) < 1 or int(rec["QuantityAsRewardMax"]) < int(rec["QuantityAsRewardMin"]):
            fail(f"{tid}: bad prize quantity range")
        if (tid in ("Coin", "Nugget", "Gem")) != (rec["ConvertsInCoins"] == "true"):
            fail(f"{tid}: only coins, nuggets and gems convert into coins")

    # enemy stats asset
    path = os.path.join(folder, "EnemyStatsSO.csv")
    if not os.path.exists(path):
        fail("EnemyStatsSO: file missing")
    else:
        with open(path, newline="") as f:
            rows = list(csv.reader(f))
        if rows[0] != ["Difficulty", "lifeDifficultyModifier", "defenseDifficultyModifier",
                       "attackDifficultyModifier", "lootDifficultyModifier", "bossLootDifficultyModifier"]:
            fail("EnemyStatsSO: wrong header")
        if [r[0] for r in rows[1:]] != ["1", "2", "3", "4", "5"]:
            fail("EnemyStatsSO: needs one row per difficulty 1..5 in order")
        for col in range(1, 6):
            vals = [float(r[col]) for r in rows[1:]]
            if any(a > b for a, b in zip(vals, vals[1:])):
                fail(f"EnemyStatsSO: {rows[0][col]} falls with difficulty")

    if errors:
        for e in errors:
            print("FAIL:", e)
        print(f"{len(errors)} problem(s)")
        return 1
    print("all tables OK (27 layouts, 33 enemies, 30 shop records, 20 trivia questions)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
