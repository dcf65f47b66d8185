#pragma once
// How a dialog's screen looked right after it was built, node by node, so a
// closed dialog's screen can serve the next dialog of its kind instead of being
// torn down and built again. What a fight or a message changes on its widgets
// (texts, pictures, colours, fills, activity, layout, scale, opacity, button
// states, live particles) is put back exactly; tweens and routines end as they
// would with the old nodes gone. A screen whose tree has changed since (a node
// added, moved or removed) is not the built one and must not be reused.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/Node.h"
#include "engine/ui/ParticleSystem.h"

namespace eng {
class Button;
class Image;
class Label;
class Texture;
}  // namespace eng

class ScreenSnapshot {
 public:
  // Records `root` and every node under it as they are now.
  void Take(eng::Node& root);
  bool Taken() const { return !_nodes.empty(); }

  // The recorded nodes, and only they, still form the tree in the same order,
  // none runs a routine and no button is held down (the finger on it would
  // otherwise still press it when the screen comes back).
  bool Reusable() const;
  // Ends every tween of the recorded nodes without playing them to their end
  // (what freeing the nodes does); a button's press spring comes to rest.
  void Quiet();
  // Puts every recorded node back as it was recorded. Particle systems lose
  // their live particles and draw their seeds again in tree order, as the
  // systems of a new build would.
  void Restore();

 private:
  // Every recorded node in pre-order: the tree's shape, which the reuse check and
  // the quieting walk read, and the node's own place and visibility.
  struct NodeEntry {
    eng::Node* node = nullptr;
    eng::Button* button = nullptr;  // the node itself when it is a button
    std::size_t childCount = 0;
    // This entry and the ones of the nodes under it.
    std::size_t subtreeSize = 1;
    eng::RectTransform rect;
    float opacity = 1.0f;
    bool active = true;
  };
  // What the widgets hold besides, one list per kind, so putting a screen back
  // visits each widget for what it has and nothing else.
  struct ImageEntry {
    eng::Image* image = nullptr;
    eng::Button* button = nullptr;
    std::shared_ptr<eng::Texture> texture;
    eng::Color color;
    float fillAmount = 1.0f;
    bool enabled = true;
    bool raycastTarget = true;
    bool interactable = true;
  };
  struct LabelEntry {
    eng::Label* label = nullptr;
    std::string text;
    eng::Color color;
  };
  struct ParticleEntry {
    eng::ParticleSystem* particles = nullptr;
    eng::ParticleSystem::Params params;
  };
  static void CountNodes(const eng::Node& node, std::size_t& count);
  void Record(eng::Node& node);

  std::vector<NodeEntry> _nodes;
  std::vector<ImageEntry> _images;
  std::vector<LabelEntry> _labels;
  // In tree order: their seeds are drawn again in that order.
  std::vector<ParticleEntry> _particles;
};
