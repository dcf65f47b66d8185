#pragma once
// The dialog in which the player picks one scroll and casts it, on the board or
// in a fight (extra data: a bool, true when opened from a fight). One button per
// scroll kind with its count; the chosen scroll's name and description (the fight
// text in a fight); cast and cancel. A cast plays its effect, then the spell runs
// and the dialog closes: the cast happens completely or not at all.

#include <any>
#include <vector>

#include "data/Identifiers.h"
#include "engine/scene/Routine.h"
#include "scrolls/ScrollsPanel.h"
#include "ui/popups/BasePopup.h"

namespace eng {
class Button;
class Label;
class ParticleSystem;
}  // namespace eng
class ScrollButton;

class ScrollsPopup : public BasePopup {
 public:
  ScrollsPopup();
  ~ScrollsPopup() override;

  // Registers the dialog as the template of PopupsTypes::ScrollsPopup.
  static void RegisterTemplate();

  void Open(const std::any& extraData) override;
  // Closing sound, stops listening to the selection, base closing. A cast whose
  // effect is still playing is dropped: nothing is spent. A second call does nothing.
  void CloseAndDestroy() override;

  void UpdateScrollsPopupUI();
  void OnScrollSelectedAction(ScrollDataIdentifier scrollType);
  void OnCastScrollButtonPressed();

  bool OpenInCombat() const { return _openInCombat; }
  bool IsCasting() const { return _isCasting; }

  eng::Label* ScrollTitleLabel() const { return _scrollTitleLabel; }
  eng::Label* ScrollDescriptionLabel() const { return _scrollDescriptionLabel; }
  const std::vector<ScrollButton*>& Scrolls() const { return _scrolls; }
  ScrollButton* ButtonFor(ScrollDataIdentifier type) const;
  eng::Button* CastScrollButton() const { return _castScrollButton; }
  eng::Button* CancelButton() const { return _cancelButton; }
  eng::ParticleSystem* CastFX() const { return _castFX; }
  eng::Node* MagicBlockedMessage() const { return _magicBlockedMessage; }

  static constexpr const char* kSelectAScroll = "Select a Scroll";
  static constexpr const char* kNoValidTarget = "No valid target found";
  // In a fight a scroll is cast on the player's turn only.
  static constexpr const char* kWaitForYourTurn = "Wait for your turn";
  static constexpr const char* kMagicBlocked = ScrollsPanel::kMagicBlocked;
  static constexpr float kTutorialDelaySeconds = 0.2f;
  static constexpr float kShakeSeconds = 0.5f;
  static constexpr float kShakeStrength = 1.0f;
  static constexpr int kShakeVibrato = 10;

 protected:
  void Awake() override;
  void OnDestroy() override;
  // The panel goes to the next dialog (ScrollsPanel).
  void OnCloseFinished() override;

 private:
  eng::Routine CastSpell();
  // In a fight: the fight is still open, it is the player's turn and no earlier
  // cast is waiting for its turn to end.
  bool FightAcceptsCast() const;
  void SetCastingLock(bool locked);

  ScrollsPanel* _panel = nullptr;
  eng::Label* _scrollTitleLabel = nullptr;
  eng::Label* _scrollDescriptionLabel = nullptr;
  std::vector<ScrollButton*> _scrolls;
  eng::Button* _castScrollButton = nullptr;
  eng::Button* _cancelButton = nullptr;
  eng::ParticleSystem* _castFX = nullptr;
  eng::Node* _magicBlockedMessage = nullptr;
  bool _isCasting = false;
  bool _openInCombat = false;

  bool _closed = false;
  eng::Subscription _selection;
  std::vector<eng::Subscription> _connections;
};
