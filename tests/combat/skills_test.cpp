// The enemy's skills as a table: every skill with and without stacking and
// attack damage, played through the fight's enemy attack.

#include "CombatWorld.h"

#include <fstream>
#include <sstream>

#include "data/EnemySkillsDataRecord.h"
#include "engine/core/Files.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace {
// Reads the table the tests' assets hold, so the edits below start from its real rows and only the
// cells a test cares about differ.
std::string RealTable(const std::string& file) {
  std::ifstream in(std::filesystem::path(GH_TEST_ASSETS) / "data" / file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The skill's row with its two flags and two damages replaced.
std::pair<std::string, std::string> SkillRow(const std::string& skill, bool withAttackDamage, bool itStack,
                                             int stackHealthDamage, int stackShieldDamage) {
  const std::string table = RealTable("EnemySkillsData.csv");
  // The newline in the search ties the name to the start of a row, so the same word inside another
  // row's text is not taken for it; the + 1 then steps over that newline. The skill must have a
  // row of its own below the first line.
  const auto start = table.find("\n" + skill + ",") + 1;
  // On a last row with no newline after it, find gives npos and substr simply stops at the end of
  // the table.
  const std::string row = table.substr(start, table.find('\n', start) - start);
  // The last six cells are the flags and the damages; the description may not be split.
  std::size_t cut = row.size();
  // Counts commas from the end, because a description may hold commas of its own. For a row ending
  // in "text,true,true,2,1,0,0" the sixth step lands on the comma after "text", and what stands
  // before it is kept as it is.
  for (int i = 0; i < 6; ++i) cut = row.rfind(',', cut - 1);
  const std::string edited = row.substr(0, cut) + "," + (withAttackDamage ? "true" : "false") + "," +
                             (itStack ? "true" : "false") + "," + std::to_string(stackHealthDamage) + "," +
                             std::to_string(stackShieldDamage) + ",0,0";
  return {row, edited};
}

// Pairs each table with a row as it stands and the row to put in its place. Two tables change
// together: the skill's own row gets the flags and the damage per stack, while the rat's row gets
// the skill's name and the stacks one skill attack adds.
CombatWorld::TableEdits SkillEdits(const std::string& skill, bool withAttackDamage, bool itStack, int stackHealth = 2,
                                   int stackShield = 1, int skillStack = 2) {
  CombatWorld::TableEdits edits;
  edits.insert({"EnemySkillsData.csv", SkillRow(skill, withAttackDamage, itStack, stackHealth, stackShield)});
  edits.insert({"EnemyData.csv",
                {"Rat,4,7,2,4,0,1,3,5,1,TheHauntedHouse,1,false,Bleed,1,Animal",
                 "Rat,4,7,2,4,0,1,0,0,1,TheHauntedHouse,1,false," + skill + "," + std::to_string(skillStack) +
                     ",Animal"}});
  return edits;
}
}  // namespace

class SkillsTest : public CombatWorld {
 protected:
  // Boots with the edited tables before the floor is made, so the rat on it comes from them. Its
  // life of 1000 outlasts the blows of a test. Each call replaces tile_, and null comes back when
  // the floor has no such enemy.
  EnemyPopup* Fight(const TableEdits& edits, const std::string& event = "LightsUp") {
    Boot(edits);
    StartFloor(2, event);
    tile_ = Enemy();
    if (tile_ == nullptr) return nullptr;
    tile_->SetEnemyLife(1000);
    return OpenPlayerFight(tile_);
  }
  EnemyTile* tile_ = nullptr;
};

TEST_F(SkillsTest, EverySkillAttackWithAndWithoutStacksAndAttackDamage) {
  using S = EnemySkillsDataIdentifier;
  const S skills[] = {S::Leech, S::Poison, S::Bleed, S::Slam, S::Disease, S::Disintegrate, S::Trapper};
  // Seven skills with two flags make 28 fights, each in a world booted anew, so no wound or spent
  // potion reaches the next case.
  for (const S skill : skills) {
    for (const bool withAttackDamage : {true, false}) {
      for (const bool itStack : {true, false}) {
        const std::string name(EnumName(skill));
        SCOPED_TRACE(name + (withAttackDamage ? " with attack damage" : " without attack damage") +
                     (itStack ? ", stacking" : ", not stacking"));
        // A slam of 3 against a defence of 1 leaves 0.
        EnemyPopup* fight = Fight(SkillEdits(name, withAttackDamage, itStack, 2, 3));
        ASSERT_NE(fight, nullptr);
        SetPlayer(500, 3, 1);
        Player().D_PlayerPotions = 2;
        EnemySkills& state = *fight->GetEnemySkills();
        // Read before the blow, since the expected strike is worked out from it.
        const int value = fight->PreparedAttackValue();
        state.PrepareUpcomingSkill(skill, true);
        std::vector<int> hits;
        // Subscribed after the opening, so the list holds just what HitPlayer deals, in order.
        fight->EnemyHitPlayerEvent.Subscribe([&hits](int damage) { hits.push_back(damage); });

        fight->HitPlayer();

        // Only an attack with attack damage is lowered by the player's defence of 1, and never
        // below 1: a prepared 4 strikes for 3, or for 4 without the flag. A prepared 0 without the
        // flag expects no hit at all.
        const int strike = withAttackDamage ? std::max(1, value - 1) : value;
        const int stacks = itStack ? 2 : 0;
        const bool lasting = skill == S::Poison || skill == S::Bleed;
        std::vector<int> expectedHits;
        if (strike > 0) expectedHits.push_back(strike);
        // The lasting damage arrives as a second hit after the strike: 2 per stack times 2 stacks
        // is 4. With a strike of 3 the player goes from 500 to 493.
        if (lasting && stacks > 0) expectedHits.push_back(2 * stacks);
        EXPECT_EQ(hits, expectedHits);
        int lost = 0;
        for (int hit : expectedHits) lost += hit;
        EXPECT_EQ(Game().CurrentPlayerLife(), 500 - lost);
        EXPECT_EQ(state.SkillStack(), stacks);
        // The count and the icon follow the stacking flag for every skill here, even for those
        // that leave no wound.
        EXPECT_EQ(state.IsDebuffShown(), itStack);
        if (itStack) {
          EXPECT_EQ(fight->UI()->DebuffStackCountLabel()->Text(), "2");
        }

        // These four stay on the player as the active skill, stacks or not. Leech, Slam and
        // Disintegrate do their work within the blow and leave None.
        const bool wounds = skill == S::Poison || skill == S::Bleed || skill == S::Disease || skill == S::Trapper;
        EXPECT_EQ(state.ActiveSkill(), wounds ? skill : S::None);
        EXPECT_EQ(state.IsTrappedMarkShown(), skill == S::Trapper);
        // The leech heals by what the strike took, even past the life the enemy started with: a
        // strike of 3 gives 1003.
        EXPECT_EQ(tile_->EnemyLife(), skill == S::Leech ? 1000 + strike : 1000);
        // The slam breaks the shield with or without stacks, yet its strike is still measured
        // against the defence of 1 held before the blow.
        EXPECT_EQ(Player().D_PlayerDefense, skill == S::Slam ? 0 : 1);
        EXPECT_EQ(Player().D_PlayerPotions, skill == S::Disintegrate ? 1 : 2);
        EXPECT_EQ(state.DeseaseWeakness(), skill == S::Disease ? stacks : 0);
      }
    }
  }
}

TEST_F(SkillsTest, PoisonStacksGrowWithEverySkillAttackAndHurtAfterEveryAttack) {
  EnemyPopup* fight = Fight(SkillEdits("Poison", true, true, 2, 0, 1));
  ASSERT_NE(fight, nullptr);
  SetPlayer(500, 3, 0);
  EnemySkills& state = *fight->GetEnemySkills();
  std::vector<int> hits;
  fight->EnemyHitPlayerEvent.Subscribe([&hits](int damage) { hits.push_back(damage); });
  state.PrepareUpcomingSkill(EnemySkillsDataIdentifier::Poison, true);
  fight->HitPlayer();
  ASSERT_EQ(state.SkillStack(), 1);
  // The strike comes first and the poison second, so index 1 is the lasting damage: 1 stack of 2.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[1], 2);
  state.PrepareUpcomingSkill(EnemySkillsDataIdentifier::Poison, true);
  fight->HitPlayer();
  EXPECT_EQ(state.SkillStack(), 2);
  // The list was not cleared, so the last entry is the second blow's poison: 2 stacks of 2.
  EXPECT_EQ(hits.back(), 4);
  // A plain attack later still carries the poison.
  state.PrepareUpcomingSkill(EnemySkillsDataIdentifier::None, true);
  hits.clear();
  fight->HitPlayer();
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[1], 4);
  // An absorbed attack carries none.
  fight->UI()->EnableShieldOnHearth();
  hits.clear();
  fight->HitPlayer();
  EXPECT_TRUE(hits.empty());
}

TEST_F(SkillsTest, ATonicCuresDiseaseAtOnceAndKeepsAPreparedSkill) {
  EnemyPopup* fight = Fight(SkillEdits("Disease", true, true, 0, 0, 3));
  ASSERT_NE(fight, nullptr);
  SetPlayer(500, 5, 0);
  Player().D_PlayerTonics = 1;
  EnemySkills& state = *fight->GetEnemySkills();
  state.PrepareUpcomingSkill(EnemySkillsDataIdentifier::Disease, true);
  fight->HitPlayer();
  state.PrepareUpcomingSkill(EnemySkillsDataIdentifier::Disease, true);
  fight->HitPlayer();
  // Two skill attacks of 3 stacks each.
  EXPECT_EQ(state.SkillStack(), 6);
  EXPECT_EQ(fight->CurrentWeaponValue(), 1);  // 5 - 6, at least 1
  // The label is read only after some game time has passed, unlike the value above.
  Advance(0.1f);
  EXPECT_EQ(fight->UI()->AttackValueLabel()->Text(), "1");

  Tap("TonicsButton");
  EXPECT_EQ(state.ActiveSkill(), EnemySkillsDataIdentifier::None);
  EXPECT_EQ(fight->CurrentWeaponValue(), 5);
  EXPECT_EQ(Player().D_PlayerTonics, 0);
  // The cure takes away the wound the player carries, not the attack the enemy has ready.
  EXPECT_EQ(state.PreparedSkill(), EnemySkillsDataIdentifier::Disease);
  EXPECT_FALSE(state.IsDebuffShown());
  EXPECT_EQ(Plays(AudioEngine::Clips::DrinkPotion), 1);
  Tap("TonicsButton");  // nothing left to cure
  EXPECT_EQ(Plays(AudioEngine::Clips::DrinkPotion), 1);
}

TEST_F(SkillsTest, TheSkillResistanceTalentSometimesBlocksAPreparedSkill) {
  for (const bool talent : {true, false}) {
    SCOPED_TRACE(talent);
    EnemyPopup* fight = Fight(SkillEdits("Trapper", true, false));
    ASSERT_NE(fight, nullptr);
    if (talent) Talent(5, 13);
    SetPlayer(100000, 3, 0);
    Player().D_PlayerTonics = 1000;
    EnemySkills& state = *fight->GetEnemySkills();
    int resisted = 0;
    for (int i = 0; i < 100; ++i) {
      // Clearing the last wound first makes None after the blow mean that this very skill was
      // resisted. Trapper serves well, as it becomes the active skill even without stacks.
      state.RemoveSkillEffect();
      state.PrepareUpcomingSkill(EnemySkillsDataIdentifier::Trapper, true);
      fight->HitPlayer();
      if (state.ActiveSkill() == EnemySkillsDataIdentifier::None) ++resisted;
    }
    if (talent) {
      // Resistance is a matter of chance, so the test accepts a wide band, 6 to 39 of the hundred;
      // without the talent not one may be blocked.
      EXPECT_GT(resisted, 5);
      EXPECT_LT(resisted, 40);
    } else {
      EXPECT_EQ(resisted, 0);
    }
  }
}

TEST_F(SkillsTest, TheSpiderQueenPoisonsTheOpeningWithTheEnemysOwnLastingDamage) {
  // The rat's own skill deals lasting damage 3 per stack; the forced poison strikes for 1.
  Boot(SkillEdits("Bleed", true, true, 3, 0, 1));
  StartFloor(2, "SpiderQueen");
  // Set before the fight opens, because the forced poison already strikes during the opening.
  SetPlayer(500, 3, 4);
  EnemyPopup* fight = OpenFight(Enemy());
  ASSERT_NE(fight, nullptr);
  EnemySkills& state = *fight->GetEnemySkills();
  EXPECT_EQ(state.ActiveSkill(), EnemySkillsDataIdentifier::Poison);
  EXPECT_EQ(state.SkillStack(), 1);
  EXPECT_TRUE(state.IsDebuffShown());
  EXPECT_EQ(Game().CurrentPlayerLife(), 500 - 1);  // 0 - defence, at least 1
  // Either side may have the first turn here. On the player's, the coming attack is made a plain
  // one.
  if (fight->CurrentTurn() == EnemyPopup::ETurn::Player) {
    Advance(0.55f);
    state.PrepareUpcomingSkill(EnemySkillsDataIdentifier::None, true);
  }
  // The lasting damage reads the rat's own skill: 3 per stack after its attack.
  std::vector<int> hits;
  fight->EnemyHitPlayerEvent.Subscribe([&hits](int damage) { hits.push_back(damage); });
  fight->HitPlayer();
  ASSERT_FALSE(hits.empty());
  // The count is read after the blow, so the check holds whether or not that blow added a stack: 3
  // for one stack, 6 for two.
  EXPECT_EQ(hits.back(), 3 * state.SkillStack());

  // Against an enemy without a skill only the mark and the count remain.
  Boot({});
  StartFloor(2, "SpiderQueen");
  EnemyTile* fly = Enemy(EnemyDataIdentifier::Fly);
  SetPlayer(500, 3, 0);
  EnemyPopup* flyFight = OpenPlayerFight(fly);
  ASSERT_NE(flyFight, nullptr);
  EXPECT_EQ(flyFight->GetEnemySkills()->ActiveSkill(), EnemySkillsDataIdentifier::Poison);
  // The fly has no skill record, so there is no damage per stack to read although poison is the
  // active skill.
  EXPECT_EQ(flyFight->GetEnemySkills()->SkillData(), nullptr);
  // Taken after the opening, so life lost there does not count against the blow below.
  const int life = Game().CurrentPlayerLife();
  hits.clear();
  flyFight->EnemyHitPlayerEvent.Subscribe([&hits](int damage) { hits.push_back(damage); });
  flyFight->HitPlayer();
  EXPECT_EQ(hits.size(), 1u);  // the plain attack, no lasting damage
  EXPECT_EQ(Game().CurrentPlayerLife(), life - hits.front());
}

TEST_F(SkillsTest, AnEnemyWithoutASkillNeverPreparesOne) {
  Boot({});
  StartFloor(2, "LightsUp");
  EnemyTile* fly = Enemy(EnemyDataIdentifier::Fly);
  fly->SetEnemyLife(100000);
  EnemyPopup* fight = OpenPlayerFight(fly);
  ASSERT_NE(fight, nullptr);
  SetPlayer(100000, 3, 0);
  // Prepared thirty times over, so that a skill coming up only now and then would still be caught.
  for (int i = 0; i < 30; ++i) {
    fight->PrepareUpcomingAttack();
    EXPECT_EQ(fight->GetEnemySkills()->PreparedSkill(), EnemySkillsDataIdentifier::None);
    EXPECT_GT(fight->PreparedAttackValue(), 0);
  }
  EXPECT_EQ(fight->GetEnemySkills()->GetEnemySkillTexture(EnemySkillsDataIdentifier::None), nullptr);
}

TEST_F(SkillsTest, AFailedSaveInsideTheEnemysTurnOrATonicStallsNothing) {
  EnemyPopup* fight = Fight(SkillEdits("Disintegrate", false, false, 0, 0, 0));
  ASSERT_NE(fight, nullptr);
  SetPlayer(500, 3, 0);
  Player().D_PlayerPotions = 2;
  fight->GetEnemySkills()->PrepareUpcomingSkill(EnemySkillsDataIdentifier::Disintegrate, true);
  Tap("AttackButton");
  // Armed after the tap, so the write that fails is one made while the enemy's turn plays out in
  // the Advance below.
  eng::Files::FailNextWrite(eng::Files::FailStage::Write);
  Advance(1.05f);
  EXPECT_EQ(Player().D_PlayerPotions, 1);
  EXPECT_EQ(fight->CurrentTurn(), EnemyPopup::ETurn::Player) << "the turn went on";
  // The write may still be under way, so the log is read only once it has finished.
  eng::Files::WaitForWrites();
  EXPECT_TRUE(Log().Contains("saving failed", eng::LogLevel::Error));
  // Without this the first half's error would satisfy the same check at the end.
  Log().Clear();

  // The tonic saves from a tap; its failure costs only the save.
  Fight(SkillEdits("Disease", true, true, 0, 0, 3));
  SetPlayer(500, 5, 0);
  Player().D_PlayerTonics = 1;
  // Fight's result was not kept, so the fight is fetched through the HUD; a missing HUD gives null
  // and stops the test at the assertion.
  EnemyPopup* second = DungeonHUD::Instance() ? dynamic_cast<EnemyPopup*>(HUD().OpenEnemyPopup()) : nullptr;
  ASSERT_NE(second, nullptr);
  second->GetEnemySkills()->PrepareUpcomingSkill(EnemySkillsDataIdentifier::Disease, true);
  second->HitPlayer();
  // Armed after the blow and right before the tap, so that the tonic's save is the one to fail.
  // The tonic must still be spent and the wound cured.
  eng::Files::FailNextWrite(eng::Files::FailStage::Write);
  Tap("TonicsButton");
  EXPECT_EQ(Player().D_PlayerTonics, 0);
  EXPECT_EQ(second->GetEnemySkills()->ActiveSkill(), EnemySkillsDataIdentifier::None);
  eng::Files::WaitForWrites();
  EXPECT_TRUE(Log().Contains("saving failed", eng::LogLevel::Error));
}
