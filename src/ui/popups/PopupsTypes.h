/*
 * Numbers the dialog types and pairs each number with its name. PopupsManager uses the number
 * directly as an index into its template table.
 */
#pragma once
// Every dialog of the game by type; the value selects the template.

#include <cstddef>

#include "data/EnumNames.h"

// The values must run from 0 without gaps, or ValidType would turn away a type whose value reaches
// the count.
enum class PopupsTypes : int {
  EnemyPopup = 0,
  ExitPopup = 1,
  PortalPopup = 2,
  SettingsPopup = 3,
  MessagePopup = 4,
  CreditsPopup = 5,
  ScrollsPopup = 6,
  TriviaPopup = 7,
  DeathPopup = 8,
  CardsMatchPopup = 9,
  TutorialPopup = 10,
  DepthEventPopup = 11,
  BossKill = 12,
  TownPopup = 13,
  DungeonEntrancePopup = 14,
  TapTapPopup = 15,
  StoryPopup = 16,
};
// The highest value plus one, here 16 + 1. A new type takes 17 and raises this to 18, which also
// resizes the template table.
inline constexpr std::size_t kPopupTypeCount = 17;

// Needs one pair per enum value, so a new type is added here as well.
template <>
struct EnumNameTable<PopupsTypes> {
  static constexpr EnumEntries<PopupsTypes, kPopupTypeCount> entries{{
      {PopupsTypes::EnemyPopup, "EnemyPopup"},
      {PopupsTypes::ExitPopup, "ExitPopup"},
      {PopupsTypes::PortalPopup, "PortalPopup"},
      {PopupsTypes::SettingsPopup, "SettingsPopup"},
      {PopupsTypes::MessagePopup, "MessagePopup"},
      {PopupsTypes::CreditsPopup, "CreditsPopup"},
      {PopupsTypes::ScrollsPopup, "ScrollsPopup"},
      {PopupsTypes::TriviaPopup, "TriviaPopup"},
      {PopupsTypes::DeathPopup, "DeathPopup"},
      {PopupsTypes::CardsMatchPopup, "CardsMatchPopup"},
      {PopupsTypes::TutorialPopup, "TutorialPopup"},
      {PopupsTypes::DepthEventPopup, "DepthEventPopup"},
      {PopupsTypes::BossKill, "BossKill"},
      {PopupsTypes::TownPopup, "TownPopup"},
      {PopupsTypes::DungeonEntrancePopup, "DungeonEntrancePopup"},
      {PopupsTypes::TapTapPopup, "TapTapPopup"},
      {PopupsTypes::StoryPopup, "StoryPopup"},
  }};
};
