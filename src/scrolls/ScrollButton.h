#pragma once
// One scroll kind in the scrolls dialog: its picture, its count and a frame that
// shows whether it is the chosen one. Only a kind the player holds can be chosen.

#include "data/Identifiers.h"
#include "engine/ui/Button.h"

namespace eng {
class Image;
class Label;
class ParticleSystem;
}  // namespace eng

class ScrollButton : public eng::Button {
 public:
  explicit ScrollButton(ScrollDataIdentifier type);
  ~ScrollButton() override;

  ScrollDataIdentifier scrollType = ScrollDataIdentifier::None;

  bool IsSelected() const { return _isSelected; }
  // The player holds at least one scroll of this kind.
  bool CanSelect() const;

  void OnSelectScrollButtonClicked();
  void Unselect();
  // Back to how a new button starts, for a panel used again: not chosen, the plain frame shown.
  void Renew();
  // The count, and the picture at full opacity while the count is above 0, half otherwise.
  void UpdateScrollButtonUI();

  eng::Image* UnselectedFrame() const { return _unselectedFrame; }
  eng::Image* SelectedFrame() const { return _selectedFrame; }
  eng::Image* ScrollImage() const { return _scrollImage; }
  eng::Label* CountLabel() const { return _countLabel; }
  eng::ParticleSystem* ScrollSelectFX() const { return _scrollSelectFX; }

  static constexpr float kFadeSeconds = 0.3f;
  static constexpr float kEmptyOpacity = 0.5f;
  static constexpr float kWidth = 210.0f;
  static constexpr float kHeight = 260.0f;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Image* _unselectedFrame = nullptr;
  eng::Image* _selectedFrame = nullptr;
  eng::Image* _scrollImage = nullptr;
  eng::Label* _countLabel = nullptr;
  eng::ParticleSystem* _scrollSelectFX = nullptr;
  bool _isSelected = false;

  eng::Event<>::Handle _clickHandle{};
  bool _clickBound = false;
};
