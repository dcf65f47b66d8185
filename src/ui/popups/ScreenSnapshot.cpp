#include "ui/popups/ScreenSnapshot.h"

#include <typeinfo>

#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

void ScreenSnapshot::Take(eng::Node& root) {
  _entries.clear();
  // The list is filled in one go: growing it would copy the entries taken so far.
  std::size_t count = 0;
  CountNodes(root, count);
  _entries.reserve(count);
  Record(root);
}

void ScreenSnapshot::CountNodes(const eng::Node& node, std::size_t& count) {
  ++count;
  for (const auto& child : node.Children()) CountNodes(*child, count);
}

void ScreenSnapshot::Record(eng::Node& node) {
  const std::size_t index = _entries.size();
  Entry& e = _entries.emplace_back();
  e.node = &node;
  e.childCount = node.ChildCount();
  e.rect = node.Rect();
  e.opacity = node.Opacity();
  e.active = node.ActiveSelf();
  // Most widgets are of the engine's own classes, told apart by their exact type; a
  // class built on one of them is found by the slower casts.
  const std::type_info& type = typeid(node);
  eng::Image* image = nullptr;
  if (type == typeid(eng::Label)) {
    e.label = static_cast<eng::Label*>(&node);
  } else if (type == typeid(eng::Image)) {
    image = static_cast<eng::Image*>(&node);
  } else if (type == typeid(eng::Button)) {
    e.button = static_cast<eng::Button*>(&node);
    image = e.button;
  } else if (type == typeid(eng::ParticleSystem)) {
    e.particles = static_cast<eng::ParticleSystem*>(&node);
  } else if (type != typeid(eng::Node)) {
    image = dynamic_cast<eng::Image*>(&node);
    if (image != nullptr) {
      e.button = dynamic_cast<eng::Button*>(image);
    } else if (auto* label = dynamic_cast<eng::Label*>(&node)) {
      e.label = label;
    } else {
      e.particles = dynamic_cast<eng::ParticleSystem*>(&node);
    }
  }
  if (image != nullptr) {
    e.image = image;
    e.texture = image->GetTexture();
    e.imageColor = image->GetColor();
    e.fillAmount = image->FillAmount();
    e.imageEnabled = image->Enabled();
    e.raycastTarget = image->RaycastTarget();
    if (e.button != nullptr) e.interactable = e.button->IsInteractable();
  } else if (e.label != nullptr) {
    e.text = e.label->Text();
    e.labelColor = e.label->GetColor();
  } else if (e.particles != nullptr) {
    e.params = e.particles->Settings();
  }
  // `e` stays put: the list has room for every node.
  for (const auto& child : node.Children()) Record(*child);
  e.subtreeSize = _entries.size() - index;
}

bool ScreenSnapshot::Reusable() const {
  if (_entries.empty()) return false;
  // Pre-order: a node's children follow it, each after the whole of the one before.
  // Each node's children are checked before any of them is looked at, so a node
  // gone from the tree is found missing under its parent and never touched.
  const std::size_t count = _entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Entry& e = _entries[i];
    const eng::Node& node = *e.node;
    if (node.ChildCount() != e.childCount || node.RunningRoutineCount() > 0) return false;
    if (e.button != nullptr && e.button->IsPressed()) return false;
    std::size_t next = i + 1;
    for (const auto& child : node.Children()) {
      if (next >= count || _entries[next].node != child.get()) return false;
      next += _entries[next].subtreeSize;
    }
  }
  return true;
}

void ScreenSnapshot::Quiet() {
  for (const Entry& e : _entries) {
    if (eng::Tween::CountOf(e.node) == 0) continue;
    // A button's press spring is drawing only: it ends at rest; every other tween just stops.
    if (e.button != nullptr) {
      eng::Tween::Kill(e.node, true);
    } else {
      eng::Tween::Kill(e.node);
    }
  }
}

void ScreenSnapshot::Restore() {
  Quiet();
  for (const Entry& e : _entries) {
    eng::Node& node = *e.node;
    node.Rect() = e.rect;
    node.SetOpacity(e.opacity);
    node.SetActive(e.active);
    if (e.image != nullptr) {
      if (e.image->GetTexture() != e.texture) e.image->SetTexture(e.texture);
      e.image->SetColor(e.imageColor);
      if (e.image->FillAmount() != e.fillAmount) e.image->SetFillAmount(e.fillAmount);
      e.image->SetEnabled(e.imageEnabled);
      e.image->SetRaycastTarget(e.raycastTarget);
      if (e.button != nullptr) e.button->SetInteractable(e.interactable);
    } else if (e.label != nullptr) {
      // Only a changed text is copied back.
      if (e.label->Text() != e.text) e.label->SetText(e.text);
      e.label->SetColor(e.labelColor);
    } else if (e.particles != nullptr) {
      e.particles->Stop(false, true);
      e.particles->Settings() = e.params;
      e.particles->Reseed();
    }
  }
}
