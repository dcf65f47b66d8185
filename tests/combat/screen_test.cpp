// What the combat screen shows: the information panel's lines, the hidden
// numbers of two depth events, the buttons' sizes through the turns, the skill
// message and the scrolls dialog.

#include "CombatWorld.h"

#include "combat/EnemyInfoPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/popups/MessagePopup.h"

class ScreenTest : public CombatWorld {};

TEST_F(ScreenTest, TheInformationPanelListsTheEnemy) {
  StartFloor(2, "LightsUp");
  EnemyTile* tile = Enemy(EnemyDataIdentifier::Orc);  // Slam: 1 shield per skill attack
  tile->SetEnemyLife(17);
  tile->SetEnemyDefense(3);
  EnemyPopup* fight = OpenPlayerFight(tile);
  ASSERT_NE(fight, nullptr);
  const EnemyDataRecord& orc = *tile->EnemyData();
  Tap("EnemyInfoButton");
  EnemyInfoPanel& panel = *fight->UI()->InfoPanel();
  ASSERT_TRUE(panel.IsShown());
  EXPECT_EQ(panel.NameLabel()->Text(), "Orc");
  EXPECT_EQ(panel.TypeLabel()->Text(), "Humanoid");
  EXPECT_EQ(panel.LifeLabel()->Text(), "17");
  EXPECT_EQ(panel.DefenseLabel()->Text(), "3");
  EXPECT_EQ(panel.AttackLabel()->Text(), std::to_string(tile->Stats()->EnemyMinAttack()) + " - " +
                                             std::to_string(tile->Stats()->EnemyMaxAttack()) + " Attack Damage");
  EXPECT_EQ(panel.ShieldBreakChancesLabel()->Text(),
            std::to_string(orc.ChanceToDamageDefense()) + "% to break " + std::to_string(orc.DamageToDefense()) +
                " Shield on Attack");
  EXPECT_EQ(panel.CritChancesLabel()->Text(), std::to_string(orc.ChanceToCrit()) + "% Critical Hit (Damage x 2)");
  EXPECT_TRUE(panel.SkillContainer()->ActiveSelf());
  EXPECT_EQ(panel.SkillNameLabel()->Text(), "Slam");
  EXPECT_EQ(panel.SkillStackLabel()->Text(), "1 stacks per skill attack");
  // Any press hides it, and the fight goes on underneath.
  World().Tap(eng::Vec2{540.0f, 900.0f});
  EXPECT_FALSE(panel.IsShown());
  EXPECT_EQ(tile->EnemyLife(), 17);

  // Talent 8 halves the chance on the panel as in the rules; an enemy without a
  // skill has no skill section; a skill without damages does not stack.
  EXPECT_EQ(EnemyInfoPanel::ShieldBreakText(5, 2, true), "3% to break 2 Shield on Attack");
  fight->CloseAndDestroy();
  Advance(0.4f);
  fight = OpenPlayerFight(Enemy(EnemyDataIdentifier::Fly));
  Tap("EnemyInfoButton");
  EXPECT_FALSE(fight->UI()->InfoPanel()->SkillContainer()->ActiveSelf());
  fight->CloseAndDestroy();
  Advance(0.4f);
  fight = OpenPlayerFight(Enemy(EnemyDataIdentifier::Ghost));  // Leech
  Tap("EnemyInfoButton");
  EXPECT_EQ(fight->UI()->InfoPanel()->SkillStackLabel()->Text(), "Does not stack");
}

TEST_F(ScreenTest, PainFreeHidesThePlayersLifeAndHiddenAttacksTheNextAttack) {
  StartFloor(2, "PainFree");
  EnemyTile* tile = Enemy();
  tile->SetEnemyLife(1000);
  EnemyPopup* fight = OpenPlayerFight(tile);
  ASSERT_NE(fight, nullptr);
  Advance(0.1f);
  EXPECT_EQ(fight->UI()->LifeValueLabel()->Text(), "");
  EXPECT_EQ(fight->UI()->LifeLabel()->Text(), "1000");
  EXPECT_NE(fight->UI()->NextAttackLabel()->Text(), "");
  fight->CloseAndDestroy();
  Advance(0.4f);

  Game().DepthEventsManager().PickDepthEvent("HiddenAttacks");
  fight = OpenPlayerFight(tile);
  ASSERT_NE(fight, nullptr);
  EXPECT_GT(fight->PreparedAttackValue(), 0);
  EXPECT_EQ(fight->UI()->NextAttackLabel()->Text(), "");
  EXPECT_EQ(fight->UI()->NextAttackIcon()->GetTexture(), fight->UI()->HiddenAttackTexture());
  EXPECT_NE(fight->UI()->LifeValueLabel()->Text(), "");
}

TEST_F(ScreenTest, BattleButtonsShrinkOnTheEnemysTurnAndComeBack) {
  StartFloor(2, "LightsUp");
  EnemyTile* tile = Enemy();
  tile->SetEnemyLife(1000);
  SetPlayer(500, 3, 0);
  EnemyPopup* fight = OpenPlayerFight(tile);
  ASSERT_NE(fight, nullptr);
  EXPECT_FALSE(fight->PassTurnButton()->ActiveSelf());
  Tap("AttackButton");
  Advance(0.65f);
  for (eng::Button* button : {fight->AttackButton(), fight->DefenseButton(), fight->PotionsButton(),
                              fight->ScrollsPopupButton()}) {
    EXPECT_FLOAT_EQ(button->Rect().localScale.x, 0.0f) << button->Name();
  }
  EXPECT_FLOAT_EQ(fight->TonicsButton()->Rect().localScale.x, 1.0f);
  fight->UI()->OnEnemyHitPlayer(0);  // a blow without damage reads as a miss
  EXPECT_EQ(fight->UI()->LifeLossBumpLabel()->Text(), "Miss");
  Advance(0.5f);
  for (eng::Button* button : {fight->AttackButton(), fight->DefenseButton(), fight->PotionsButton(),
                              fight->ScrollsPopupButton()}) {
    EXPECT_FLOAT_EQ(button->Rect().localScale.x, 1.0f) << button->Name();
  }
}

TEST_F(ScreenTest, TheDebuffIconTellsWhatTheSkillDoesAndTheScrollsButtonOpensTheFightsScrolls) {
  std::vector<bool> scrollDialogs;
  struct Scrolls : BasePopup {
    explicit Scrolls(std::vector<bool>* opened) : BasePopup("ScrollsPopup"), opened_(opened) {}
    void Open(const std::any& extra) override {
      BasePopup::Open(extra);
      if (const bool* inCombat = ExtraAs<bool>(extra)) opened_->push_back(*inCombat);
    }
    std::vector<bool>* opened_;
  };
  PopupsManager::RegisterTemplate(PopupsTypes::ScrollsPopup,
                                  [&scrollDialogs] { return std::make_unique<Scrolls>(&scrollDialogs); });
  StartFloor(2, "LightsUp");
  EnemyTile* tile = Enemy(EnemyDataIdentifier::Zombie);  // Disease
  tile->SetEnemyLife(1000);
  SetPlayer(500, 5, 0);
  EnemyPopup* fight = OpenPlayerFight(tile);
  ASSERT_NE(fight, nullptr);
  fight->GetEnemySkills()->InflictSkill(EnemySkillsDataIdentifier::Disease, 0);
  Advance(0.2f);
  Tap("DebuffInfoButton");
  auto* message = dynamic_cast<MessagePopup*>(Popups().OpenPopups().back());
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->TitleLabel()->Text(), "Disease");
  EXPECT_EQ(message->BodyLabel()->Text(), tile->SkillData()->Description());
  EXPECT_TRUE(Log().Contains("Debuff info button pressed."));
  message->CloseAndDestroy();
  Advance(0.4f);

  Tap("ScrollsButton");
  EXPECT_EQ(scrollDialogs, std::vector<bool>{true});
  PopupsManager::UnregisterTemplate(PopupsTypes::ScrollsPopup);
}
