/*
 * Holds a palette that is copied field by field at construction, and publishes the object through
 * a singleton slot. Awake fills the slot; OnDestroy and the destructor clear it. Other code
 * reaches the colours through Instance(), then by getter or by level number.
 */
#include "ui/GameColors.h"

#include "engine/scene/SingletonSlot.h"

GameColors::Palette GameColors::DefaultPalette() {
    using eng::Color;
    // The entries are matched to Palette's fields by position alone. All are the same type, so a
    // swapped pair still compiles and simply shows the wrong colours; keep both lists in step.
    return Palette{
        Color::FromHex("#e04a3c"),  // missing coins: a price the purse cannot pay
        Color::FromHex("#c08a4a"),  // level 1: bronze
        Color::FromHex("#c8d0d8"),  // level 2: silver
        Color::FromHex("#5fd08a"),  // level 3: green
        Color::FromHex("#5fa8ff"),  // level 4: blue
        Color::FromHex("#f0b63c"),  // level 5: gold
        Color::FromHex("#ff6a2c"),  // bomb countdown: ember
        Color::FromHex("#a8e040"),  // toxic gas countdown: sickly green
        Color::FromHex("#d0202c"),  // bleeding
        Color::FromHex("#c8d040"),  // disease
        Color::FromHex("#7fe04a"),  // poison
    };
}

GameColors::GameColors(std::string name, Palette palette)
    : Node(std::move(name)),
      _missingCoinsColor(palette.missingCoinsColor),
      _level1Color(palette.level1Color),
      _level2Color(palette.level2Color),
      _level3Color(palette.level3Color),
      _level4Color(palette.level4Color),
      _level5Color(palette.level5Color),
      _bombTileTextColor(palette.bombTileTextColor),
      _toxicGasTileTextColor(palette.toxicGasTileTextColor),
      _bleedingSkillColor(palette.bleedingSkillColor),
      _diseaseSkillColor(palette.diseaseSkillColor),
      _poisonSkillColor(palette.poisonSkillColor) {}

// Clears the slot even if the object is deleted without OnDestroy having run.
GameColors::~GameColors() { eng::SingletonSlot<GameColors>::Clear(this); }

GameColors* GameColors::Instance() { return eng::SingletonSlot<GameColors>::Get(); }

// Registered here rather than in the constructor, so an object that never wakes is not published.
void GameColors::Awake() { eng::SingletonSlot<GameColors>::Set(this); }

void GameColors::OnDestroy() { eng::SingletonSlot<GameColors>::Clear(this); }

eng::Color GameColors::GetLevelColor(int level) const {
    switch (level) {
        case 1: return _level1Color;
        case 2: return _level2Color;
        case 3: return _level3Color;
        case 4: return _level4Color;
        case 5: return _level5Color;
        default: return eng::Color::White();
    }
}
