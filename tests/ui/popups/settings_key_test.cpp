// A controller's Start button opens the settings like the gear on screen.

#include "dungeon/DungeonWorld.h"
#include "engine/ui/Input.h"
#include "ui/popups/BasePopup.h"
#include "ui/popups/SettingsKey.h"

namespace {

class SettingsKeyTest : public DungeonWorld {
 protected:
  void SetUp() override {
    DungeonWorld::SetUp();
    StartOpenFloor("TheHauntedHouse", 1);
    // Stands in for the settings dialog where this build has none of its own yet.
    if (!PopupsManager::HasTemplate(PopupsTypes::SettingsPopup)) {
      PopupsManager::RegisterTemplate(PopupsTypes::SettingsPopup,
                                      [] { return std::make_unique<BasePopup>("SettingsPopup"); });
      registered_ = true;
    }
    SettingsKey::Install();
  }
  void TearDown() override {
    if (registered_) PopupsManager::UnregisterTemplate(PopupsTypes::SettingsPopup);
    DungeonWorld::TearDown();
  }
  size_t Open() const { return PopupsManager::Instance()->OpenPopups().size(); }
  bool registered_ = false;
};

TEST_F(SettingsKeyTest, StartOpensTheSettingsOnceAndNotOverAnotherDialog) {
  eng::Input::Key("Menu");
  ASSERT_EQ(Open(), 1u);
  eng::Input::Key("Menu");
  EXPECT_EQ(Open(), 1u) << "a second press opens no second dialog";

  CloseAllPopups();
  PopupsManager::Instance()->OpenPopup(PopupsTypes::MessagePopup, Message{});
  const size_t before = Open();
  EXPECT_FALSE(SettingsKey::Press());
  EXPECT_EQ(Open(), before);
}

}  // namespace
