#!/usr/bin/env python3
"""Rough balance estimate for the designer tables (standard library only).

Reads assets/data/*.csv and plays many simulated descents with the game's own rules:
floor generation (kind draw and quotas), enemy scaling (difficulty modifiers, dungeon
multiplier, depth), turn-based fights (ambush, prepared skills, crits, shield wear,
stacks), treasures, quests, depth events, death penalty, then a town visit that buys
what a sensible player buys. The player model is simple and a little cautious: it
fights every enemy it meets, drinks potions when a hit could kill it or life is low,
cures stacks with tonics, never raises the shield and never flees.

Usage: python3 tools/balance_estimate.py [--runs N] [--seed S] [--campaign N]
"""
import argparse
import csv
import math
import os
import random
import statistics

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "data")
DUNGEONS = ["TheHauntedHouse", "TheCaves", "TheVolcano", "ThePrisons", "TheAbyss"]
ORDINARY_EVENTS = ["EnragedMonsters", "InfectedWounds", "Invasion", "CursedTreasure", "SpoiledPotions",
                   "MagicBlackout", "PainFree", "Lucky", "WellRested", "LightsUp", "HiddenAttacks"]
TAPTAP_AVERAGE = 90      # coins of a tap-the-treasures game played by an average tapper
TRIVIA_RIGHT = 0.6       # share of trivia questions answered right
CARDS_WON = 0.6          # share of cards-match games won (two scrolls each)
BOMB_ESCAPE = 0.5        # share of armed bombs left behind before they blow
GAS_TICKS = 3            # toxic-gas hits taken before leaving the floor
FIGHT_SHARE = 0.9        # share of the floor's enemies the player fights (the rest are walked around)


def load(name):
    with open(os.path.join(DATA, name + ".csv"), newline="", encoding="utf-8") as f:
        return {r["Identifier"]: r for r in csv.DictReader(f)}


def ints(rec):
    out = {}
    for k, v in rec.items():
        try:
            out[k] = int(v)
        except ValueError:
            out[k] = v
    return out


DUN = {k: ints(v) for k, v in load("DungeonData").items()}
ENE = {k: ints(v) for k, v in load("EnemyData").items()}
SKI = {k: ints(v) for k, v in load("EnemySkillsData").items()}
# a skill-less enemy has no skill record: it reads as no flags and no damage
SKI["None"] = {"Identifier": "None", "WithAttackDamage": "false", "ItStack": "false", "StackHealthDamage": 0,
               "StackShieldDamage": 0, "StackSwordDamage": 0, "StackPotionDamage": 0}
SHOP = {k: ints(v) for k, v in load("TownItemsData").items()}
TRE = {k: ints(v) for k, v in load("TreasureData").items()}
LAY = load("LayoutData")
with open(os.path.join(DATA, "EnemyStatsSO.csv"), newline="") as f:
    SO = [{k: float(v) for k, v in r.items()} for r in csv.DictReader(f)]
ENEMY_ORDER = list(ENE.keys())


def rhe(x):
    """Round to nearest, halves to even (the game's RoundedPercentageOf rounding)."""
    return int(round(x))


def pct(p, v):
    return rhe(p * v / 100.0)


def rng_range(r, lo, hi_exclusive):
    return lo if hi_exclusive <= lo else r.randint(lo, hi_exclusive - 1)


def shop(root, level):
    for n in range(5):
        rec = SHOP.get(f"{root}{n}")
        if rec and rec["BuildingLevel"] == level:
            return rec
    raise KeyError((root, level))


def alchemist_price(rec):
    return rec["BasePrice"] + pct(rec["Discount"], rec["BasePrice"])


def shield_price(rec):
    return rec["BasePrice"] + rec["Discount"] * (rec["BasePrice"] // 100)


def sword_price(attack, level):
    b = shop("Sword", level)["BasePrice"]
    bands = [shop("Sword", n) for n in range(1, 6)]
    if attack < bands[0]["MaxCarry"]:
        return b
    for s in bands[1:]:
        if attack < s["MaxCarry"]:
            return b + (b // 100) * s["Discount"]
    return 1000


def enemy_stats(rec, mult, diff, depth, event):
    so = SO[diff - 1]
    L, D, A = so["lifeDifficultyModifier"], so["defenseDifficultyModifier"], so["attackDifficultyModifier"]
    f = so["bossLootDifficultyModifier"] if rec["IsBoss"] == "true" else so["lootDifficultyModifier"]
    s = dict(
        minLife=math.floor((L + mult + 0.5 * depth + rec["MinHealth"]) * 0.8),
        maxLife=math.floor((L + mult + 0.8 * depth + rec["MaxHealth"]) * 0.8),
        minDef=math.floor((D + mult + rec["MinDefense"]) * 0.5),
        maxDef=math.floor((D + mult + 0.2 * depth + rec["MaxDefense"]) * 0.5),
        minAtk=math.floor((A + mult + rec["MinAttack"]) * 0.8),
        maxAtk=math.floor((A + mult + 0.2 * depth + rec["MaxAttack"]) * 0.8))
    if event == "EnragedMonsters":
        s["minAtk"] *= 2
        s["maxAtk"] = 2 * s["minAtk"]
    k = int(f * rec["BaseLoot"])
    s["minLoot"] = (s["minLife"] // 2) * k
    s["maxLoot"] = (s["maxLife"] // 2) * k
    return s


class Player:
    def __init__(self):
        self.base_life = 50
        self.potions = 2
        self.tonics = 1
        self.coins = 0
        self.attack = 3
        self.defense = 2
        self.stones = 1
        self.levels = {"Alchemist": 1, "Blacksmith": 1, "Hunter": 1, "Wizard": 1}
        self.talents = set()
        self.bounty = {}      # kills per kind
        self.collected = {}   # bounties collected per kind
        self.difficulty = {d: 1 for d in DUNGEONS}
        self.boss_killed = {d: False for d in DUNGEONS}
        self.portal = {d: 1 for d in DUNGEONS}
        self.best = {d: 0 for d in DUNGEONS}
        self.earned = 0
        self.cautious = False  # leaves the dungeon when life runs low instead of pushing on
        # per descent
        self.life = 50
        self.scrolls = {}

    def carry(self, root):
        rec = shop(root, 1)
        return shop(root, self.levels[rec["Building"]])

    def gain(self, amount):
        if amount > 0 and 10 in self.talents:
            amount += pct(10, amount)
        self.coins = max(0, self.coins + amount)
        if amount > 0:
            self.earned += amount

    def heal(self, amount):
        if 5 in self.talents:
            amount += pct(10, amount)
        was_below = self.life < self.base_life
        if was_below:
            self.life = min(self.base_life, self.life + amount)
        return was_below

    def add_item(self, root, qty=1):
        cap = self.carry(root)["MaxCarry"]
        field = {"Potion": "potions", "Tonic": "tonics", "Shield": "defense", "Sword": "attack",
                 "Stone": "stones", "Sierum": "base_life"}[root]
        v = getattr(self, field)
        if v >= cap:
            return False
        v += qty * (self.carry(root)["Power"] if root == "Sierum" else 1)
        setattr(self, field, min(v, cap))
        return True


class Death(Exception):
    pass


class Leave(Exception):
    """The player walks back to the entrance and leaves with the loot."""


def damage(p, amount, floor_state):
    p.life -= amount
    if p.life <= 0:
        if 2 in p.talents and not floor_state["resurrected"] and floor_state["r"].randint(0, 99) <= 24:
            floor_state["resurrected"] = True
            p.life = p.base_life
            return
        raise Death()


def potion_power(p):
    return int(p.base_life * 0.2)


def drink(p, fs, event):
    r = fs["r"]
    p.potions -= 1
    if event == "SpoiledPotions" and r.randint(0, 99) <= 32:
        damage(p, potion_power(p), fs)
    else:
        p.heal(potion_power(p))


def fight(p, rec, stats, fs, event, mult, diff):
    r = fs["r"]
    is_boss = rec["IsBoss"] == "true"
    life = rng_range(r, stats["minLife"], stats["maxLife"])
    edef = rng_range(r, stats["minDef"], stats["maxDef"])
    loot_cap = rng_range(r, stats["minLoot"], stats["maxLoot"])
    skill = rec["Skill"] or "None"
    own = SKI[skill]
    active, stacks = "None", 0
    loot = 0
    fs["fights"] += 1
    if 4 in p.talents and r.randint(0, 99) <= 24:
        p.heal(pct(8, p.base_life))
    if event == "SpiderQueen":
        stacks += 1
        active = "Poison"
        damage(p, 1, fs)
    if not is_boss and r.randint(0, 3) == 0 and loot_cap > 0:
        loot += loot_cap
    m = 2.0 if event == "WellRested" else 0.8 if event == "FireDragon" else 1.0
    bonus_attack = p.strength
    enemy_turn = r.randint(0, 2) == 0 and event != "LightsUp"
    prepared_skill, prepared = "None", 0

    def prepare():
        nonlocal prepared_skill, prepared
        prepared_skill = skill if (skill != "None" and r.randint(0, 2) == 0) else "None"
        prepared = 0
        if prepared_skill == "None" or SKI[prepared_skill]["WithAttackDamage"] == "true":
            prepared = rng_range(r, stats["minAtk"], stats["maxAtk"])

    if enemy_turn:
        prepare()
    while True:
        if not enemy_turn:
            prepare()
            weapon = math.ceil(m * (bonus_attack + p.attack)) - (stacks if active == "Disease" else 0)
            weapon = weapon if weapon >= 2 else 1
            # cure first, then heal if the next hit could kill or life is low
            lasting = own["StackHealthDamage"] * stacks if active in ("Poison", "Bleed") else 0
            if p.tonics > 0 and active != "None" and (lasting >= 2 or (active == "Disease" and stacks >= 2)):
                p.tonics -= 1
                active, stacks = "None", 0
                lasting = 0
            threat = max(1, prepared * (2 if prepared_skill == "None" else 1) - p.defense) + lasting
            while (p.potions > 0 and event != "Scarecrow" and p.life < p.base_life
                   and (p.life <= threat or p.life < 0.35 * p.base_life)):
                drink(p, fs, event)
            extra = 0
            if is_boss and p.scrolls.get("Fire", 0) + p.scrolls.get("Vampirism", 0) > 0 and event != "MagicBlackout":
                kind = "Fire" if p.scrolls.get("Fire", 0) else "Vampirism"
                p.scrolls[kind] -= 1
                extra = math.ceil(m * (bonus_attack + p.attack))
                if 7 in p.talents:
                    extra += pct(30, extra)
                if kind == "Vampirism":
                    p.heal(pct(5, p.base_life))
            if event == "Executioner" and r.randint(0, 99) < 10:
                pass
            else:
                if 12 in p.talents and not is_boss and r.randint(0, 99) <= 6:
                    life = 0
                raw = extra + weapon - edef
                t = rec["Type"]
                if (t, True) in (("Animal", 0 in p.talents), ("Undead", 3 in p.talents),
                                 ("Humanoid", 6 in p.talents), ("Magical", 9 in p.talents)):
                    raw += pct(30, raw)
                life -= raw if raw >= 2 else 1
                if life <= 0:
                    if loot > 0:
                        p.gain(loot)
                    return
            enemy_turn = True
            continue
        # enemy turn
        enemy_turn = False
        if 11 in p.talents and r.randint(0, 99) <= 6:
            continue
        if prepared_skill != "None":
            if 13 in p.talents and r.randint(0, 99) < 20:
                continue
            srec = SKI[prepared_skill]
            value = prepared
            if srec["ItStack"] == "true":
                stacks += rec["SkillStack"]
            if srec["WithAttackDamage"] == "true":
                value = value - p.defense
                value = value if value >= 2 else 1
            if prepared_skill == "Leech":
                life += value
            elif prepared_skill in ("Poison", "Bleed", "Disease", "Trapper"):
                active = prepared_skill
            elif prepared_skill == "Slam":
                p.defense = max(0, p.defense - srec["StackShieldDamage"])
            elif prepared_skill == "Disintegrate":
                p.potions = max(0, p.potions - 1)
            if value > 0:
                damage(p, value, fs)
        else:
            v = prepared * 2 if r.randint(0, 99) < rec["ChanceToCrit"] else prepared
            d = v - p.defense
            damage(p, d if d >= 2 else 1, fs)
            chance = rec["ChanceToDamageDefense"]
            if 8 in p.talents:
                chance = chance - pct(50, chance)
                chance = chance if chance >= 2 else 1
            if r.randint(0, 99) <= chance and p.defense >= 1:
                p.defense = max(0, p.defense - rec["DamageToDefense"])
        if active in ("Poison", "Bleed"):
            d = own["StackHealthDamage"] * stacks
            if d >= 1:
                damage(p, d, fs)


def pick_treasure(r, p):
    x = r.randint(0, 99)
    if x <= 34: return "Coin"
    if x <= 49: return "Nugget"
    if x <= 54: return "Gem"
    if x <= 74: return "Potion"
    if x <= 79: return "Tonic"
    if x <= 81: return "Stone" if p.stones == 0 else "Shield"
    return "Shield"


def pick_prize(r):
    x = r.randint(1, 94)
    return ("Coin" if x <= 40 else "Nugget" if x <= 50 else "Gem" if x <= 55 else
            "Potion" if x <= 60 else "Tonic" if x <= 75 else "Shield")


def pick_scroll(r):
    x = r.randint(1, 75)
    for hi, k in ((10, "Vampirism"), (20, "Healing"), (30, "Fire"), (40, "Ice"), (45, "Portal"),
                  (55, "Vision"), (65, "Strenght"), (75, "Gold")):
        if x <= hi:
            return k


def coin_value(r, p, tid, dun, depth, event):
    s = p.difficulty[dun] + (TRE[tid]["ValueInCoins"] + DUN[dun]["DungeonMultiplier"]) + depth
    lo, hi = rhe(s), rhe(s * 1.5)
    v = rng_range(r, lo, hi)
    if event == "Lucky":
        v += rhe(v * 0.2)
    return v


def build_floor(r, p, dun, depth, event):
    d = DUN[dun]
    diff = p.difficulty[dun]
    boss_rec = ENE[d["Boss"]]
    boss_depth = boss_rec["PopulateFromDepth"]
    if depth == boss_depth:
        lay = LAY["L_%d" % DUNGEONS.index(dun)]
    else:
        lay = LAY["L_%d" % r.randint(5, len(LAY) - 1)]
    walls = {int(x) for x in lay["Layout"].split()}
    ent, exit_ = int(lay["EntranceTile"]), int(lay[r.choice(["ExitTileOne", "ExitTileTwo"])])
    boss = int(lay["BossTile"]) if depth == boss_depth else -1
    enemies = treasures = quests = scrolls = 0
    cells = []
    for i in range(40):
        if i == ent or i == exit_:
            enemies += 1
            continue
        if i == boss:
            enemies += 1
            cells.append("Boss")
            continue
        if i in walls:
            continue
        x = r.randint(0, 107)
        kind = "Empty"
        if 19 <= x <= 28:
            h = r.randint(1, diff)
            kind = {2: "Bomb", 3: "Thief", 4: "ToxicGas"}.get(h, "Empty")
        elif 29 <= x <= 30:
            if quests < d["MaxQuestsPerFloor"]:
                kind, quests = "Quest", quests + 1
        elif 31 <= x <= 70:
            if treasures < d["MaxTreasuresPerFloor"]:
                if event == "Invasion":
                    kind, enemies = "Enemy", enemies + 1
                else:
                    kind, treasures = "Treasure", treasures + 1
        elif 71 <= x <= 100:
            if enemies < d["MaxEnemiesPerFloor"]:
                kind, enemies = "Enemy", enemies + 1
        elif x >= 101:
            if scrolls < d["MaxScrollsPerFloor"]:
                kind, scrolls = "Scroll", scrolls + 1
        cells.append(kind)
    return cells


def play_floor(r, p, dun, depth, event, stats_out):
    d = DUN[dun]
    mult, diff = d["DungeonMultiplier"], p.difficulty[dun]
    cells = build_floor(r, p, dun, depth, event)
    r.shuffle(cells)
    # the boss is usually met last, next to the stairs
    if "Boss" in cells:
        cells.remove("Boss")
        cells.append("Boss")
    fs = {"r": r, "resurrected": False, "fights": 0}
    p.strength = 0
    roster = [ENE[e] for e in ENEMY_ORDER if ENE[e]["Dungeon"] == dun and ENE[e]["IsBoss"] == "false"
              and depth >= ENE[e]["PopulateFromDepth"]]
    if event == "InfectedWounds":
        taps = sum(1 for c in cells) * 0.8
        for _ in range(int(taps)):
            damage(p, max(1, int(p.life * 0.02)), fs)
    try:
        for c in cells:
            # heal between fights when clearly low
            while p.life < 0.4 * p.base_life and (p.potions > 0 or p.scrolls.get("Healing", 0) > 0):
                if p.scrolls.get("Healing", 0) > 0 and event != "MagicBlackout":
                    p.scrolls["Healing"] -= 1
                    p.heal(pct(20, p.base_life))
                elif p.potions > 0:
                    drink(p, fs, event)
                else:
                    break
            if c in ("Enemy", "Boss") and p.cautious:
                reserve = p.life + p.potions * potion_power(p)
                if reserve < (0.7 if c == "Boss" else 0.4) * p.base_life:
                    raise Leave()
            if c == "Enemy":
                if r.random() > FIGHT_SHARE:
                    continue
                for kind in ("Fire", "Vampirism"):
                    if p.scrolls.get(kind, 0) > 0 and event != "MagicBlackout" and p.life < 0.6 * p.base_life:
                        p.scrolls[kind] -= 1
                        stats_out["scroll_kills"] += 1
                        break
                else:
                    rec = r.choice(roster)
                    fight(p, rec, enemy_stats(rec, mult, diff, depth, event), fs, event, mult, diff)
                    p.bounty[rec["Identifier"]] = p.bounty.get(rec["Identifier"], 0) + 1
            elif c == "Boss":
                rec = ENE[d["Boss"]]
                fight(p, rec, enemy_stats(rec, mult, diff, depth, event), fs, event, mult, diff)
                p.bounty[rec["Identifier"]] = p.bounty.get(rec["Identifier"], 0) + 1
                return "boss"
            elif c == "Treasure":
                if r.random() > FIGHT_SHARE:
                    continue
                t = pick_treasure(r, p)
                if TRE[t]["ConvertsInCoins"] == "true":
                    p.gain(coin_value(r, p, t, dun, depth, event))
                    ok = True
                else:
                    ok = p.add_item(t)
                if ok and event == "CursedTreasure":
                    damage(p, 3, fs)
            elif c == "Scroll":
                k = pick_scroll(r)
                p.scrolls[k] = p.scrolls.get(k, 0) + 1
            elif c == "Quest":
                q = r.randint(0, 2)
                if q == 0 and r.random() < TRIVIA_RIGHT:
                    t = pick_prize(r)
                    qty = rng_range(r, TRE[t]["QuantityAsRewardMin"], TRE[t]["QuantityAsRewardMax"])
                    if TRE[t]["ConvertsInCoins"] == "true":
                        p.gain((mult + depth) * 10 + qty * TRE[t]["ValueInCoins"])
                    else:
                        p.add_item(t, qty)
                elif q == 1 and r.random() < CARDS_WON:
                    for _ in range(2):
                        k = pick_scroll(r)
                        p.scrolls[k] = p.scrolls.get(k, 0) + 1
                elif q == 2:
                    p.gain(TAPTAP_AVERAGE)
            elif c == "Bomb":
                if r.random() > BOMB_ESCAPE:
                    damage(p, 10 * diff if diff >= 3 else 20, fs)
            elif c == "ToxicGas":
                for _ in range(GAS_TICKS):
                    damage(p, diff if diff >= 3 else 1, fs)
    finally:
        stats_out["fights"] += fs["fights"]
    return "stairs"


def pick_event(r, p, dun, depth):
    if depth == ENE[DUN[dun]["Boss"]]["PopulateFromDepth"]:
        return DUN[dun]["Boss"]
    if depth == 1:
        return None
    k = r.randint(1, 11)
    roll = r.randint(0, 99)
    if 14 in p.talents and r.randint(0, 99) < 50:
        return None
    return ORDINARY_EVENTS[k - 1] if roll < DUN[dun]["DepthEventChances"] else None


def descend(r, p, dun, stats_out):
    """One descent from the map to death or a boss kill. Returns (depth reached, outcome)."""
    depth = p.portal[dun] if p.portal[dun] > 1 else 1
    p.portal[dun] = 1
    p.life = p.base_life
    p.scrolls = {}
    boss_depth = ENE[DUN[dun]["Boss"]]["PopulateFromDepth"]
    while True:
        event = pick_event(r, p, dun, depth)
        # a portal at the frontier keeps the progress for the next descent
        if p.stones > 0 and depth >= 3 and depth >= p.best[dun] - 1 and depth < boss_depth and p.portal[dun] <= 1:
            p.portal[dun] = depth
            p.stones = 0
        p.best[dun] = max(p.best[dun], depth)
        try:
            outcome = play_floor(r, p, dun, depth, event, stats_out)
        except Death:
            lost = pct(20 if 1 in p.talents else 30, p.coins)
            p.coins -= lost
            return depth, "death"
        except Leave:
            return depth, "left"
        if outcome == "boss":
            was = p.difficulty[dun]
            p.boss_killed[dun] = True
            if p.difficulty[dun] < 5:
                p.difficulty[dun] += 1
            return depth, "boss%d" % was
        depth += 1


BUILD_ORDER = ["Blacksmith", "Alchemist", "Hunter", "Wizard"]
TALENT_CHOICE = [2, 5, 8, 11, 12]


def town(p):
    # bounties
    for e, kills in p.bounty.items():
        rec = ENE[e]
        while True:
            c = p.collected.get(e, 0)
            if c >= 5 or c >= p.levels["Hunter"]:
                break
            target = rec["CountToReach%d" % (c + 1)]
            if kills < target:
                break
            p.gain(target * rec["BaseReward"])
            p.collected[e] = c + 1
    # talents
    for tier in range(5):
        if p.levels["Wizard"] >= tier + 1:
            p.talents.add(TALENT_CHOICE[tier])

    def buy(root):
        if root == "Sword":
            price = sword_price(p.attack, p.levels["Blacksmith"])
        elif root == "Shield":
            price = shield_price(p.carry("Shield"))
        else:
            price = alchemist_price(p.carry(root))
        if p.coins < price:
            return False
        if not p.add_item(root):
            return False
        p.coins -= price
        return True

    while p.potions < p.carry("Potion")["MaxCarry"] and buy("Potion"):
        pass
    while p.tonics < min(2, p.carry("Tonic")["MaxCarry"]) and buy("Tonic"):
        pass
    progress = True
    while progress:
        progress = False
        for root in ("Sword", "Sierum", "Shield"):
            if buy(root):
                progress = True
    capped = (p.attack >= p.carry("Sword")["MaxCarry"] and p.defense >= p.carry("Shield")["MaxCarry"] - 2
              and p.base_life >= p.carry("Sierum")["MaxCarry"])
    if capped:
        for bld in sorted(BUILD_ORDER, key=lambda b: (p.levels[b], BUILD_ORDER.index(b))):
            lvl = p.levels[bld]
            if lvl < 5 and p.coins >= lvl * 2000 + 1000:
                p.coins -= lvl * 2000 + 1000
                p.levels[bld] += 1
                break


def first_descents(runs, seed):
    """New players in the haunted house at difficulty 1, with town visits in between."""
    r = random.Random(seed)
    first_depths, deaths_1_3, boss_runs, coins_first = [], 0, [], []
    first_boss = 0
    first_five = []
    for _ in range(runs):
        p = Player()
        st = {"fights": 0, "scroll_kills": 0}
        for n in range(1, 41):
            depth, outcome = descend(r, p, "TheHauntedHouse", st)
            if n == 1:
                first_boss += outcome.startswith("boss")
                first_depths.append(depth)
                coins_first.append(p.coins)
                if depth <= 3:
                    deaths_1_3 += 1
            if n <= 3:
                first_five.append(depth)
            town(p)
            if outcome.startswith("boss"):
                boss_runs.append(n)
                break
        else:
            boss_runs.append(99)
    return first_depths, deaths_1_3, boss_runs, coins_first, first_five, first_boss


def campaign(seed, max_descents):
    r = random.Random(seed)
    p = Player()
    p.cautious = True
    st = {"fights": 0, "scroll_kills": 0}
    log = {}
    gear = {}
    last = {}
    n = 0
    while n < max_descents:
        n += 1
        open_ = [d for i, d in enumerate(DUNGEONS) if i == 0 or p.boss_killed[DUNGEONS[i - 1]]]
        fresh = [d for d in open_ if not p.boss_killed[d]]
        if fresh and fresh[0] != DUNGEONS[0] and last.get(fresh[0], 99) < 4:
            # the new dungeon threw us out early: earn coins one dungeon up first, then try again
            dun = DUNGEONS[DUNGEONS.index(fresh[0]) - 1]
            del last[fresh[0]]
        elif fresh:
            dun = fresh[0]
        else:
            if all((d, 5) in log for d in DUNGEONS):
                break
            todo = [d for d in open_ if (d, 5) not in log]
            dun = min(todo, key=lambda d: (p.difficulty[d], -DUNGEONS.index(d)))
        depth, outcome = descend(r, p, dun, st)
        last[dun] = depth
        if "maxed" not in log and all(v == 5 for v in p.levels.values()) and \
                p.attack >= shop("Sword", 5)["MaxCarry"] and p.base_life >= shop("Sierum", 5)["MaxCarry"]:
            log["maxed"] = n
            gear["maxed"] = p.earned
        if outcome.startswith("boss"):
            if (dun, int(outcome[4:])) not in log:
                log[(dun, int(outcome[4:]))] = n
                gear[(dun, int(outcome[4:]))] = (p.attack, p.defense, p.base_life, dict(p.levels), p.earned)
        town(p)
    p.gear = gear
    return p, log, n


def print_scaling():
    """Scaled ranges of every enemy where it first appears and at its dungeon's boss depth."""
    print("== Enemy ranges (life, defence, attack drawn min..max-1; coin loot) at difficulty 1 and 5 ==")
    for e, rec in ENE.items():
        dun = rec["Dungeon"]
        mult = DUN[dun]["DungeonMultiplier"]
        bd = ENE[DUN[dun]["Boss"]]["PopulateFromDepth"]
        cells = []
        for diff, depth in ((1, rec["PopulateFromDepth"]), (1, bd), (5, bd)):
            s = enemy_stats(rec, mult, diff, depth, None)
            cells.append("d%d/%2d: L%d-%d D%d-%d A%d-%d $%d-%d" % (
                diff, depth, s["minLife"], s["maxLife"], s["minDef"], s["maxDef"], s["minAtk"], s["maxAtk"],
                s["minLoot"], s["maxLoot"]))
        print("%-16s %s" % (e, " | ".join(cells)))


def maxed_kit(seed, tries=150):
    """Boss success per descent with every upgrade bought, entering by a portal 5 depths above the boss."""
    r = random.Random(seed)
    print("== Full kit (attack/defence/life at the level-5 limits, 8 potions), portal 5 depths above the boss ==")
    top = {root: shop(root, 5)["MaxCarry"] for root in ("Sword", "Shield", "Sierum", "Potion")}
    for dun in DUNGEONS:
        rates = []
        for diff in (1, 3, 5):
            wins = 0
            for _ in range(tries):
                p = Player()
                p.cautious = True
                p.levels = {b: 5 for b in p.levels}
                p.attack, p.defense, p.base_life, p.potions = top["Sword"], top["Shield"], top["Sierum"], top["Potion"]
                p.tonics, p.stones, p.talents = 2, 0, set(TALENT_CHOICE)
                p.difficulty[dun] = diff
                p.portal[dun] = max(1, ENE[DUN[dun]["Boss"]]["PopulateFromDepth"] - 5)
                wins += descend(r, p, dun, {"fights": 0, "scroll_kills": 0})[1].startswith("boss")
            rates.append("d%d %3.0f%%" % (diff, 100.0 * wins / tries))
        print("%-16s %s" % (dun, "  ".join(rates)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=400)
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--campaigns", type=int, default=12)
    ap.add_argument("--campaign-length", type=int, default=900)
    ap.add_argument("--scaling", action="store_true", help="print the scaled enemy ranges and stop")
    ap.add_argument("--maxed", action="store_true", help="boss success with the full kit, then stop")
    a = ap.parse_args()
    if a.scaling:
        print_scaling()
        return
    if a.maxed:
        maxed_kit(a.seed)
        return

    depths, early, boss_runs, coins, first3, first_boss = first_descents(a.runs, a.seed)
    hist = {}
    for d in depths:
        hist[d] = hist.get(d, 0) + 1
    print("== New player, The Haunted House, difficulty 1 ==")
    print("first descent: depth of death", dict(sorted(hist.items())))
    print("  died at depth 1-3: %.0f%%, died at 4-9: %.0f%%" % (
        100.0 * early / a.runs, 100.0 * sum(1 for d in depths if 4 <= d <= 9) / a.runs))
    print("  boss beaten on the first descent: %.0f%%" % (100.0 * first_boss / a.runs))
    print("  coins after the first descent (after the death penalty): median %d" % statistics.median(coins))
    print("first three descents: median depth %d" % statistics.median(first3))
    b = sorted(boss_runs)
    print("descents until the Scarecrow falls: median %d, quartiles %d-%d" % (
        statistics.median(b), b[len(b) // 4], b[3 * len(b) // 4]))

    print("\n== Whole campaign (newest dungeon first, then the easiest difficulty) ==")
    table = {}
    ends = []
    for s in range(a.campaigns):
        p, log, n = campaign(a.seed * 1000 + s, a.campaign_length)
        ends.append((n, p))
        for k, v in log.items():
            table.setdefault(k, []).append(v)
    for dun in DUNGEONS:
        row = []
        for diff in range(1, 6):
            v = table.get((dun, diff), [])
            row.append("%4s" % (str(int(statistics.median(v))) if len(v) * 2 > a.campaigns else "-") +
                       ("(%d/%d)" % (len(v), a.campaigns) if 0 < len(v) < a.campaigns else ""))
        print("%-16s boss beaten at difficulty 1..5 after descent: %s" % (dun, " ".join(row)))
    maxed = sorted(v for v in table.get("maxed", []))
    if maxed:
        print("every building at level 5, sword and serum limits reached: median descent %d (%d of %d campaigns)"
              % (statistics.median(maxed), len(maxed), a.campaigns))
        print("  coins earned by then: median %d" % statistics.median(p.gear["maxed"] for _, p in ends if "maxed" in p.gear))
    n, p = ends[0]
    print("first campaign, player at each first boss kill (attack, defence, life, building levels, coins earned):")
    for (dun, diff), g in sorted(((k, v) for k, v in p.gear.items() if k != "maxed"), key=lambda kv: kv[1][4]):
        if diff <= 2 or diff == 5:
            print("  %-16s d%d: atk %d def %d life %d levels %s earned %d" % (
                dun, diff, g[0], g[1], g[2], "/".join(str(g[3][b]) for b in BUILD_ORDER), g[4]))
    for n, p in ends[:3]:
        print("campaign end after %d descents: levels %s attack %d defence %d life %d coins earned %d" % (
            n, p.levels, p.attack, p.defense, p.base_life, p.earned))


if __name__ == "__main__":
    main()
