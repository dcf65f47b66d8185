// A closed fight's screen serves the next fight: it must start that fight as a
// screen built for it would, and never carry anything of the old one.

#include <sstream>
#include <string>
#include <vector>

#include "CombatWorld.h"
#include "combat/EnemyInfoPanel.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ParticleSystem.h"
#include "support/NodeDump.h"

class KeptScreen : public CombatWorld {
 protected:
  // A fight of the kind that leaves the most behind: the spider's poison stacks,
  // the shield is raised, the information panel and the debuff message were
  // opened, the loot and the frozen mark show and blows are still bumping.
  void PlayAMessyFight(EnemyPopup& fight) {
    fight.GetEnemyTile()->SetEnemyLife(500);
    fight.AddToLoot(TreasureDataIdentifier::Coin, 7);
    fight.SetEnemySkipTurnsCount(1);
    fight.OnDefenseButtonPressed();
    for (int i = 0; i < 3; ++i) Round();
    fight.GetEnemySkills()->InflictSkill(EnemySkillsDataIdentifier::Poison, 0);
    fight.UI()->SetTrappedMark(true);
    fight.UI()->PlayScrollFireParticle();
    Tap("AttackButton");
    Advance(0.05f);
    fight.UI()->OnEnemyInfoButtonPressed();
    fight.UI()->OnDebuffInfoButtonPressed();
    fight.UI()->SetCloseButtonShown(false);
  }

  // The close plays out while a button's press is still springing back.
  void CloseWhileAPressSpringsBack(EnemyPopup& fight) {
    fight.CloseAndDestroy();
    Advance(0.25f);
    eng::Button* attack = fight.UI()->AttackButton();
    attack->OnPointerDown();
    Advance(0.03f);
    attack->OnPointerUp();
    CloseAllPopups();
  }

  // Opens a fight on `enemy`, leaves as much on its screen as a fight can, and
  // closes it while a press still springs back: the screen it used.
  const EnemyPopupUI* PlayAndCloseAMessyFight(EnemyTile* enemy) {
    EnemyPopup* fight = OpenPlayerFight(enemy);
    if (fight == nullptr) return nullptr;
    const EnemyPopupUI* used = fight->UI();
    PlayAMessyFight(*fight);
    CloseWhileAPressSpringsBack(*fight);
    return used;
  }

  // The screen a fight would be given now, outside the scene.
  static std::vector<std::string> NextScreen(const EnemyPopupUI** which = nullptr) {
    EnemyPopup probe([](EnemyPopup& f) { EnemyPopupUI::MakeInto(f); });
    const auto* ui = dynamic_cast<const EnemyPopupUI*>(probe.Child(0));
    if (which != nullptr) *which = ui;
    return ui != nullptr ? Dump(*ui) : std::vector<std::string>{};
  }
};

TEST_F(KeptScreen, AClosedFightsScreenComesBackAsANewBuildWouldMakeIt) {
  StartFloor();
  SetPlayer(400, 3, 6);
  const EnemyPopupUI* used = PlayAndCloseAMessyFight(Enemy(EnemyDataIdentifier::Spider));
  ASSERT_NE(used, nullptr);

  const std::vector<std::string> built = Dump(EnemyPopupUI());
  const EnemyPopupUI* kept = nullptr;
  const std::vector<std::string> renewed = NextScreen(&kept);
  EXPECT_EQ(kept, used) << "the closed fight's screen is the one handed on";
  ASSERT_EQ(renewed.size(), built.size());
  for (std::size_t i = 0; i < built.size(); ++i) ASSERT_EQ(renewed[i], built[i]) << "node " << i;
}

TEST_F(KeptScreen, TheNextFightPlaysOnTheKeptScreenAndOnlyItIsInTheScene) {
  StartFloor();
  SetPlayer(400, 3, 6);
  EnemyTile* rat = Enemy(EnemyDataIdentifier::Rat);
  const EnemyPopupUI* used = PlayAndCloseAMessyFight(rat);
  ASSERT_NE(used, nullptr);

  EnemyPopup* second = OpenPlayerFight(rat);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->UI(), used);
  EXPECT_EQ(Popups().FindAll("EnemyPopupUI").size(), 1u) << "no kept copy is in the scene";
  EXPECT_FALSE(second->UI()->InfoPanel()->IsShown());
  EXPECT_FALSE(second->UI()->IsDebuffShown());
  EXPECT_EQ(second->GetEnemySkills()->SkillStack(), 0);
  EXPECT_TRUE(second->UI()->CloseButton()->ActiveSelf());
  // The new fight's buttons reach the new fight, and only it.
  const int life = rat->EnemyLife();
  Round();
  EXPECT_LT(rat->EnemyLife(), life);
  EXPECT_EQ(second->CurrentTurn(), EnemyPopup::ETurn::Player);
  ClearSounds();
  World().Tap(second->UI()->CloseButton());
  EXPECT_FALSE(second->IsOpen());
  EXPECT_EQ(Plays(AudioEngine::Clips::Button), 1) << "one close, not one per fight the screen served";
}

TEST_F(KeptScreen, AScreenThatIsNotAsBuiltOrStillHeldIsNotKept) {
  StartFloor();
  SetPlayer(400, 3, 6);
  EnemyTile* rat = Enemy(EnemyDataIdentifier::Rat);
  EnemyPopup* first = OpenPlayerFight(rat);
  ASSERT_NE(first, nullptr);
  first->UI()->Content()->AddChild<eng::Node>("Stray");
  CloseAllPopups();
  EXPECT_EQ(Popups().TakeScreen(PopupsTypes::EnemyPopup), nullptr);

  EnemyPopup* second = OpenPlayerFight(rat);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->UI()->Content()->FindChild("Stray"), nullptr);
  // A finger still on the attack button when the fight ends.
  second->UI()->AttackButton()->OnPointerDown();
  CloseAllPopups();
  EXPECT_EQ(Popups().TakeScreen(PopupsTypes::EnemyPopup), nullptr);
}

TEST_F(KeptScreen, TheNextFloorsFirstFightTakesTheScreenTheLastFloorKept) {
  StartFloor(2);
  SetPlayer(400, 3, 6);
  EnemyPopup* fight = OpenPlayerFight(Enemy(EnemyDataIdentifier::Spider));
  ASSERT_NE(fight, nullptr);
  PlayAMessyFight(*fight);
  CloseWhileAPressSpringsBack(*fight);

  StartFloor(3);
  ASSERT_NE(Popups().TakeScreen(PopupsTypes::EnemyPopup), nullptr) << "the screen outlived the floor";
  const std::vector<std::string> built = Dump(EnemyPopupUI());
  const std::vector<std::string> renewed = NextScreen();
  ASSERT_EQ(renewed.size(), built.size());
  for (std::size_t i = 0; i < built.size(); ++i) ASSERT_EQ(renewed[i], built[i]) << "node " << i;
  EXPECT_EQ(Popups().TakeScreen(PopupsTypes::EnemyPopup), nullptr) << "taken once";
}
