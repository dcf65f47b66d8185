#pragma once
// The base of every dialog. A dialog is created from its template by the
// PopupsManager, opened with one optional piece of extra data, and closed only
// through CloseAndDestroy. Opening and closing animate in real time.

#include <any>
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/popups/PopupsTypes.h"

namespace eng {
class Button;
}

// A canvas group, so a closing dialog can let taps through to what is below
// for the whole of its fade.
class BasePopup : public eng::CanvasGroup {
 public:
  explicit BasePopup(std::string name = "Popup");
  ~BasePopup() override;

  // Optional close button; a click runs the (virtual) CloseAndDestroy.
  eng::Button* Xbutton() const { return X_Button; }
  bool IsOpen() const { return _isOpen; }
  // The type it was opened as and the frame in which a tap opened it (-1 when
  // the game opened it by itself, or the manager did not).
  PopupsTypes Type() const { return _type; }
  std::int64_t OpenedInFrame() const { return _openedInFrame; }

  virtual void Init() {}
  // Reads the extra data (subclasses) and plays the opening: scale 0.7 -> 1 in
  // 0.3 s (ease-out circular), opacity -> 1 in 0.2 s.
  virtual void Open(const std::any& extraData);
  // Button sound, the closing tweens, the close event, and the destroy 0.3 s later.
  virtual void CloseAndDestroy();
  // The back key: what the dialog's cancel or close button would do (that button is tapped).
  // A dialog with neither stays, as it must be answered.
  virtual void OnBack();

  // Extra data of one type, or nullptr.
  template <class T>
  static const T* ExtraAs(const std::any& extraData) {
    return std::any_cast<T>(&extraData);
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // The close has played out and the dialog is destroyed right after: the last moment it
  // can hand its screen on (PopupsManager::KeepScreen).
  virtual void OnCloseFinished() {}

  // Set by the template that builds the dialog (before it joins the tree).
  eng::Button* X_Button = nullptr;

 private:
  friend class PopupsManager;
  void XBtnClickSound();
  void MarkOpening(PopupsTypes type, std::int64_t frame) {
    _type = type;
    _openedInFrame = frame;
  }

  bool _isOpen = false;
  PopupsTypes _type{};
  std::int64_t _openedInFrame = -1;
  // The opening's growth and fade, stopped by a close that comes before they end.
  eng::Tween _openScale;
  eng::Tween _openFade;
  eng::Event<>::Handle _xHandle{};
  bool _xBound = false;
};
