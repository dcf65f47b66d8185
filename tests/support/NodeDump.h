/*
 * Turns a node and its descendants into lines of text, parents before their children. The
 * one-argument overload starts the walk with the root's name and an empty list; the other writes
 * one line, appends it and calls itself for each child with a longer path. Every line carries
 * layout and activity, and the known widget types add their own state. Two screens are compared by
 * comparing their lists, so both the order of children and their names count.
 */
#pragma once
// A node tree written out line by line, for tests that compare two screens: a
// screen used again must match the one a new build makes.

#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ParticleSystem.h"

// Everything a player could see or a tap could reach, node by node.
inline void Dump(const eng::Node& node, const std::string& path, std::vector<std::string>& out) {
  // Numbers use the stream's default six significant digits, so 1234.567 is written as 1234.57 and
  // smaller differences do not show.
  std::ostringstream s;
  const eng::RectTransform& r = node.Rect();
  // The tween and routine counts reveal an animation left running on a reused screen even when its
  // layout already matches.
  s << path << " children=" << node.ChildCount() << " active=" << node.ActiveSelf() << " opacity=" << node.Opacity()
    << " anchors=" << r.anchorMin.x << "," << r.anchorMin.y << "," << r.anchorMax.x << "," << r.anchorMax.y
    << " pivot=" << r.pivot.x << "," << r.pivot.y << " pos=" << r.anchoredPosition.x << "," << r.anchoredPosition.y
    << " size=" << r.sizeDelta.x << "," << r.sizeDelta.y << " scale=" << r.localScale.x << "," << r.localScale.y
    << " rotation=" << r.rotation << " tweens=" << eng::Tween::CountOf(&node)
    << " routines=" << node.RunningRoutineCount();
  // The type checks are separate, not an else chain, so a node that is more than one of these
  // types gets the fields of each.
  if (const auto* image = dynamic_cast<const eng::Image*>(&node)) {
    const eng::Color c = image->GetColor();
    // The texture is written as its address. Lines can therefore be compared within one run only,
    // and two images match only if they share the same texture object.
    s << " texture=" << image->GetTexture().get() << " color=" << c.r << "," << c.g << "," << c.b << "," << c.a
      << " fill=" << image->FillAmount() << " enabled=" << image->Enabled() << " raycast=" << image->RaycastTarget()
      << " aspect=" << image->PreserveAspect();
  }
  if (const auto* button = dynamic_cast<const eng::Button*>(&node)) {
    s << " interactable=" << button->IsInteractable() << " pressed=" << button->IsPressed()
      << " press=" << button->DrawScale();
  }
  if (const auto* label = dynamic_cast<const eng::Label*>(&node)) {
    const eng::Color c = label->GetColor();
    s << " text='" << label->Text() << "' color=" << c.r << "," << c.g << "," << c.b << "," << c.a
      << " font=" << label->FontPath() << "@" << label->FontSize();
  }
  if (const auto* particles = dynamic_cast<const eng::ParticleSystem*>(&node)) {
    const eng::ParticleSystem::Params& p = particles->Settings();
    const eng::Color c = p.startColor;
    s << " alive=" << particles->AliveCount() << " playing=" << particles->IsPlaying(false) << " start=" << c.r << ","
      << c.g << "," << c.b << "," << c.a << " burst=" << p.burst << " looping=" << p.looping;
  }
  // Appended before the children are visited, which puts a parent ahead of its subtree. Siblings
  // with equal names get equal paths and are told apart by their order alone.
  out.push_back(s.str());
  for (const auto& child : node.Children()) Dump(*child, path + "/" + child->Name(), out);
}

// A root A with one child B gives two lines, starting with A and A/B.
inline std::vector<std::string> Dump(const eng::Node& root) {
  std::vector<std::string> out;
  Dump(root, root.Name(), out);
  return out;
}
