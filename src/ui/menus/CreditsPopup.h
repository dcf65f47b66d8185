#pragma once
// The credits: who made the game, then every asset source with its authors and
// licence, read from the assets' CREDITS file so that the attribution players
// see is always the shipped one. The text scrolls: drag it, or use the
// up and down buttons.

#include <any>
#include <string>
#include <string_view>

#include "ui/popups/BasePopup.h"

namespace eng {
class Button;
class Label;
class ScrollView;
}  // namespace eng

class CreditsPopup : public BasePopup {
 public:
  CreditsPopup();
  ~CreditsPopup() override;

  // Registers the dialog as the template of PopupsTypes::CreditsPopup.
  static void RegisterTemplate();

  void Open(const std::any& extraData) override;

  void OnScrollUpButtonPressed();
  void OnScrollDownButtonPressed();

  // The plain-text CREDITS file as label mark-up: underlined titles become
  // headings, lines that continue an entry join it (the label wraps them again).
  static std::string FormatCredits(std::string_view fileText);
  // The game's own lines, shown above the asset sources.
  static std::string GameCredits();

  static constexpr const char* kCreditsFile = "CREDITS";

  eng::ScrollView* View() const { return _view; }
  eng::Label* Text() const { return _text; }
  eng::Button* ScrollUpButton() const { return _scrollUpButton; }
  eng::Button* ScrollDownButton() const { return _scrollDownButton; }

 protected:
  void Update(float dt) override;

 private:
  void SetContent(const std::string& text);
  void RefreshArrows();

  eng::ScrollView* _view = nullptr;
  eng::Label* _text = nullptr;
  eng::Button* _scrollUpButton = nullptr;
  eng::Button* _scrollDownButton = nullptr;
};
