#pragma once
// The dialogs of a scene: creates each one on demand from its type's template,
// keeps the open ones in opening order and announces every opening and every
// closing. Listeners pause their effects and countdowns while OpenPopups is not
// empty.

#include <any>
#include <string>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Node.h"
#include "ui/popups/BasePopup.h"
#include "ui/popups/PopupHost.h"
#include "ui/popups/PopupsTypes.h"

using PopupEvent = eng::Event<BasePopup*>;

class PopupsManager : public eng::Node, private PopupHost {
 public:
  using PopupsTypes = ::PopupsTypes;
  // A template: builds one fresh dialog (not yet in the tree).
  using Template = std::function<std::unique_ptr<BasePopup>()>;

  PopupsManager();
  ~PopupsManager() override;

  static PopupsManager* Instance();

  // The code that owns a dialog registers its template once at start-up; a type
  // without one logs an error when asked for and opens nothing.
  static void RegisterTemplate(PopupsTypes type, Template factory);
  static void UnregisterTemplate(PopupsTypes type);
  static bool HasTemplate(PopupsTypes type);

  // Creates the dialog as the last child (drawn above the others), opens it with
  // the extra data, lists it and announces it. nullptr when it cannot be built.
  BasePopup* OpenPopup(PopupsTypes type, std::any extraData = {});

  const std::vector<BasePopup*>& OpenPopups() const { return _openPopups; }
  PopupEvent& PopupOpenEvent() { return _popupOpenEvent; }

  // What the back key (Escape) does beyond the dialogs: a scene says when keys must rest (its
  // curtain is up) and what going back means with no dialog open.
  struct BackKeyHooks {
    std::function<bool()> blocked;
    std::function<void()> withNoDialog;
  };
  void SetBackKeyHooks(BackKeyHooks hooks) { _backKeyHooks = std::move(hooks); }
  // The topmost open dialog goes back (BasePopup::OnBack); with none open, the scene's hook.
  void OnBackKey();
  PopupEvent& PopupCloseEvent() { return _popupCloseEvent; }

  // A closed dialog may leave its screen (a node under it) for the next dialog of the same
  // type, on this floor or a later one, which takes it back instead of building one; the
  // screen puts itself back to its built state (KeptScreens holds them). One screen per
  // type; false (and nothing moved) when the type already has one.
  bool KeepScreen(PopupsTypes type, eng::Node& screen);
  // The kept screen of the type, held until the caller moves it under its dialog, or
  // nullptr. A screen `fits` refuses is freed.
  eng::Node* TakeScreen(PopupsTypes type, const std::function<bool(eng::Node&)>& fits = {});
  // The screen a dialog of the type shows: the kept one `fits` accepts, put back by its
  // Renew and moved under `dialog`, or else a new one built there. A screen class lets
  // this call its Renew (friend class PopupsManager).
  template <class Screen>
  static Screen* ReuseOrBuild(PopupsTypes type, eng::Node& dialog,
                              const std::function<bool(eng::Node&)>& fits = {}) {
    PopupsManager* popups = Instance();
    eng::Node* kept = popups != nullptr ? popups->TakeScreen(type, fits) : nullptr;
    if (auto* screen = dynamic_cast<Screen*>(kept)) {
      screen->Renew();
      if (screen->SetParent(&dialog)) return screen;
    }
    return dialog.AddChild<Screen>();
  }

 protected:
  void Awake() override;

 private:
  friend class BasePopup;
  void OnPopupClose(BasePopup* popup);
  void AnnounceClose(BasePopup* popup) override { _popupCloseEvent.Invoke(popup); }
  void Forget(BasePopup* popup) override;

  std::vector<BasePopup*> _openPopups;
  PopupEvent _popupOpenEvent;
  PopupEvent _popupCloseEvent;
  BackKeyHooks _backKeyHooks;
  eng::Subscription _keySubscription;
};
