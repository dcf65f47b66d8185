// The title scene's scenery: lit windows, wisps and relics on the title screen and
// the map, none of which may take a tap, shift the game's seeded draws, or move
// while the map's effects rest.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "app/GameSetup.h"
#include "data/ModelManager.h"
#include "engine/core/Random.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "state/Persistent.h"
#include "support/HeadlessWorld.h"
#include "ui/BackgroundConstructor.h"
#include "ui/FlickeringLight.h"
#include "ui/popups/PopupsManager.h"
#include "ui/title/MainMenu.h"
#include "ui/title/Map.h"
#include "ui/title/TitleDecor.h"

namespace {

// The three stages of the introduction added up; taps on the menu are useless to a test before
// this time has passed.
constexpr float kIntroSeconds = MainMenu::kTitleFadeSeconds + MainMenu::kLightRiseSeconds + MainMenu::kLabelsFadeSeconds;

// Every node of a subtree, the root included.
void Walk(eng::Node& node, const std::function<void(eng::Node&)>& visit) {
  // A parent is visited before its children, so a visitor that returns early for one node does not
  // keep the walk from its children.
  visit(node);
  for (const auto& child : node.Children()) Walk(*child, visit);
}

// Climbs the parent chain. A node counts as within itself, and a null node gives false.
bool Within(const eng::Node* node, const eng::Node& ancestor) {
  for (; node != nullptr; node = node->Parent()) {
    if (node == &ancestor) return true;
  }
  return false;
}

class TitleDecorations : public ::testing::Test {
 protected:
  // Persistent state and models outlive a single test, so they are cleared before Start builds the
  // scene from them. The short advance gives the new scene its first frame.
  void SetUp() override {
    world_ = std::make_unique<HeadlessWorld>();
    Persistent::ResetForTests();
    Persistent::links() = {};
    ModelManager::Reset();
    GameSetup::RegisterScenes();
    std::string error;
    ASSERT_TRUE(GameSetup::Start("MainMenuDungeon", &error)) << error;
    world_->Advance(0.05f);
  }
  // The world goes first, so that no scene node is still alive when the state behind it is reset.
  void TearDown() override {
    world_.reset();
    Persistent::ResetForTests();
    Persistent::links() = {};
    ModelManager::Reset();
  }
  // Needs a freshly started title scene. A failed ASSERT here leaves this helper but not the
  // calling test, which runs on.
  void OnTheMap() {
    world_->Advance(kIntroSeconds + 0.2f);
    ASSERT_NE(world_->TapName("MapButton"), nullptr);
    world_->Advance(MainMenu::kSlideSeconds + 0.1f);
    ASSERT_TRUE(MainMenu::Instance()->IsOnMap());
  }

  std::unique_ptr<HeadlessWorld> world_;
};

// Decoration and glow layers of one screen's scenery.
struct Layers {
  TitleDecor* decor;
  eng::Node* glows;
};

TEST_F(TitleDecorations, BothScreensAreDressedAndNoDecorationTakesATap) {
  world_->Advance(kIntroSeconds + 0.2f);
  struct Case {
    const char* screen;
    std::function<Layers()> layers;
    TitleDecor::Layout layout;
    const char* button;  // a button a wisp is moved onto; its tap leads to the next case's screen
  };
  // The order matters: the tap at the end of the title case slides to the map, where the second
  // case begins, and that one slides back.
  const Case cases[] = {
      {"title", [] { return Layers{MainMenu::Instance()->Decor(), MainMenu::Instance()->Decor()->Parent()->Find("TitleScreenGlows")}; },
       TitleDecor::TitleLayout(), "MapButton"},
      {"map", [] { return Layers{Map::Instance()->Decor(), Map::Instance()->Find("MapGlows")}; }, TitleDecor::MapLayout(),
       "TitleButton"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    world_->Advance(3.0f);  // the wisps are under way
    const Layers layers = c.layers();
    ASSERT_NE(layers.decor, nullptr);
    ASSERT_NE(layers.glows, nullptr);
    ASSERT_NE(layers.decor->Decorations(), nullptr);
    EXPECT_EQ(static_cast<int>(layers.decor->Decorations()->Children().size()), c.layout.decorations);
    EXPECT_EQ(layers.decor->WindowGlows().size(), c.layout.windows.size());
    EXPECT_EQ(static_cast<int>(layers.decor->Wisps().size()), c.layout.wisps);
    EXPECT_FALSE(layers.decor->IsPaused());

    // Every piece sits on its screen, where a player sees it.
    const eng::Rect screen = layers.decor->CanvasRect();
    for (const auto& item : layers.decor->Decorations()->Children()) {
      const eng::Vec2 at = item->CanvasCenter();
      // Canvas y grows downwards, so Top is the smaller bound. A piece whose centre lies exactly
      // on an edge fails.
      EXPECT_TRUE(at.x > screen.Left() && at.x < screen.Right() && at.y > screen.Top() && at.y < screen.Bottom())
          << "a relic at " << at.x << "," << at.y;
      if (c.layout.upright) {
        // The extra hundredth leaves room for rounding at a limit of 7 to either side.
        EXPECT_LE(std::abs(item->Rect().rotation), 7.01f) << "a gravestone stands";
      }
    }
    for (eng::Image* wisp : layers.decor->Wisps()) {
      const eng::Vec2 at = wisp->CanvasCenter();
      EXPECT_TRUE(at.x > screen.Left() && at.x < screen.Right() && at.y > screen.Top() && at.y < screen.Bottom())
          << "a wisp at " << at.x << "," << at.y;
    }

    // Nothing of the scenery answers a tap, not even where it lies on top.
    for (eng::Node* layer : {static_cast<eng::Node*>(layers.decor), layers.glows}) {
      Walk(*layer, [&](eng::Node& node) {
        EXPECT_FALSE(node.IsRaycastTarget()) << node.Name();
        // The layer itself is checked for the raycast flag but not probed at its centre. The
        // return leaves the lambda, and Walk still goes on to the children.
        if (&node == layer) return;
        eng::Node* hit = eng::Input::Raycast(node.CanvasCenter());
        // No hit, or a hit on something beneath such as a button, is fine; a hit inside either
        // scenery layer fails.
        EXPECT_FALSE(hit != nullptr && (Within(hit, *layers.decor) || Within(hit, *layers.glows))) << node.Name();
      });
    }
    eng::Node* button = world_->Find(c.button);
    ASSERT_NE(button, nullptr);
    eng::Image* wisp = layers.decor->Wisps().front();
    // Both the running tween and the drift routine could move the wisp off again, so both are
    // stopped before it is placed.
    eng::Tween::Kill(wisp);
    wisp->StopRoutine("Drift");
    // The button's canvas position is converted into the wisp's own anchored coordinates, as the
    // two nodes may have different parents.
    wisp->Rect().anchoredPosition = wisp->AnchoredPositionFor(button->CanvasCenter());
    // Kept from before the tap because the expected outcome differs by case: false turns to true
    // from the title, true to false from the map.
    const bool wasOnMap = MainMenu::Instance()->IsOnMap();
    ASSERT_EQ(world_->TapName(c.button), button) << "the tap goes through the wisp to the button";
    world_->Advance(MainMenu::kSlideSeconds + 0.1f);
    EXPECT_NE(MainMenu::Instance()->IsOnMap(), wasOnMap);
  }
}

TEST_F(TitleDecorations, TheMapsSceneryRestsWithItsEffects) {
  // Tapping the manor later opens the town. Its first-visit guide would be a second dialog, and
  // the single Escape below would then not empty the popup list.
  Persistent::Instance()->Data().D_Tutorial.D_ShopTutorialSeen = true;
  TitleDecor* decor = Map::Instance()->Decor();
  ASSERT_NE(decor, nullptr);
  EXPECT_TRUE(decor->IsPaused()) << "the map is not shown yet";
  OnTheMap();
  ASSERT_TRUE(Map::Instance()->AnyFXPlaying());
  EXPECT_FALSE(decor->IsPaused());
  EXPECT_TRUE(decor->WindowLights().front()->IsFlickering());

  auto wispsAt = [decor] {
    std::vector<eng::Vec2> at;
    for (eng::Image* wisp : decor->Wisps()) at.push_back(wisp->CanvasCenter());
    return at;
  };
  // Compares the two snapshots wisp by wisp; they must have the same length. One wisp is enough
  // for true. The distance is the x and y changes added, so a step of 0.4 and 0.5 makes 0.9 and
  // still counts as holding still.
  auto moved = [](const std::vector<eng::Vec2>& a, const std::vector<eng::Vec2>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
      if (std::abs(a[i].x - b[i].x) + std::abs(a[i].y - b[i].y) > 1.0f) return true;
    }
    return false;
  };
  std::vector<eng::Vec2> before = wispsAt();
  world_->Advance(1.0f);
  EXPECT_TRUE(moved(before, wispsAt())) << "the wisps drift";

  // A dialog over the map: the effects stop, and so does the scenery.
  ASSERT_NE(world_->TapName("ManorButton"), nullptr);
  world_->Advance(0.4f);
  ASSERT_FALSE(PopupsManager::Instance()->OpenPopups().empty());
  ASSERT_FALSE(Map::Instance()->AnyFXPlaying());
  EXPECT_TRUE(decor->IsPaused());
  for (FlickeringLight* light : decor->WindowLights()) EXPECT_FALSE(light->IsFlickering());
  // The snapshot is renewed after the dialog has opened, so drift from before the pause does not
  // count as movement.
  before = wispsAt();
  world_->Advance(2.0f);
  EXPECT_FALSE(moved(before, wispsAt())) << "the wisps hold still behind the dialog";

  eng::Input::Key("Escape");
  world_->Advance(0.6f);
  ASSERT_TRUE(PopupsManager::Instance()->OpenPopups().empty());
  EXPECT_TRUE(Map::Instance()->AnyFXPlaying());
  EXPECT_FALSE(decor->IsPaused());
  EXPECT_TRUE(decor->WindowLights().front()->IsFlickering());
  before = wispsAt();
  world_->Advance(1.0f);
  EXPECT_TRUE(moved(before, wispsAt())) << "the wisps drift on from where they stopped";

  // Back on the title the hidden map rests; the title's own scenery rests under its dialogs.
  ASSERT_NE(world_->TapName("TitleButton"), nullptr);
  world_->Advance(MainMenu::kSlideSeconds + 0.1f);
  EXPECT_TRUE(decor->IsPaused());
  TitleDecor* title = MainMenu::Instance()->Decor();
  // The two screens rest independently: the slide back puts the map's scenery to rest while the
  // title's runs.
  EXPECT_FALSE(title->IsPaused());
  ASSERT_NE(world_->TapName("SettingsButton"), nullptr);
  world_->Advance(0.4f);
  ASSERT_FALSE(PopupsManager::Instance()->OpenPopups().empty());
  EXPECT_TRUE(title->IsPaused());
  eng::Input::Key("Escape");
  world_->Advance(0.6f);
  EXPECT_FALSE(title->IsPaused());
  EXPECT_TRUE(decor->IsPaused()) << "the hidden map stays at rest";
}

// A world of its own without the game's scenes, so the scenery added here is what is under test
// and no menu code runs beside it.
TEST(TitleDecorLooks, DrawsNothingFromTheGamesSharedRandomSource) {
  HeadlessWorld world;
  eng::Random::Shared().Seed(2024);
  // Copies of the whole generator states. Comparing two mt19937 engines compares their states, so
  // even a single draw shows up.
  const std::mt19937 shared = eng::Random::Shared().Engine();
  const std::mt19937 cosmetic = eng::Random::Cosmetic().Engine();
  for (const TitleDecor::Layout& layout : {TitleDecor::TitleLayout(), TitleDecor::MapLayout()}) {
    auto* decor = world.Root().AddChild<TitleDecor>();
    auto* glows = world.Root().AddChild<eng::Node>("Glows");
    glows->Rect().Stretch();
    decor->Dress(layout, *glows);
  }
  // Long enough for draws made while the scenery runs to be caught as well, not just those made
  // while dressing it.
  world.Advance(12.0f);
  EXPECT_TRUE(eng::Random::Shared().Engine() == shared) << "look draws shifted the game's seeded draws";
  // The counterpart to the check above: without it the test would also pass if the scenery drew no
  // random numbers at all.
  EXPECT_FALSE(eng::Random::Cosmetic().Engine() == cosmetic) << "the scenery draws from the look-only source";
}

}  // namespace
