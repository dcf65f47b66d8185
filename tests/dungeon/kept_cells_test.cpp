// A floor whose cells were kept from earlier floors must be the floor a fresh
// build gives: the same play, run once with the kept cells and once with every
// floor built anew, ends in the same tree, the same picture and the same draws.

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <typeinfo>

#include "combat/EnemyPopupUI.h"
#include "dungeon/DungeonCellPool.h"
#include "dungeon/DungeonWorld.h"
#include "dungeon/EntranceTile.h"
#include "dungeon/TileElements.h"
#include "dungeon/TreasureTile.h"
#include "engine/scene/Tween.h"
#include "engine/ui/GameLoop.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Texture.h"

namespace {

void DumpNode(const eng::Node& node, int depth, std::ostringstream& out) {
  const auto& r = node.Rect();
  out << std::string(static_cast<std::size_t>(depth), ' ') << typeid(node).name() << " '" << node.Name() << "' kids "
      << node.ChildCount() << " rect " << r.anchorMin.x << ',' << r.anchorMin.y << ' ' << r.anchorMax.x << ','
      << r.anchorMax.y << ' ' << r.pivot.x << ',' << r.pivot.y << ' ' << r.anchoredPosition.x << ','
      << r.anchoredPosition.y << ' ' << r.sizeDelta.x << ',' << r.sizeDelta.y << ' ' << r.localScale.x << ','
      << r.localScale.y << ' ' << r.rotation << " op " << node.Opacity() << " active " << node.ActiveSelf()
      << " awake " << node.IsAwake() << " started " << node.IsStarted() << " destroyed " << node.IsDestroyed()
      << " tweens " << eng::Tween::CountOf(&node) << " routines " << node.RunningRoutineCount();
  if (const auto* image = dynamic_cast<const eng::Image*>(&node)) {
    const auto& texture = image->GetTexture();
    const eng::Color c = image->GetColor();
    out << " picture '" << (texture ? texture->Name() : std::string("-")) << "' colour " << c.r << ',' << c.g << ','
        << c.b << ',' << c.a << " fill " << image->FillAmount() << " enabled " << image->Enabled() << " ray "
        << image->RaycastTarget() << " aspect " << image->PreserveAspect();
  }
  if (const auto* button = dynamic_cast<const eng::Button*>(&node)) {
    out << " interactable " << button->IsInteractable() << " pressed " << button->IsPressed() << " listeners "
        << button->OnClick.Count();
  }
  if (const auto* label = dynamic_cast<const eng::Label*>(&node)) {
    const eng::Color c = label->GetColor();
    out << " text '" << label->Text() << "' colour " << c.r << ',' << c.g << ',' << c.b << ',' << c.a;
  }
  if (const auto* particles = dynamic_cast<const eng::ParticleSystem*>(&node)) {
    const auto& p = particles->Settings();
    out << " alive " << particles->AliveCount() << " playing " << particles->IsPlaying(false) << " burst "
        << p.burst << " rate " << p.emissionRate << " looping " << p.looping << " size " << p.sizeMin << '-'
        << p.sizeMax;
  }
  out << '\n';
  for (const auto& child : node.Children()) DumpNode(*child, depth + 1, out);
}

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class KeptCells : public DungeonWorld {
 protected:
  void SetUp() override {
    platform_ = std::make_unique<eng::HeadlessPlatform>(eng::HeadlessPlatform::Options{540, 960});
    DungeonWorld::SetUp();
  }
  void TearDown() override {
    loop_.reset();
    DungeonCellPool::SetEnabled(true);
    PopupsManager::UnregisterTemplate(PopupsTypes::EnemyPopup);
    DungeonWorld::TearDown();
  }

  // Time passes as in the game's loop (the texture store lets go after a scene change).
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) loop_->Step(1.0f / 60.0f, false);
    eng::Files::WaitForWrites();
  }

  template <class T>
  T* Find(TileTypes kind, int skip = 0) {
    for (Tile* tile : Engine().ListOfTiles()) {
      if (tile->TileType() == kind && !tile->IsRevealed() && skip-- == 0) return dynamic_cast<T*>(tile);
    }
    return nullptr;
  }

  // Leaves the floor in the middle of things: cells opened with their fog still
  // drifting, every extra of a hidden cell shown, a fight fought and left, a
  // treasure being collected, effects looping.
  void MessUp() {
    for (Tile* tile : Engine().GetListOfSurroundingTilesName(Engine().Entrance())) {
      if (!tile->IsWall()) ForceReveal(tile);
    }
    if (auto* enemy = Find<EnemyTile>(TileTypes::Enemy)) {
      ForceReveal(enemy);
      CloseAllPopups();
      TapNode(enemy->TileButton());
      Run(0.5f);
      if (eng::Node* attack = eng::Input::FindTopmostByName("AttackButton")) TapNode(attack);
      Run(0.3f);
      CloseAllPopups();
    }
    if (auto* treasure = Find<TreasureTile>(TileTypes::Treasure)) {
      ForceReveal(treasure);
      CloseAllPopups();
      TapNode(treasure->TileButton());
    }
    for (int i = 0; i < 40; i += 7) {
      Tile* tile = TileAt(i);
      if (tile->IsRevealed() || tile->Elements() == nullptr) continue;
      TileElements& extras = *tile->Elements();
      extras.PlayTreasureAura();
      extras.PlayToxicGas();
      extras.PlayExplosion();
      extras.ShowCountdown(7, eng::Color::White());
      extras.SetMaxItemsLabelVisibility(true);
      extras.ShowFloatingText("+12");
      extras.ShowName(tile->CellName());
      extras.SetLockEmphasis(!extras.LockEmphasised());
      extras.AnimateLockIcon(false, 2.0f);
    }
    Run(0.1f);
  }

  struct Outcome {
    std::string arrived;  // right after the floor is built
    std::string opened;   // once the entrance has opened the board
    std::string played;   // after a tap on the new floor
    std::string picture;
    int draw = 0;
    int kept = 0;
  };

  Outcome Play(bool keep) {
    set_seed(4242u);
    Boot({});
    DungeonCellPool::SetEnabled(keep);
    loop_ = std::make_unique<eng::GameLoop>(*platform_);
    EnemyPopupUI::RegisterTemplate();
    Outcome outcome;
    const auto closing = eng::SceneManager::Instance().SceneClosing.Subscribe([&outcome](const std::string&) {
      if (DungeonCellPool* pool = DungeonCellPool::Instance()) outcome.kept = pool->KeptCount();
    });
    StartFloor("TheHauntedHouse", 1);
    Run(3.1f);
    CloseAllPopups();
    for (int floor = 1; floor <= 3; ++floor) {
      MessUp();
      Game().DescendInDungeon(0, std::string());
      for (int guard = 0; guard < 300 && (Game().CurrentDepth() != floor + 1 || !Engine().IsBuilt() ||
                                          eng::SceneManager::Instance().IsLoadPending());
           ++guard) {
        loop_->Step(1.0f / 60.0f, false);
      }
      if (floor < 3) {
        Run(3.1f);
        CloseAllPopups();
      }
    }
    std::ostringstream arrived;
    DumpNode(eng::SceneManager::Instance().Root(), 0, arrived);
    outcome.arrived = arrived.str();
    Run(3.1f);
    CloseAllPopups();
    std::ostringstream opened;
    DumpNode(eng::SceneManager::Instance().Root(), 0, opened);
    outcome.opened = opened.str();

    // The new floor plays: a tap opens a cell once, its fog drifts.
    ClearSounds();
    for (Tile* tile : Engine().GetListOfSurroundingTilesName(Engine().Entrance())) {
      if (!tile->IsWall() && !tile->IsLocked() && !tile->IsRevealed()) {
        TapNode(tile->TileButton());
        EXPECT_TRUE(tile->IsRevealed());
        break;
      }
    }
    EXPECT_EQ(Plays("FogReveal"), 1);
    Run(0.2f);
    std::ostringstream played;
    DumpNode(eng::SceneManager::Instance().Root(), 0, played);
    outcome.played = played.str();
    const auto shot = folder_ / "floor.png";
    loop_->Frame(1.0f / 60.0f);
    EXPECT_TRUE(loop_->SaveScreenshot(shot.string()));
    outcome.picture = Bytes(shot);
    outcome.draw = eng::Random::Shared().Range(0, 1 << 30);
    eng::SceneManager::Instance().SceneClosing.Unsubscribe(closing);
    return outcome;
  }

  std::unique_ptr<eng::GameLoop> loop_;
};

// One play, in a process of its own: the particles' seeds come from one sequence
// for the whole process, so the two plays compared must each start it afresh.
TEST_F(KeptCells, PlayForTheComparison) {
  const char* mode = std::getenv("GH_KEPT_CELLS_PLAY");
  const char* out = std::getenv("GH_KEPT_CELLS_OUT");
  if (mode == nullptr || out == nullptr) GTEST_SKIP() << "one half of the comparison below, run by it";
  const Outcome outcome = Play(std::string(mode) == "keep");
  const std::filesystem::path dir(out);
  std::ofstream(dir / "arrived.txt") << outcome.arrived;
  std::ofstream(dir / "opened.txt") << outcome.opened;
  std::ofstream(dir / "played.txt") << outcome.played;
  std::ofstream(dir / "picture.png", std::ios::binary) << outcome.picture;
  std::ofstream(dir / "numbers.txt") << outcome.draw << ' ' << outcome.kept;
}

TEST_F(KeptCells, AFloorAfterSeveralMessyFloorsIsTheFloorAFreshBuildGives) {
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  std::map<std::string, std::map<std::string, std::string>> runs;
  for (const std::string mode : {"fresh", "keep"}) {
    const std::filesystem::path dir = folder_ / mode;
    std::filesystem::create_directories(dir);
    const std::string command = "GH_KEPT_CELLS_PLAY=" + mode + " GH_KEPT_CELLS_OUT='" + dir.string() + "' '" +
                                self.string() + "' --gtest_filter=KeptCells.PlayForTheComparison >'" +
                                (dir / "log.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << Bytes(dir / "log.txt");
    for (const char* file : {"arrived.txt", "opened.txt", "played.txt", "picture.png", "numbers.txt"}) {
      runs[mode][file] = Bytes(dir / file);
    }
  }
  auto& fresh = runs["fresh"];
  auto& kept = runs["keep"];
  std::istringstream freshNumbers(fresh["numbers.txt"]), keptNumbers(kept["numbers.txt"]);
  int freshDraw = 0, freshKept = -1, keptDraw = 0, keptKept = -1;
  freshNumbers >> freshDraw >> freshKept;
  keptNumbers >> keptDraw >> keptKept;
  EXPECT_EQ(freshKept, 0);
  // Every cell played on was still fit to serve again.
  EXPECT_EQ(keptKept, DungeonCellPool::kCells);
  EXPECT_EQ(keptDraw, freshDraw) << "the game's draws went another way";
  ASSERT_FALSE(fresh["arrived.txt"].empty());
  EXPECT_EQ(kept["arrived.txt"], fresh["arrived.txt"]);
  EXPECT_EQ(kept["opened.txt"], fresh["opened.txt"]);
  EXPECT_EQ(kept["played.txt"], fresh["played.txt"]);
  EXPECT_FALSE(fresh["picture.png"].empty());
  EXPECT_TRUE(kept["picture.png"] == fresh["picture.png"]) << "the floors are drawn differently";
}

TEST_F(KeptCells, ACellPlayHungSomethingOnOrAFingerHoldsIsBuiltAnew) {
  StartFloor("TheHauntedHouse", 1);
  Advance(3.1f);
  TileAt(12)->RT()->AddChild<eng::Node>("Stranger");
  TileAt(13)->TileImage()->AddChild<eng::Node>("Stranger");
  // Two fingers go down on one cell and one lifts: the other is still down when
  // the floor goes.
  int held = -1;
  for (int i = 0; i < 40 && held < 0; ++i) {
    if (i != 12 && i != 13 && !TileAt(i)->IsWall() && TileAt(i)->IsLocked()) held = i;
  }
  ASSERT_GE(held, 0);
  const eng::Vec2 finger = TileAt(held)->TileButton()->CanvasCenter();
  eng::Input::PointerDown(finger, 0);
  eng::Input::PointerDown(finger, 1);
  eng::Input::PointerUp(finger, 0);
  ASSERT_FALSE(TileAt(held)->TileButton()->IsPressed());
  int kept = -1;
  const auto closing = eng::SceneManager::Instance().SceneClosing.Subscribe([&kept](const std::string&) {
    if (DungeonCellPool* pool = DungeonCellPool::Instance()) kept = pool->KeptCount();
  });
  Game().DescendInDungeon(0, std::string());
  for (int guard = 0; guard < 300 && (Game().CurrentDepth() != 2 || eng::SceneManager::Instance().IsLoadPending());
       ++guard) {
    Tick();
  }
  eng::SceneManager::Instance().SceneClosing.Unsubscribe(closing);
  // The stranger on the cell itself goes with the tile; the one under its picture
  // and the finger make their cells unfit.
  EXPECT_EQ(kept, DungeonCellPool::kCells - 2);
  ASSERT_TRUE(Engine().IsBuilt());
  EXPECT_EQ(eng::SceneManager::Instance().Root().Find("Stranger"), nullptr);
  EXPECT_EQ(TileAt(13)->RT()->Name(), "13");
  EXPECT_EQ(TileAt(13)->TileImage()->ChildCount(), 0u);
  // The finger that went down on the last floor taps nothing on this one.
  Advance(3.1f);
  EXPECT_EQ(eng::Input::PointerUp(finger, 1), nullptr);
  eng::Input::Reset();
}
