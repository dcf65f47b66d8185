// The wizard: tiers, locks by level, replacing and keeping choices, saving at once.

#include "data/TalentsDataRecord.h"
#include "engine/core/Files.h"
#include "engine/ui/Texture.h"
#include "state/TalentsManager.h"
#include "town/TownWorld.h"

// Opens the wizard's panel in the town and checks which talents can be picked, what a tap shows
// and what gets stored. Talent buttons, frames, locks and records share one index from 0. A tap
// always fills the description, but it changes the tier's stored choice only if the wizard's level
// reaches the talent's. The stored choice then drives the frames, the active talents and the saved
// data.
class Wizard : public TownWorld {
 protected:
  TownWizard* OpenWizard() { return Enter<TownWizard>(OpenTown(), TownBuildingType::Wizard); }
  int VisibleFrames(TownWizard* wizard) {
    int n = 0;
    for (int i = 0; i < TownWizard::kTalents; ++i) n += wizard->Frame(i)->ActiveSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(Wizard, NewGameShowsNoChoiceAndLocksAboveTheLevel) {
  Veteran(0);
  TownWizard* wizard = OpenWizard();
  EXPECT_EQ(VisibleFrames(wizard), 0);
  EXPECT_FALSE(wizard->SelectedTalentName()->ActiveSelf());
  const auto talents = RecordsHelper::GetAllTalents();
  for (int i = 0; i < TownWizard::kTalents; ++i) {
    // A lock shows only when the talent's level is above the wizard's, here 1; an equal level is
    // open.
    EXPECT_EQ(wizard->Lock(i)->ActiveSelf(), talents[static_cast<std::size_t>(i)]->Level() > 1) << i;
    EXPECT_EQ(Find("TalentButton" + std::to_string(i)), wizard->TalentButton(i));
  }
  // A higher wizard opens the locks of the talents it reaches, at the next refresh.
  SetLevel(TownBuildingType::Wizard, 3);
  wizard->UpdateUI();
  for (int i = 0; i < TownWizard::kTalents; ++i) {
    EXPECT_EQ(wizard->Lock(i)->ActiveSelf(), talents[static_cast<std::size_t>(i)]->Level() > 3) << i;
  }
}

TEST_F(Wizard, LockedTalentCanBeReadButNotChosen) {
  Veteran(0);
  TownWizard* wizard = OpenWizard();
  // The file is read after the panel has opened, so the comparison covers the tap alone.
  const std::string before = eng::Files::ReadAll(Game().DataFilePath()).value_or("");
  TapNamed("TalentButton4");
  // -1 means that the tier has no choice, since 0 is a valid talent index.
  EXPECT_EQ(Game().Data().D_Town.D_TalentLevelTwo, -1);
  EXPECT_EQ(eng::Files::ReadAll(Game().DataFilePath()).value_or(""), before) << "nothing saved";
  EXPECT_FALSE(wizard->Frame(4)->ActiveSelf());
  EXPECT_TRUE(wizard->SelectedTalentName()->ActiveSelf());
  EXPECT_EQ(wizard->SelectedTalentName()->Text(), "Battle Trance");
  EXPECT_EQ(wizard->SelectedTalentDescription()->Text(), GetRecord(TalentsDataIdentifier::Talent4)->Description());
  ASSERT_NE(wizard->SelectedTalentIcon()->GetTexture(), nullptr);
  EXPECT_NE(wizard->SelectedTalentIcon()->GetTexture()->Name().find("Talent_4"), std::string::npos);
}

TEST_F(Wizard, OneChoicePerTierReplacedOrKeptAndSavedAtOnce) {
  Veteran(0);
  SetLevel(TownBuildingType::Wizard, 2);
  TownWizard* wizard = OpenWizard();
  TapNamed("TalentButton4");
  TapNamed("TalentButton5");
  // Talents 4 and 5 share the second tier and one stored field, so the later tap overwrites 4 with
  // 5.
  EXPECT_EQ(Game().Data().D_Town.D_TalentLevelTwo, 5);
  EXPECT_FALSE(wizard->Frame(3)->ActiveSelf());
  EXPECT_FALSE(wizard->Frame(4)->ActiveSelf());
  EXPECT_TRUE(wizard->Frame(5)->ActiveSelf());
  EXPECT_TRUE(log_.Contains("Changed Talent Level 2 to: 5"));

  TapNamed("TalentButton1");
  EXPECT_EQ(Game().Data().D_Town.D_TalentLevelOne, 1);
  EXPECT_EQ(Game().Data().D_Town.D_TalentLevelTwo, 5) << "other tiers keep their choice";
  EXPECT_TRUE(TalentsManager::Instance()->IsTalentActive(1));
  EXPECT_TRUE(TalentsManager::Instance()->IsTalentActive(5));
  EXPECT_FALSE(TalentsManager::Instance()->IsTalentActive(4));
  EXPECT_EQ(VisibleFrames(wizard), 2);
  const GameData saved = Saved();
  EXPECT_EQ(saved.D_Town.D_TalentLevelOne, 1);
  EXPECT_EQ(saved.D_Town.D_TalentLevelTwo, 5);

  // Reopened, the panel shows the stored choices.
  wizard->Town()->CloseAndDestroy();
  // The old town needs time to close before another one opens. The wizard pointer belongs to the
  // closed panel and is replaced on the next line.
  Advance(0.5f);
  wizard = OpenWizard();
  EXPECT_TRUE(wizard->Frame(1)->ActiveSelf());
  EXPECT_TRUE(wizard->Frame(5)->ActiveSelf());
  EXPECT_EQ(VisibleFrames(wizard), 2);
}
