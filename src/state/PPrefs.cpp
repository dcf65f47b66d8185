/*
 * Stores each flag as 1 under its enum name; a missing key reads as 0, not triggered.
 */
#include "state/PPrefs.h"

#include <string>

#include "engine/core/Prefs.h"

bool PPrefs::IsFlagTriggered(EPlayerPrefCode code) {
  return eng::Prefs::Instance().GetInt(std::string(EnumName(code)), 0) == 1;
}

void PPrefs::TriggerFlag(EPlayerPrefCode code) { eng::Prefs::Instance().SetInt(std::string(EnumName(code)), 1); }
