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

namespace {
// The box the text of a centred label takes on the canvas.
eng::Rect TextBox(eng::Label& label) {
  const eng::Rect rect = label.CanvasRect();
  const eng::TextLayout& layout = label.Layout();
  const float scale = rect.width / std::max(1.0f, label.Rect().sizeDelta.x);
  const eng::Vec2 size{layout.width * scale, layout.height * scale};
  const eng::Vec2 c = rect.Center();
  return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.Left() < b.Right() && b.Left() < a.Right() && a.Top() < b.Bottom() && b.Top() < a.Bottom();
}
}  // namespace

TEST_F(ScreenTest, TheLayoutKeepsItsPartsApartAndInsideTheFrame) {
  StartFloor(2, "LightsUp");
  EnemyTile* tile = Enemy(EnemyDataIdentifier::Zombie);
  tile->SetEnemyLife(1000);
  EnemyPopup* fight = OpenPlayerFight(tile);
  ASSERT_NE(fight, nullptr);
  Advance(0.5f);  // the dialog's opening has ended
  EnemyPopupUI& ui = *fight->UI();
  const eng::Rect panel = ui.Content()->CanvasRect();
  constexpr float kFrame = 60.0f;  // the panel's gold frame and its corner pieces
  const eng::Rect inside{panel.x + kFrame, panel.y + kFrame, panel.width - 2 * kFrame, panel.height - 2 * kFrame};

  // Every caption of the battle row on one line, clear of the frame.
  std::vector<float> captionRows;
  for (eng::Button* button : {fight->ScrollsPopupButton(), fight->DefenseButton(), fight->AttackButton(),
                              fight->PotionsButton(), fight->TonicsButton()}) {
    SCOPED_TRACE(button->Name());
    auto* caption = dynamic_cast<eng::Label*>(button->FindChild("Caption"));
    ASSERT_NE(caption, nullptr);
    const eng::Rect box = TextBox(*caption);
    EXPECT_GE(box.Left(), inside.Left());
    EXPECT_LE(box.Right(), inside.Right());
    EXPECT_LE(box.Bottom(), inside.Bottom());
    captionRows.push_back(box.Center().y);
  }
  for (float row : captionRows) EXPECT_NEAR(row, captionRows.front(), 1.0f);

  // The enemy's turn marker, at full size, between the portrait and the quote.
  ui.SetTurnMarker(static_cast<int>(EnemyPopup::ETurn::Enemy));
  Advance(0.3f);
  const eng::Rect marker = ui.EnemyTurnMarker()->CanvasRect();
  EXPECT_FALSE(Overlap(marker, ui.Avatar()->CanvasRect()));
  EXPECT_FALSE(Overlap(marker, TextBox(*ui.EnemyQuoteLabel())));

  // The player's wound, with its stack badge, stays off the attack button.
  fight->GetEnemySkills()->InflictSkill(EnemySkillsDataIdentifier::Disease, 0);
  eng::Node* badge = fight->UI()->PlayerDebuffIconContainer()->FindChild("StackBadge");
  ASSERT_NE(badge, nullptr);
  for (eng::Node* part : {static_cast<eng::Node*>(fight->UI()->PlayerDebuffIcon()), badge}) {
    EXPECT_FALSE(Overlap(part->CanvasRect(), fight->AttackButton()->CanvasRect())) << part->Name();
  }

  // "Cooldown" stays one word on the shield button.
  ui.SetDefenseCooldownUI(3);
  const eng::TextLayout& cooldown = ui.DefenseCooldownLabel()->Layout();
  ASSERT_EQ(cooldown.lines.size(), 2u);
  EXPECT_EQ(eng::TextLayout::LineText(cooldown.lines[0]), "Cooldown");
  EXPECT_TRUE(cooldown.fits);
}

// While a critical hit lands the player still sees what it did: the banner
// leaves the life, weapon and defence uncovered, and the damage number shows
// at a readable size from the first frames of the blow.
TEST_F(ScreenTest, ACriticalHitLeavesThePlayersStatsInSight) {
  StartFloor(2, "LightsUp");
  EnemyTile* tile = Enemy();
  tile->SetEnemyLife(1000);
  SetPlayer(50, 3, 0);
  EnemyPopup* fight = OpenPlayerFight(tile);
  ASSERT_NE(fight, nullptr);
  Advance(0.5f);
  fight->UI()->OnEnemyHitPlayer(9);
  fight->UI()->ShowCriticalHitMessage();
  Advance(0.2f);
  const auto overlaps = [](const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  const eng::Rect banner = fight->UI()->CriticalHitMessage()->CanvasRect();
  ASSERT_GT(banner.height, 0.0f);
  for (eng::Node* stat : {static_cast<eng::Node*>(fight->UI()->LifeValueLabel()),
                          static_cast<eng::Node*>(fight->UI()->AttackValueLabel()),
                          static_cast<eng::Node*>(fight->UI()->DefenseValueLabel()),
                          static_cast<eng::Node*>(fight->UI()->SwordIcon()),
                          static_cast<eng::Node*>(fight->UI()->LifeLossBumpLabel())}) {
    EXPECT_FALSE(overlaps(banner, stat->CanvasRect())) << stat->Name();
  }

  fight->UI()->OnPlayerHitEnemy(7);
  Advance(1.0f / 60.0f);
  EXPECT_GE(fight->UI()->EnemyLifeLossBumpLabel()->Rect().localScale.x, EnemyPopupUI::kBumpStartScale);
}
