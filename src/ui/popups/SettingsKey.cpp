/*
 * Links key presses to the settings dialog through one subscription that feeds Press.
 */
#include "ui/popups/SettingsKey.h"

#include "engine/core/Event.h"
#include "engine/ui/Input.h"
#include "ui/popups/PopupsManager.h"

void SettingsKey::Install() {
  // A function-local static is initialized once and keeps the subscription until the program ends.
  static eng::Subscription listening = eng::Subscription::To(eng::Input::KeyPressed(), [](const std::string& key) {
    if (key == "Menu") Press();
  });
}

bool SettingsKey::Press() {
  PopupsManager* popups = PopupsManager::Instance();
  if (popups == nullptr || !PopupsManager::HasTemplate(PopupsTypes::SettingsPopup)) return false;
  if (!popups->OpenPopups().empty()) return false;
  return popups->OpenPopup(PopupsTypes::SettingsPopup) != nullptr;
}
