/*
 * Builds a floor's scenery and keeps its torch glows in step with their lights. Dress first clears
 * what an earlier call left, then adds decorations and torches to this node and wisps to a
 * separate layer. From then on each wisp drifts in its own routine, while Update copies every
 * torch light's intensity to its glow. The raw pointers kept here refer to child nodes, so Clear
 * has to drop them together with the nodes.
 */
#include "dungeon/FloorDecor.h"

#include <algorithm>
#include <memory>

#include "dungeon/DungeonEngine.h"
#include "engine/core/Random.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Image.h"
#include "ui/BackgroundConstructor.h"
#include "ui/FlickeringLight.h"
#include "ui/WispsManager.h"
#include "ui/DecorPicture.h"

namespace {

// Width of the rim on each side of the board: what the cells and the gaps between them leave of a
// 1080 wide canvas, halved. There is one gap fewer than there are columns.
constexpr float kBoardLeft = (1080.0f - (DungeonEngine::kColumns * DungeonEngine::kCellSize +
                                         (DungeonEngine::kColumns - 1) * DungeonEngine::kCellSpacing)) * 0.5f;
constexpr float kDecorSize = 124.0f;
constexpr int kDecorKinds = 4;

struct Look {
  eng::Color wisp;
  eng::Color torchGlow;
};

Look LookOf(Dungeons::DungeonType dungeon) {
  switch (dungeon) {
    case Dungeons::DungeonType::TheHauntedHouse: return {eng::Color::FromHex("#b58cff"), eng::Color::FromHex("#ffb060")};
    case Dungeons::DungeonType::TheCaves: return {eng::Color::FromHex("#6ff0d0"), eng::Color::FromHex("#ffc070")};
    case Dungeons::DungeonType::TheVolcano: return {eng::Color::FromHex("#ffb040"), eng::Color::FromHex("#ff7a2a")};
    case Dungeons::DungeonType::ThePrisons: return {eng::Color::FromHex("#a8d0ff"), eng::Color::FromHex("#ffb868")};
    case Dungeons::DungeonType::TheAbyss: return {eng::Color::FromHex("#ff5ad0"), eng::Color::FromHex("#d070ff")};
  }
  // Reached only by a value outside the cases above; white leaves the glow textures untinted.
  return {eng::Color::White(), eng::Color::White()};
}

}  // namespace

FloorDecor::FloorDecor() : eng::Node("FloorDecor") { Rect().Stretch(); }

// Both lists are the same on every floor: worked out once, handed out as copies.
std::vector<eng::Vec2> FloorDecor::SpawnPoints() {
  // The lambda runs on the first call only, and later calls copy its result.
  static const std::vector<eng::Vec2> points = [] {
    std::vector<eng::Vec2> made;
    for (int i = 0; i < DungeonEngine::kColumns * DungeonEngine::kRows; ++i) {
      const eng::Vec2 c = DungeonEngine::CellCenter(i);
      // Cell centres are relative to the board, so the rim width and the board's top are added to
      // reach canvas coordinates.
      made.push_back({kBoardLeft + c.x, DungeonEngine::kBoardTop + c.y});
    }
    // The rims beside the board, where the scenery shows whole.
    for (float y : {330.0f, 760.0f, 1150.0f, 1580.0f}) {
      // Half the rim width is the middle of the left rim; the next line mirrors it on the right.
      made.push_back({kBoardLeft * 0.5f, y});
      made.push_back({1080.0f - kBoardLeft * 0.5f, y});
    }
    return made;
  }();
  return points;
}

std::vector<eng::Vec2> FloorDecor::WispDestinations() {
  static const std::vector<eng::Vec2> points = [] {
    std::vector<eng::Vec2> made;
    for (float y : {320.0f, 640.0f, 960.0f, 1280.0f, 1600.0f}) {
      // Left and right points are staggered by 120 in height: the first pair is (200, 320) and
      // (880, 440), and five rows make ten points.
      made.push_back({200.0f, y});
      made.push_back({880.0f, y + 120.0f});
    }
    return made;
  }();
  return points;
}

// Leaves the node as if never dressed. It destroys all children of the wisp layer, not just the
// wisps, so that layer must hold nothing else that should survive a second Dress.
void FloorDecor::Clear() {
  // Destroys are deferred to the frame's end: the old container gives up its
  // name at once, so the new constructor does not fill it.
  if (_container != nullptr) _container->SetName("Old decorations");
  for (const auto& child : Children()) child->Destroy();
  if (_wispLayer != nullptr) {
    for (const auto& child : _wispLayer->Children()) child->Destroy();
  }
  _container = nullptr;
  _constructor = nullptr;
  // Update walks these lists every frame, so they are emptied now rather than left pointing at
  // nodes that are about to go.
  _torchLights.clear();
  _torchGlows.clear();
  _wisps.clear();
}

void FloorDecor::Dress(Dungeons::DungeonType dungeon, eng::Node& wispLayer) {
  Clear();
  // Set only after Clear, which still needs the previous layer to remove the old wisps from it.
  _wispLayer = &wispLayer;
  const Look look = LookOf(dungeon);
  const std::string name(EnumName(dungeon));

  _container = AddChild<eng::Node>(BackgroundConstructor::kContainerName);
  _container->Rect().Stretch();
  std::vector<BackgroundConstructor::Template> templates;
  for (int k = 1; k <= kDecorKinds; ++k) {
    const std::string texture = "Textures/Decor/" + name + std::to_string(k);
    // Captures the texture path by value, since the template is called after this loop's local
    // string is gone.
    templates.push_back([texture] {
      auto image = std::make_unique<eng::Image>("Decoration");
      image->SetTexture(texture);
      image->SetPreserveAspect(true);
      image->SetRaycastTarget(false);
      image->SetColor(eng::Color{1.0f, 1.0f, 1.0f, 0.8f});
      image->Rect().anchorMin = image->Rect().anchorMax = {0.0f, 0.0f};
      image->Rect().pivot = {0.5f, 0.5f};
      image->Rect().sizeDelta = {kDecorSize, kDecorSize};
      return image;
    });
  }
  // Created in place: it scatters its decorations as it wakes.
  _constructor = AddChild<BackgroundConstructor>("BackgroundConstructor", kDecorations, SpawnPoints(),
                                                 std::move(templates));

  // Torches in the rims, two a side; each glow follows its own flickering light.
  const eng::Vec2 torchSpots[kTorches] = {{kBoardLeft * 0.5f, 560.0f}, {1080.0f - kBoardLeft * 0.5f, 560.0f},
                                          {kBoardLeft * 0.5f, 1360.0f}, {1080.0f - kBoardLeft * 0.5f, 1360.0f}};
  for (int t = 0; t < kTorches; ++t) {
    eng::Image* glow = DecorPicture(*this, "TorchGlow" + std::to_string(t + 1), "Textures/UI/Particles/Glow", {190.0f, 190.0f});
    glow->SetColor(look.torchGlow.WithAlpha(0.5f));
    glow->Rect().anchoredPosition = glow->AnchoredPositionFor(torchSpots[t] + eng::Vec2{0.0f, -36.0f});
    eng::Image* torch = DecorPicture(*this, "Torch" + std::to_string(t + 1), "Textures/Decor/Torch", {78.0f, 78.0f});
    torch->Rect().anchoredPosition = torch->AnchoredPositionFor(torchSpots[t]);
    auto* light = AddChild<FlickeringLight>("TorchLight" + std::to_string(t + 1));
    // Only its intensity is used (it drives the glow); it draws no shadow of its own.
    light->Rect().sizeDelta = {0.0f, 0.0f};
    light->minFlickerIntensity = 0.55f;
    light->maxFlickerIntensity = 1.0f;
    light->flickerSpeed = 0.09f;
    light->ToggleFlicker(false);
    // Light and glow are pushed together, so the same index in both lists means the same torch;
    // Update relies on it.
    _torchLights.push_back(light);
    _torchGlows.push_back(glow);
  }

  // Wisps over the board: soft motes in the dungeon's colour, each wandering
  // between the points its manager hands out.
  for (int w = 0; w < kWisps; ++w) {
    // Each wisp is 16 larger than the one before: 70, 86 and 102 for the three of them.
    eng::Image* wisp = DecorPicture(wispLayer, "Wisp" + std::to_string(w + 1), "Textures/UI/Particles/Glow",
                               {70.0f + 16.0f * static_cast<float>(w), 70.0f + 16.0f * static_cast<float>(w)});
    wisp->SetColor(look.wisp.WithAlpha(0.42f));
    // A bright heart inside the haze, so it reads as a wisp and not a smudge.
    auto* core = wisp->AddChild<eng::Image>("WispCore");
    core->SetTexture("Textures/UI/Particles/Glow");
    core->SetRaycastTarget(false);
    core->SetColor(eng::Color{1.0f, 1.0f, 1.0f, 0.8f});
    core->Rect().anchorMin = core->Rect().anchorMax = {0.5f, 0.5f};
    core->Rect().sizeDelta = {26.0f, 26.0f};
    auto* manager = wisp->AddChild<WispsManager>(std::string("WispsManager"), WispDestinations());
    // Placed on a destination before the routine starts, so the first drift already begins at one
    // of the manager's points.
    wisp->Rect().anchoredPosition = wisp->AnchoredPositionFor(manager->GetNextDestination());
    wisp->StartRoutine("Drift", Drift(wisp, manager));
    _wisps.push_back(wisp);
  }
}

// Loops without an exit of its own and holds both raw pointers throughout, so the wisp and its
// manager must live as long as the routine. It is started on the wisp, and the manager is the
// wisp's child.
eng::Routine FloorDecor::Drift(eng::Image* wisp, WispsManager* manager) {
  for (;;) {
    // Uses the Cosmetic generator, not the Shared one that the tiles draw enemies and loot from.
    const float seconds = eng::Random::Cosmetic().Range(5.0f, 8.0f);
    eng::Tween::Move(wisp, wisp->AnchoredPositionFor(manager->GetNextDestination()), seconds)
        .Ease(eng::Ease::InOutSine);
    // Waits exactly as long as the move lasts, so the next one starts when this one is due to end.
    co_await eng::Wait(seconds);
  }
}

void FloorDecor::Update(float /*dt*/) {
  for (size_t i = 0; i < _torchLights.size() && i < _torchGlows.size(); ++i) {
    const FlickeringLight* light = _torchLights[i];
    // The floor of 0.01 avoids a division by zero if both flicker limits are set equal.
    const float span = std::max(0.01f, light->maxFlickerIntensity - light->minFlickerIntensity);
    const float t = std::clamp((light->Intensity() - light->minFlickerIntensity) / span, 0.0f, 1.0f);
    _torchGlows[i]->SetOpacity(0.55f + 0.45f * t);
    const float s = 0.92f + 0.1f * t;
    _torchGlows[i]->Rect().localScale = {s, s};
  }
}
