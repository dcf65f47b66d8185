#pragma once
// The scrolls dialog's framed panel and all on it: one button per scroll kind,
// the chosen scroll's name and text, the blackout notice, cast and cancel, the
// close button and the casting effect. A closed dialog hands its panel to the
// dialogs' keeper, and the next dialog takes it back, put back to its built
// state, instead of building some sixty widgets again for every cast.

#include <vector>

#include "data/Identifiers.h"
#include "engine/ui/Image.h"
#include "ui/popups/ScreenSnapshot.h"

namespace eng {
class Button;
class Label;
class ParticleSystem;
}  // namespace eng
class ScrollButton;

class ScrollsPanel : public eng::Image {
 public:
  ScrollsPanel();
  ~ScrollsPanel() override;

  // The panel of a new dialog, added as `popup`'s last child: the kept one as it
  // was built, or a new build.
  static ScrollsPanel* MakeInto(eng::Node& popup);
  // The dialog has closed: the panel, quieted, waits for the next one (when its
  // tree is still the built one; otherwise it goes with the dialog).
  void DialogClosed();

  eng::Label* ScrollTitleLabel() const { return _scrollTitleLabel; }
  eng::Label* ScrollDescriptionLabel() const { return _scrollDescriptionLabel; }
  const std::vector<ScrollButton*>& Scrolls() const { return _scrolls; }
  eng::Button* CastScrollButton() const { return _castScrollButton; }
  eng::Button* CancelButton() const { return _cancelButton; }
  eng::Button* CloseButton() const { return _closeButton; }
  eng::ParticleSystem* CastFX() const { return _castFX; }
  eng::Label* MagicBlockedMessage() const { return _magicBlockedMessage; }

  static constexpr const char* kMagicBlocked = "Magic Blackout: no scroll can be cast on this floor.";
  static constexpr float kWidth = 1000.0f;
  static constexpr float kHeight = 1640.0f;

 private:
  void Build();
  void Renew();
  friend class PopupsManager;  // takes a kept screen back (ReuseOrBuild)

  eng::Label* _scrollTitleLabel = nullptr;
  eng::Label* _scrollDescriptionLabel = nullptr;
  std::vector<ScrollButton*> _scrolls;
  eng::Button* _castScrollButton = nullptr;
  eng::Button* _cancelButton = nullptr;
  eng::Button* _closeButton = nullptr;
  eng::ParticleSystem* _castFX = nullptr;
  eng::Label* _magicBlockedMessage = nullptr;
  // The panel as Build left it.
  ScreenSnapshot _built;
};
