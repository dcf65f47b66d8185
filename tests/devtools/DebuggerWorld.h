#pragma once
// A floor of the real game started the way `--debug` starts it: every floor
// carries the developer panel, and the game-state service logs through it.

#include "devtools/DebugPanel.h"
#include "devtools/GrimhollowDebugger.h"
#include "dungeon/DungeonWorld.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "state/SaveFile.h"

#include <stdexcept>

class DebuggerWorld : public DungeonWorld {
 protected:
  void SetUp() override {
    GrimhollowDebugger::Enable();
    DungeonWorld::SetUp();
    GrimhollowDebugger::InstallLinks();
  }
  void TearDown() override {
    GrimhollowDebugger::Disable();
    DungeonWorld::TearDown();
  }

  // A fresh game (Boot tears the last one down, the panel's option with it).
  void Reboot() {
    Boot({});
    GrimhollowDebugger::Enable();
    GrimhollowDebugger::InstallLinks();
  }

  GrimhollowDebugger& Debugger() {
    GrimhollowDebugger* debugger = GrimhollowDebugger::Instance();
    if (debugger == nullptr) throw std::runtime_error("no debugger on this floor");
    return *debugger;
  }

  // Shows the panel the way a developer does and taps one of its elements.
  void Press(const std::string& name) {
    if (!Debugger().IsPanelShown()) eng::Input::Key("F12");
    Advance(0.3f);
    ASSERT_TRUE(Debugger().IsPanelShown());
    ASSERT_NE(TapNamed(name), nullptr) << name << " took no tap";
  }

  // Picks an entry of one of the panel's drop-downs through its open list.
  void Choose(const std::string& dropdown, int index) {
    Press(dropdown);
    auto* pick = dynamic_cast<eng::Dropdown*>(eng::Input::FindTopmostByName(dropdown));
    ASSERT_NE(pick, nullptr);
    const std::string item = "Item " + std::to_string(index) + ": " + pick->Options()[static_cast<std::size_t>(index)];
    ASSERT_NE(TapNamed(item), nullptr);
    Tick();
    ASSERT_EQ(pick->Value(), index);
  }

  // What the save file holds now.
  GameData Saved() {
    std::string why;
    auto saved = SaveFile::Read(Game().DataFilePath(), &why);
    EXPECT_TRUE(saved.has_value()) << why;
    return saved.value_or(GameData{});
  }
};
