#include "ui/popups/ScreenSnapshot.h"

#include <typeinfo>

#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

void ScreenSnapshot::Take(eng::Node& root) {
  _nodes.clear();
  _images.clear();
  _labels.clear();
  _particles.clear();
  // The list is filled in one go: growing it would copy the entries taken so far.
  std::size_t count = 0;
  CountNodes(root, count);
  _nodes.reserve(count);
  Record(root);
}

void ScreenSnapshot::CountNodes(const eng::Node& node, std::size_t& count) {
  ++count;
  for (const auto& child : node.Children()) CountNodes(*child, count);
}

void ScreenSnapshot::Record(eng::Node& node) {
  const std::size_t index = _nodes.size();
  NodeEntry& e = _nodes.emplace_back();
  e.node = &node;
  e.childCount = node.ChildCount();
  e.rect = node.Rect();
  e.opacity = node.Opacity();
  e.active = node.ActiveSelf();
  // Most widgets are of the engine's own classes, told apart by their exact type; a
  // class built on one of them is found by the slower casts.
  const std::type_info& type = typeid(node);
  eng::Image* image = nullptr;
  eng::Label* label = nullptr;
  eng::ParticleSystem* particles = nullptr;
  if (type == typeid(eng::Label)) {
    label = static_cast<eng::Label*>(&node);
  } else if (type == typeid(eng::Image)) {
    image = static_cast<eng::Image*>(&node);
  } else if (type == typeid(eng::Button)) {
    e.button = static_cast<eng::Button*>(&node);
    image = e.button;
  } else if (type == typeid(eng::ParticleSystem)) {
    particles = static_cast<eng::ParticleSystem*>(&node);
  } else if (type != typeid(eng::Node)) {
    image = dynamic_cast<eng::Image*>(&node);
    if (image != nullptr) {
      e.button = dynamic_cast<eng::Button*>(image);
    } else if ((label = dynamic_cast<eng::Label*>(&node)) == nullptr) {
      particles = dynamic_cast<eng::ParticleSystem*>(&node);
    }
  }
  if (image != nullptr) {
    ImageEntry& i = _images.emplace_back();
    i.image = image;
    i.button = e.button;
    i.texture = image->GetTexture();
    i.color = image->GetColor();
    i.fillAmount = image->FillAmount();
    i.enabled = image->Enabled();
    i.raycastTarget = image->RaycastTarget();
    if (e.button != nullptr) i.interactable = e.button->IsInteractable();
  } else if (label != nullptr) {
    _labels.push_back({label, label->Text(), label->GetColor()});
  } else if (particles != nullptr) {
    _particles.push_back({particles, particles->Settings()});
  }
  // `e` stays put: the list has room for every node.
  for (const auto& child : node.Children()) Record(*child);
  e.subtreeSize = _nodes.size() - index;
}

bool ScreenSnapshot::Reusable() const {
  if (_nodes.empty()) return false;
  // Pre-order: a node's children follow it, each after the whole of the one before.
  // Each node's children are checked before any of them is looked at, so a node
  // gone from the tree is found missing under its parent and never touched.
  const NodeEntry* const entries = _nodes.data();
  const std::size_t count = _nodes.size();
  for (std::size_t i = 0; i < count; ++i) {
    const NodeEntry& e = entries[i];
    const eng::Node& node = *e.node;
    const auto& children = node.Children();
    if (children.size() != e.childCount) return false;
    if (e.button != nullptr && e.button->IsPressed()) return false;
    std::size_t next = i + 1;
    for (const auto& child : children) {
      if (next >= count || entries[next].node != child.get()) return false;
      next += entries[next].subtreeSize;
    }
    if (node.RunningRoutineCount() > 0) return false;
  }
  return true;
}

void ScreenSnapshot::Quiet() {
  for (const NodeEntry& e : _nodes) {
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
  for (const NodeEntry& e : _nodes) {
    eng::Node& node = *e.node;
    node.Rect() = e.rect;
    node.SetOpacity(e.opacity);
    if (node.ActiveSelf() != e.active) node.SetActive(e.active);
  }
  for (const ImageEntry& e : _images) {
    eng::Image& image = *e.image;
    if (image.GetTexture() != e.texture) image.SetTexture(e.texture);
    image.SetColor(e.color);
    if (image.FillAmount() != e.fillAmount) image.SetFillAmount(e.fillAmount);
    image.SetEnabled(e.enabled);
    image.SetRaycastTarget(e.raycastTarget);
    if (e.button != nullptr) e.button->SetInteractable(e.interactable);
  }
  for (const LabelEntry& e : _labels) {
    eng::Label& label = *e.label;
    // Only a changed text or colour is written back: either makes the label lay out again.
    if (label.Text() != e.text) label.SetText(e.text);
    if (!(label.GetColor() == e.color)) label.SetColor(e.color);
  }
  for (const ParticleEntry& e : _particles) {
    e.particles->Stop(false, true);
    e.particles->Settings() = e.params;
    e.particles->Reseed();
  }
}
