/*
 * Gives the rows of each designer table a typed identifier and a text name. A cell's text becomes
 * an enumerator through EnumFromName, and EnumName turns it back into text. Each enumeration
 * stands beside its EnumNameTable specialisation, and the two must be changed together: an
 * enumerator left out of its table still compiles, but has an empty name and cannot be read from a
 * cell. Names are matched exactly, including case, so a spelling here must agree with the text in
 * the tables.
 */
#pragma once
#include "data/EnumNames.h"

// Identifier enumerations of the designer tables. `None` (0) is used by no row.

enum class DungeonDataIdentifier : int {
  // Zero is the default of the identifier fields in the records, so a row that was never filled
  // refers to nothing. ReadReference also needs an enumerator called None, because it stores that
  // for an empty cell.
  None = 0,
  TheHauntedHouse = 1,
  TheCaves = 2,
  TheVolcano = 3,
  ThePrisons = 4,
  TheAbyss = 5,
};

// The lookups are templates that find this specialisation by type, so it must be visible wherever
// a dungeon identifier is converted to or from text.
template <>
struct EnumNameTable<DungeonDataIdentifier> {
  // The size counts None as well: five dungeons make 6 entries. A size left too large would add
  // entries with value 0 and an empty name, and an empty text would then be read as None instead
  // of being refused.
  static constexpr EnumEntries<DungeonDataIdentifier, 6> entries{{
      {DungeonDataIdentifier::None, "None"},
      {DungeonDataIdentifier::TheHauntedHouse, "TheHauntedHouse"},
      {DungeonDataIdentifier::TheCaves, "TheCaves"},
      {DungeonDataIdentifier::TheVolcano, "TheVolcano"},
      {DungeonDataIdentifier::ThePrisons, "ThePrisons"},
      {DungeonDataIdentifier::TheAbyss, "TheAbyss"},
  }};
};

// The name is also the enemy's texture name and the key of its bounty counter.
enum class EnemyDataIdentifier : int {
  // As an enemy reference, None stands for no enemy; it is also what a dungeon's boss field holds
  // before it is filled.
  None = 0,
  Rat = 1,
  Fly = 2,
  Ghost = 3,
  Doll = 4,
  Zombie = 5,
  Bat = 6,
  Spider = 7,
  Blob = 8,
  Wolf = 9,
  Orc = 10,
  AshZombie = 11,
  Imp = 12,
  DragonCub = 13,
  FireGolem = 14,
  Demon = 15,
  Phoenix = 16,
  Crow = 17,
  Guard = 18,
  SkeletonWarrior = 19,
  PrisonBot = 20,
  LivingArmor = 21,
  VoidParasite = 22,
  VoidGhast = 23,
  VoidSpider = 24,
  VoidBeast = 25,
  VoidHunter = 26,
  VoidTentacle = 27,
  VoidMadWizard = 28,
  // From here to VoidKing the names are shared with DepthEventDataIdentifier but the numbers are
  // not: Scarecrow is 29 here and 12 there. Converting between the two has to go through the name,
  // since a cast would pick a different event or none.
  Scarecrow = 29,
  SpiderQueen = 30,
  FireDragon = 31,
  Executioner = 32,
  VoidKing = 33,
};

template <>
struct EnumNameTable<EnemyDataIdentifier> {
  // Has 34 entries, for 33 enemies and None. The order follows the values, so a new enemy with the
  // next number, 34, belongs at the end and the size becomes 35.
  static constexpr EnumEntries<EnemyDataIdentifier, 34> entries{{
      {EnemyDataIdentifier::None, "None"},
      {EnemyDataIdentifier::Rat, "Rat"},
      {EnemyDataIdentifier::Fly, "Fly"},
      {EnemyDataIdentifier::Ghost, "Ghost"},
      {EnemyDataIdentifier::Doll, "Doll"},
      {EnemyDataIdentifier::Zombie, "Zombie"},
      {EnemyDataIdentifier::Bat, "Bat"},
      {EnemyDataIdentifier::Spider, "Spider"},
      {EnemyDataIdentifier::Blob, "Blob"},
      {EnemyDataIdentifier::Wolf, "Wolf"},
      {EnemyDataIdentifier::Orc, "Orc"},
      {EnemyDataIdentifier::AshZombie, "AshZombie"},
      {EnemyDataIdentifier::Imp, "Imp"},
      {EnemyDataIdentifier::DragonCub, "DragonCub"},
      {EnemyDataIdentifier::FireGolem, "FireGolem"},
      {EnemyDataIdentifier::Demon, "Demon"},
      {EnemyDataIdentifier::Phoenix, "Phoenix"},
      {EnemyDataIdentifier::Crow, "Crow"},
      {EnemyDataIdentifier::Guard, "Guard"},
      {EnemyDataIdentifier::SkeletonWarrior, "SkeletonWarrior"},
      {EnemyDataIdentifier::PrisonBot, "PrisonBot"},
      {EnemyDataIdentifier::LivingArmor, "LivingArmor"},
      {EnemyDataIdentifier::VoidParasite, "VoidParasite"},
      {EnemyDataIdentifier::VoidGhast, "VoidGhast"},
      {EnemyDataIdentifier::VoidSpider, "VoidSpider"},
      {EnemyDataIdentifier::VoidBeast, "VoidBeast"},
      {EnemyDataIdentifier::VoidHunter, "VoidHunter"},
      {EnemyDataIdentifier::VoidTentacle, "VoidTentacle"},
      {EnemyDataIdentifier::VoidMadWizard, "VoidMadWizard"},
      {EnemyDataIdentifier::Scarecrow, "Scarecrow"},
      {EnemyDataIdentifier::SpiderQueen, "SpiderQueen"},
      {EnemyDataIdentifier::FireDragon, "FireDragon"},
      {EnemyDataIdentifier::Executioner, "Executioner"},
      {EnemyDataIdentifier::VoidKing, "VoidKing"},
  }};
};

// The number in each name is one less than the value, because 0 is taken by None: Talent0 is 1 and
// Talent14 is 15. Casting a talent's number straight to this type would select the talent before
// it.
enum class TalentsDataIdentifier : int {
  None = 0,
  Talent0 = 1,
  Talent1 = 2,
  Talent2 = 3,
  Talent3 = 4,
  Talent4 = 5,
  Talent5 = 6,
  Talent6 = 7,
  Talent7 = 8,
  Talent8 = 9,
  Talent9 = 10,
  Talent10 = 11,
  Talent11 = 12,
  Talent12 = 13,
  Talent13 = 14,
  Talent14 = 15,
};

template <>
struct EnumNameTable<TalentsDataIdentifier> {
  // None comes first, so code that walks the entries to list talents has to skip it; 15 of the 16
  // entries are real talents.
  static constexpr EnumEntries<TalentsDataIdentifier, 16> entries{{
      {TalentsDataIdentifier::None, "None"},
      {TalentsDataIdentifier::Talent0, "Talent0"},
      {TalentsDataIdentifier::Talent1, "Talent1"},
      {TalentsDataIdentifier::Talent2, "Talent2"},
      {TalentsDataIdentifier::Talent3, "Talent3"},
      {TalentsDataIdentifier::Talent4, "Talent4"},
      {TalentsDataIdentifier::Talent5, "Talent5"},
      {TalentsDataIdentifier::Talent6, "Talent6"},
      {TalentsDataIdentifier::Talent7, "Talent7"},
      {TalentsDataIdentifier::Talent8, "Talent8"},
      {TalentsDataIdentifier::Talent9, "Talent9"},
      {TalentsDataIdentifier::Talent10, "Talent10"},
      {TalentsDataIdentifier::Talent11, "Talent11"},
      {TalentsDataIdentifier::Talent12, "Talent12"},
      {TalentsDataIdentifier::Talent13, "Talent13"},
      {TalentsDataIdentifier::Talent14, "Talent14"},
  }};
};

// Six families of five items follow one another without gaps, so a value equals five times the
// family's position plus the item's number plus one. Sword is at position 3, counting from 0,
// which makes Sword3 15 + 3 + 1 = 19. Inserting an item inside a family would break this pattern
// and shift the values after it.
enum class TownItemsDataIdentifier : int {
  None = 0,
  Potion0 = 1,
  Potion1 = 2,
  Potion2 = 3,
  Potion3 = 4,
  Potion4 = 5,
  Tonic0 = 6,
  Tonic1 = 7,
  Tonic2 = 8,
  Tonic3 = 9,
  Tonic4 = 10,
  Shield0 = 11,
  Shield1 = 12,
  Shield2 = 13,
  Shield3 = 14,
  Shield4 = 15,
  Sword0 = 16,
  Sword1 = 17,
  Sword2 = 18,
  Sword3 = 19,
  Sword4 = 20,
  Stone0 = 21,
  Stone1 = 22,
  Stone2 = 23,
  Stone3 = 24,
  Stone4 = 25,
  // The spelling is part of the identifier's text form, so it must stay the same here, in the name
  // table and in the cells that mention it.
  Sierum0 = 26,
  Sierum1 = 27,
  Sierum2 = 28,
  Sierum3 = 29,
  Sierum4 = 30,
};

template <>
struct EnumNameTable<TownItemsDataIdentifier> {
  // Both directions search from the top and return the first match, so a value or name entered
  // twice would hide the later entry.
  static constexpr EnumEntries<TownItemsDataIdentifier, 31> entries{{
      {TownItemsDataIdentifier::None, "None"},
      {TownItemsDataIdentifier::Potion0, "Potion0"},
      {TownItemsDataIdentifier::Potion1, "Potion1"},
      {TownItemsDataIdentifier::Potion2, "Potion2"},
      {TownItemsDataIdentifier::Potion3, "Potion3"},
      {TownItemsDataIdentifier::Potion4, "Potion4"},
      {TownItemsDataIdentifier::Tonic0, "Tonic0"},
      {TownItemsDataIdentifier::Tonic1, "Tonic1"},
      {TownItemsDataIdentifier::Tonic2, "Tonic2"},
      {TownItemsDataIdentifier::Tonic3, "Tonic3"},
      {TownItemsDataIdentifier::Tonic4, "Tonic4"},
      {TownItemsDataIdentifier::Shield0, "Shield0"},
      {TownItemsDataIdentifier::Shield1, "Shield1"},
      {TownItemsDataIdentifier::Shield2, "Shield2"},
      {TownItemsDataIdentifier::Shield3, "Shield3"},
      {TownItemsDataIdentifier::Shield4, "Shield4"},
      {TownItemsDataIdentifier::Sword0, "Sword0"},
      {TownItemsDataIdentifier::Sword1, "Sword1"},
      {TownItemsDataIdentifier::Sword2, "Sword2"},
      {TownItemsDataIdentifier::Sword3, "Sword3"},
      {TownItemsDataIdentifier::Sword4, "Sword4"},
      {TownItemsDataIdentifier::Stone0, "Stone0"},
      {TownItemsDataIdentifier::Stone1, "Stone1"},
      {TownItemsDataIdentifier::Stone2, "Stone2"},
      {TownItemsDataIdentifier::Stone3, "Stone3"},
      {TownItemsDataIdentifier::Stone4, "Stone4"},
      {TownItemsDataIdentifier::Sierum0, "Sierum0"},
      {TownItemsDataIdentifier::Sierum1, "Sierum1"},
      {TownItemsDataIdentifier::Sierum2, "Sierum2"},
      {TownItemsDataIdentifier::Sierum3, "Sierum3"},
      {TownItemsDataIdentifier::Sierum4, "Sierum4"},
  }};
};

// These identify the skills an enemy row can refer to. None has a working meaning here:
// EnemyDataRecord::Skill returns nullptr for it without a lookup.
enum class EnemySkillsDataIdentifier : int {
  None = 0,
  Leech = 1,
  Poison = 2,
  Bleed = 3,
  Slam = 4,
  Disease = 5,
  Disintegrate = 6,
  Trapper = 7,
};

template <>
struct EnumNameTable<EnemySkillsDataIdentifier> {
  // Eight entries for seven skills and None. Because None is listed, a reference cell may either
  // be empty or contain the word None, with the same result.
  static constexpr EnumEntries<EnemySkillsDataIdentifier, 8> entries{{
      {EnemySkillsDataIdentifier::None, "None"},
      {EnemySkillsDataIdentifier::Leech, "Leech"},
      {EnemySkillsDataIdentifier::Poison, "Poison"},
      {EnemySkillsDataIdentifier::Bleed, "Bleed"},
      {EnemySkillsDataIdentifier::Slam, "Slam"},
      {EnemySkillsDataIdentifier::Disease, "Disease"},
      {EnemySkillsDataIdentifier::Disintegrate, "Disintegrate"},
      {EnemySkillsDataIdentifier::Trapper, "Trapper"},
  }};
};

// Values run from 1 to 20 while the names run from 0 to 19, so Trivia_7 is 8. The underscore
// belongs to the name, unlike in the talents.
enum class TriviaDataIdentifier : int {
  None = 0,
  Trivia_0 = 1,
  Trivia_1 = 2,
  Trivia_2 = 3,
  Trivia_3 = 4,
  Trivia_4 = 5,
  Trivia_5 = 6,
  Trivia_6 = 7,
  Trivia_7 = 8,
  Trivia_8 = 9,
  Trivia_9 = 10,
  Trivia_10 = 11,
  Trivia_11 = 12,
  Trivia_12 = 13,
  Trivia_13 = 14,
  Trivia_14 = 15,
  Trivia_15 = 16,
  Trivia_16 = 17,
  Trivia_17 = 18,
  Trivia_18 = 19,
  Trivia_19 = 20,
};

template <>
struct EnumNameTable<TriviaDataIdentifier> {
  // A value outside these 21 entries, such as 21 cast to the type, gets an empty name from
  // EnumName and false from EnumIsKnown.
  static constexpr EnumEntries<TriviaDataIdentifier, 21> entries{{
      {TriviaDataIdentifier::None, "None"},
      {TriviaDataIdentifier::Trivia_0, "Trivia_0"},
      {TriviaDataIdentifier::Trivia_1, "Trivia_1"},
      {TriviaDataIdentifier::Trivia_2, "Trivia_2"},
      {TriviaDataIdentifier::Trivia_3, "Trivia_3"},
      {TriviaDataIdentifier::Trivia_4, "Trivia_4"},
      {TriviaDataIdentifier::Trivia_5, "Trivia_5"},
      {TriviaDataIdentifier::Trivia_6, "Trivia_6"},
      {TriviaDataIdentifier::Trivia_7, "Trivia_7"},
      {TriviaDataIdentifier::Trivia_8, "Trivia_8"},
      {TriviaDataIdentifier::Trivia_9, "Trivia_9"},
      {TriviaDataIdentifier::Trivia_10, "Trivia_10"},
      {TriviaDataIdentifier::Trivia_11, "Trivia_11"},
      {TriviaDataIdentifier::Trivia_12, "Trivia_12"},
      {TriviaDataIdentifier::Trivia_13, "Trivia_13"},
      {TriviaDataIdentifier::Trivia_14, "Trivia_14"},
      {TriviaDataIdentifier::Trivia_15, "Trivia_15"},
      {TriviaDataIdentifier::Trivia_16, "Trivia_16"},
      {TriviaDataIdentifier::Trivia_17, "Trivia_17"},
      {TriviaDataIdentifier::Trivia_18, "Trivia_18"},
      {TriviaDataIdentifier::Trivia_19, "Trivia_19"},
  }};
};

// Potion, Tonic, Shield and Stone here are whole kinds of treasure, while the town items number
// five of each. The values are unrelated: Stone is 8 here, and 8 is Tonic2 among the town items.
enum class TreasureDataIdentifier : int {
  None = 0,
  Coin = 1,
  Nugget = 2,
  Gem = 3,
  Potion = 4,
  Tonic = 5,
  Scroll = 6,
  Shield = 7,
  Stone = 8,
};

template <>
struct EnumNameTable<TreasureDataIdentifier> {
  // Nine entries: eight treasures after None.
  static constexpr EnumEntries<TreasureDataIdentifier, 9> entries{{
      {TreasureDataIdentifier::None, "None"},
      {TreasureDataIdentifier::Coin, "Coin"},
      {TreasureDataIdentifier::Nugget, "Nugget"},
      {TreasureDataIdentifier::Gem, "Gem"},
      {TreasureDataIdentifier::Potion, "Potion"},
      {TreasureDataIdentifier::Tonic, "Tonic"},
      {TreasureDataIdentifier::Scroll, "Scroll"},
      {TreasureDataIdentifier::Shield, "Shield"},
      {TreasureDataIdentifier::Stone, "Stone"},
  }};
};

// A scoped enumeration, so names such as Gold or Fire do not clash with other types, and a scroll
// does not convert to an int without a cast.
enum class ScrollDataIdentifier : int {
  None = 0,
  Vampirism = 1,
  Healing = 2,
  Fire = 3,
  Ice = 4,
  Portal = 5,
  Vision = 6,
  // The enumerator and its text share this spelling. Changing only the text in the table would
  // make cells with the present spelling fail as unknown names.
  Strenght = 7,
  Gold = 8,
};

template <>
struct EnumNameTable<ScrollDataIdentifier> {
  // Nine entries, None included; a name differing only in case, such as "fire", is not found.
  static constexpr EnumEntries<ScrollDataIdentifier, 9> entries{{
      {ScrollDataIdentifier::None, "None"},
      {ScrollDataIdentifier::Vampirism, "Vampirism"},
      {ScrollDataIdentifier::Healing, "Healing"},
      {ScrollDataIdentifier::Fire, "Fire"},
      {ScrollDataIdentifier::Ice, "Ice"},
      {ScrollDataIdentifier::Portal, "Portal"},
      {ScrollDataIdentifier::Vision, "Vision"},
      {ScrollDataIdentifier::Strenght, "Strenght"},
      {ScrollDataIdentifier::Gold, "Gold"},
  }};
};

// Tip_3 was added late and holds 7: lists walk values, so it follows Tip_6.
enum class TipsDataIdentifier : int {
  None = 0,
  Tip_0 = 1,
  Tip_1 = 2,
  Tip_2 = 3,
  Tip_4 = 4,
  Tip_5 = 5,
  Tip_6 = 6,
  // The numbers in the names match the values only for Tip_4 to Tip_6. Tip_0 to Tip_2 and Tip_7
  // onwards are one below their values, and this one breaks the pattern, so a tip's value cannot
  // be computed from its name by one rule.
  Tip_3 = 7,
  Tip_7 = 8,
  Tip_8 = 9,
  Tip_9 = 10,
  Tip_10 = 11,
  Tip_11 = 12,
  Tip_12 = 13,
  Tip_13 = 14,
  Tip_14 = 15,
  Tip_15 = 16,
  Tip_16 = 17,
  Tip_17 = 18,
  Tip_18 = 19,
  Tip_19 = 20,
  Tip_20 = 21,
  Tip_21 = 22,
};

template <>
struct EnumNameTable<TipsDataIdentifier> {
  // Entries follow the values and not the names, which puts Tip_3 between Tip_6 and Tip_7. Sorting
  // them by name would change the order in which a walk over the table meets the tips.
  static constexpr EnumEntries<TipsDataIdentifier, 23> entries{{
      {TipsDataIdentifier::None, "None"},
      {TipsDataIdentifier::Tip_0, "Tip_0"},
      {TipsDataIdentifier::Tip_1, "Tip_1"},
      {TipsDataIdentifier::Tip_2, "Tip_2"},
      {TipsDataIdentifier::Tip_4, "Tip_4"},
      {TipsDataIdentifier::Tip_5, "Tip_5"},
      {TipsDataIdentifier::Tip_6, "Tip_6"},
      {TipsDataIdentifier::Tip_3, "Tip_3"},
      {TipsDataIdentifier::Tip_7, "Tip_7"},
      {TipsDataIdentifier::Tip_8, "Tip_8"},
      {TipsDataIdentifier::Tip_9, "Tip_9"},
      {TipsDataIdentifier::Tip_10, "Tip_10"},
      {TipsDataIdentifier::Tip_11, "Tip_11"},
      {TipsDataIdentifier::Tip_12, "Tip_12"},
      {TipsDataIdentifier::Tip_13, "Tip_13"},
      {TipsDataIdentifier::Tip_14, "Tip_14"},
      {TipsDataIdentifier::Tip_15, "Tip_15"},
      {TipsDataIdentifier::Tip_16, "Tip_16"},
      {TipsDataIdentifier::Tip_17, "Tip_17"},
      {TipsDataIdentifier::Tip_18, "Tip_18"},
      {TipsDataIdentifier::Tip_19, "Tip_19"},
      {TipsDataIdentifier::Tip_20, "Tip_20"},
      {TipsDataIdentifier::Tip_21, "Tip_21"},
  }};
};

// The last five carry the bosses' names: a boss depth picks its event by the boss's name.
enum class DepthEventDataIdentifier : int {
  None = 0,
  EnragedMonsters = 1,
  InfectedWounds = 2,
  Invasion = 3,
  CursedTreasure = 4,
  SpoiledPotions = 5,
  MagicBlackout = 6,
  PainFree = 7,
  Lucky = 8,
  WellRested = 9,
  LightsUp = 10,
  HiddenAttacks = 11,
  // From here on the spelling must equal that of the boss in EnemyDataIdentifier, or a lookup by
  // the boss's name finds no event. A new boss therefore needs an entry in both enumerations.
  Scarecrow = 12,
  SpiderQueen = 13,
  FireDragon = 14,
  Executioner = 15,
  VoidKing = 16,
};

template <>
struct EnumNameTable<DepthEventDataIdentifier> {
  // Seventeen entries: None, eleven general events and five boss events. EnumFromName searches
  // them all alike, so the text of a general event is accepted just as readily as a boss's name.
  static constexpr EnumEntries<DepthEventDataIdentifier, 17> entries{{
      {DepthEventDataIdentifier::None, "None"},
      {DepthEventDataIdentifier::EnragedMonsters, "EnragedMonsters"},
      {DepthEventDataIdentifier::InfectedWounds, "InfectedWounds"},
      {DepthEventDataIdentifier::Invasion, "Invasion"},
      {DepthEventDataIdentifier::CursedTreasure, "CursedTreasure"},
      {DepthEventDataIdentifier::SpoiledPotions, "SpoiledPotions"},
      {DepthEventDataIdentifier::MagicBlackout, "MagicBlackout"},
      {DepthEventDataIdentifier::PainFree, "PainFree"},
      {DepthEventDataIdentifier::Lucky, "Lucky"},
      {DepthEventDataIdentifier::WellRested, "WellRested"},
      {DepthEventDataIdentifier::LightsUp, "LightsUp"},
      {DepthEventDataIdentifier::HiddenAttacks, "HiddenAttacks"},
      {DepthEventDataIdentifier::Scarecrow, "Scarecrow"},
      {DepthEventDataIdentifier::SpiderQueen, "SpiderQueen"},
      {DepthEventDataIdentifier::FireDragon, "FireDragon"},
      {DepthEventDataIdentifier::Executioner, "Executioner"},
      {DepthEventDataIdentifier::VoidKing, "VoidKing"},
  }};
};

// Layout names count from 0 and values from 1, so L_0 is 1 and L_26 is 27. A number drawn from 0
// to 26 needs one added before it is cast to this type.
enum class LayoutDataIdentifier : int {
  None = 0,
  L_0 = 1,
  L_1 = 2,
  L_2 = 3,
  L_3 = 4,
  L_4 = 5,
  L_5 = 6,
  L_6 = 7,
  L_7 = 8,
  L_8 = 9,
  L_9 = 10,
  L_10 = 11,
  L_11 = 12,
  L_12 = 13,
  L_13 = 14,
  L_14 = 15,
  L_15 = 16,
  L_16 = 17,
  L_17 = 18,
  L_18 = 19,
  L_19 = 20,
  L_20 = 21,
  L_21 = 22,
  L_22 = 23,
  L_23 = 24,
  L_24 = 25,
  L_25 = 26,
  L_26 = 27,
};

template <>
struct EnumNameTable<LayoutDataIdentifier> {
  // Adding L_27 takes three changes: the enumerator with value 28, its pair at the end, and a size
  // of 29. Forgetting the size is caught by the compiler, but forgetting the pair is not.
  static constexpr EnumEntries<LayoutDataIdentifier, 28> entries{{
      {LayoutDataIdentifier::None, "None"},
      {LayoutDataIdentifier::L_0, "L_0"},
      {LayoutDataIdentifier::L_1, "L_1"},
      {LayoutDataIdentifier::L_2, "L_2"},
      {LayoutDataIdentifier::L_3, "L_3"},
      {LayoutDataIdentifier::L_4, "L_4"},
      {LayoutDataIdentifier::L_5, "L_5"},
      {LayoutDataIdentifier::L_6, "L_6"},
      {LayoutDataIdentifier::L_7, "L_7"},
      {LayoutDataIdentifier::L_8, "L_8"},
      {LayoutDataIdentifier::L_9, "L_9"},
      {LayoutDataIdentifier::L_10, "L_10"},
      {LayoutDataIdentifier::L_11, "L_11"},
      {LayoutDataIdentifier::L_12, "L_12"},
      {LayoutDataIdentifier::L_13, "L_13"},
      {LayoutDataIdentifier::L_14, "L_14"},
      {LayoutDataIdentifier::L_15, "L_15"},
      {LayoutDataIdentifier::L_16, "L_16"},
      {LayoutDataIdentifier::L_17, "L_17"},
      {LayoutDataIdentifier::L_18, "L_18"},
      {LayoutDataIdentifier::L_19, "L_19"},
      {LayoutDataIdentifier::L_20, "L_20"},
      {LayoutDataIdentifier::L_21, "L_21"},
      {LayoutDataIdentifier::L_22, "L_22"},
      {LayoutDataIdentifier::L_23, "L_23"},
      {LayoutDataIdentifier::L_24, "L_24"},
      {LayoutDataIdentifier::L_25, "L_25"},
      {LayoutDataIdentifier::L_26, "L_26"},
  }};
};
