#pragma once
// What a dialog tells the list of open dialogs. PopupsManager, which builds the dialogs from their
// templates, implements it, so BasePopup need not include the manager built on it.

#include "engine/scene/SingletonSlot.h"

class BasePopup;

class PopupHost {
 public:
  // The manager of the scene (PopupsManager::Instance), or nullptr.
  static PopupHost* Current() { return eng::SingletonSlot<PopupHost>::Get(); }

  // The dialog starts closing: listeners hear it before it fades out.
  virtual void AnnounceClose(BasePopup* popup) = 0;
  // A dialog destroyed without closing (scene change, a parent's destroy) leaves the list quietly.
  virtual void Forget(BasePopup* popup) = 0;

 protected:
  ~PopupHost() = default;
};
