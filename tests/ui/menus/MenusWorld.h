#pragma once
// The game's scenes with the secondary dialogs registered the way the program
// registers them, on a full-size off-screen target so every screen can also be
// rendered and looked at (PNG files in $GH_SHOTS_DIR, else the temp folder's
// gh_menus_shots).

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "dungeon/DungeonWorld.h"
#include "engine/core/App.h"
#include "engine/ui/GameLoop.h"
#include "ui/menus/CreditsPopup.h"
#include "ui/menus/SettingsPopup.h"
#include "ui/menus/TutorialPopup.h"
#include "ui/popups/MessagePopup.h"

class MenusWorld : public DungeonWorld {
 protected:
  void SetUp() override {
    platform_ = std::make_unique<eng::HeadlessPlatform>(eng::HeadlessPlatform::Options{1080, 1920});
    MessagePopup::RegisterTemplate();
    SettingsPopup::RegisterTemplate();
    TutorialPopup::RegisterTemplate();
    CreditsPopup::RegisterTemplate();
    DungeonWorld::SetUp();
    loop_ = std::make_unique<eng::GameLoop>(*platform_);
    eng::App::ClearQuit();
    // No browser is started from a test: the opener only writes the address down.
    eng::App::SetUrlOpener([this](const std::string& url) {
      opened_.push_back(url);
      return true;
    });
  }

  void TearDown() override {
    eng::App::SetUrlOpener({});
    eng::App::ClearQuit();
    loop_.reset();
    DungeonWorld::TearDown();
    for (auto type : {PopupsTypes::SettingsPopup, PopupsTypes::TutorialPopup, PopupsTypes::CreditsPopup}) {
      PopupsManager::UnregisterTemplate(type);
    }
  }

  template <class T>
  T* Open(PopupsTypes type, std::any extra = {}) {
    auto* popup = dynamic_cast<T*>(Popups().OpenPopup(type, std::move(extra)));
    EXPECT_NE(popup, nullptr);
    Advance(0.4f);
    return popup;
  }
  SettingsPopup* OpenSettings() { return Open<SettingsPopup>(PopupsTypes::SettingsPopup); }

  // The topmost open dialog, as the dialog type asked for (nullptr otherwise).
  template <class T>
  T* Top() {
    if (PopupsManager::Instance() == nullptr || Popups().OpenPopups().empty()) return nullptr;
    return dynamic_cast<T*>(Popups().OpenPopups().back());
  }
  std::string TopMessageTitle() {
    auto* message = Top<MessagePopup>();
    return message != nullptr ? message->CurrentMessage().Title : std::string();
  }

  std::string Shot(const std::string& name) {
    const char* dir = std::getenv("GH_SHOTS_DIR");
    const std::filesystem::path folder =
        dir != nullptr ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "gh_menus_shots";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".png")).string();
    loop_->Frame(1.0f / 60.0f);
    EXPECT_TRUE(loop_->SaveScreenshot(path)) << name;
    return path;
  }

  std::unique_ptr<eng::GameLoop> loop_;
  std::vector<std::string> opened_;
};
