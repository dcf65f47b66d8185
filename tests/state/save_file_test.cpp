/*
 * Checks the save format from both ends: the exact XML a new game serializes to, the Base64 line
 * that carries the encrypted XML on disk, and what the reader accepts, fills in or refuses. Most
 * tests start from a default GameData or from the changed one of PlayedTree and compare whole
 * trees after a trip through Encryptor, SaveFile or SaveTool. The key phrase in Encryptor::hash is
 * shared by the whole process, so the fixture restores it after a test that swaps it. Files go
 * into a folder made for the running test.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "dungeon/Dungeons.h"
#include "engine/core/Files.h"
#include "state/Encryptor.h"
#include "state/SaveFile.h"
#include "state/SaveTool.h"

namespace {

// Compared character for character, so indentation, element order, the spelling of each tag and
// the missing newline at the end all count. Adjacent literals join into one string; the macro
// repeats the same five values for each dungeon, so a change to the dungeon fields is made once
// there.
const char* const kNewGameXml =
    "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
    "<GameData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
    "  <D_Player>\n"
    "    <D_PlayerBaseLife>50</D_PlayerBaseLife>\n"
    "    <D_PlayerPotions>2</D_PlayerPotions>\n"
    "    <D_PlayerTonics>1</D_PlayerTonics>\n"
    "    <D_PlayerCoins>0</D_PlayerCoins>\n"
    "    <D_PlayerAttack>3</D_PlayerAttack>\n"
    "    <D_PlayerDefense>2</D_PlayerDefense>\n"
    "    <D_PlayerStones>1</D_PlayerStones>\n"
    "    <ScrollCount_Vampirism>0</ScrollCount_Vampirism>\n"
    "    <ScrollCount_Healing>0</ScrollCount_Healing>\n"
    "    <ScrollCount_Fire>0</ScrollCount_Fire>\n"
    "    <ScrollCount_Ice>0</ScrollCount_Ice>\n"
    "    <ScrollCount_Portal>0</ScrollCount_Portal>\n"
    "    <ScrollCount_Vision>0</ScrollCount_Vision>\n"
    "    <ScrollCount_Strenght>0</ScrollCount_Strenght>\n"
    "    <ScrollCount_Gold>0</ScrollCount_Gold>\n"
    "  </D_Player>\n"
    "  <D_Dungeons>\n"
    "    <D_CurrentDungeonType>TheHauntedHouse</D_CurrentDungeonType>\n"
#define GH_DUNGEON(name)                          \
  "    <" name ">\n"                              \
  "      <D_PortalDepth>1</D_PortalDepth>\n"       \
  "      <D_BestDepth>1</D_BestDepth>\n"           \
  "      <D_Difficulty>1</D_Difficulty>\n"         \
  "      <D_BossKilled>false</D_BossKilled>\n"     \
  "      <D_StoryCompleted>false</D_StoryCompleted>\n" \
  "    </" name ">\n"
    GH_DUNGEON("D_HauntedHouse") GH_DUNGEON("D_Caves") GH_DUNGEON("D_Volcano") GH_DUNGEON("D_Prisons")
        GH_DUNGEON("D_Abyss")
#undef GH_DUNGEON
    "  </D_Dungeons>\n"
    "  <D_Tutorial>\n"
    "    <D_PortalTutorialSeen>false</D_PortalTutorialSeen>\n"
    "    <D_CombatTutorialSeen>false</D_CombatTutorialSeen>\n"
    "    <D_ShopTutorialSeen>false</D_ShopTutorialSeen>\n"
    "    <D_ScrollsTutorialSeen>false</D_ScrollsTutorialSeen>\n"
    "    <D_FirstTimeDungeonTutorialSeen>false</D_FirstTimeDungeonTutorialSeen>\n"
    "    <D_FirstTimeDungeonTutorial2Seen>false</D_FirstTimeDungeonTutorial2Seen>\n"
    "    <D_LeaveReviewSeen>false</D_LeaveReviewSeen>\n"
    "  </D_Tutorial>\n"
    "  <D_Town>\n"
    "    <D_AlchemistLevel>1</D_AlchemistLevel>\n"
    "    <D_BlacksmithLevel>1</D_BlacksmithLevel>\n"
    "    <D_HunterLevel>1</D_HunterLevel>\n"
    "    <D_WizardLevel>1</D_WizardLevel>\n"
    "    <D_TalentLevelOne>-1</D_TalentLevelOne>\n"
    "    <D_TalentLevelTwo>-1</D_TalentLevelTwo>\n"
    "    <D_TalentLevelThree>-1</D_TalentLevelThree>\n"
    "    <D_TalentLevelFour>-1</D_TalentLevelFour>\n"
    "    <D_TalentLevelFive>-1</D_TalentLevelFive>\n"
    "  </D_Town>\n"
    "  <D_Bounties />\n"
    "</GameData>";

// Changes something in each section of the tree, so a section lost on the way makes a comparison
// with this tree fail. The values include a zero, negatives and a flag, not just positive numbers.
GameData PlayedTree() {
  GameData tree;
  tree.D_Player.D_PlayerCoins = 1234;
  tree.D_Player.D_PlayerDefense = 0;
  tree.D_Player.ScrollCount_Gold = 3;
  tree.D_Dungeons.D_CurrentDungeonType = Dungeons::DungeonType::ThePrisons;
  tree.D_Dungeons.D_Caves.D_BossKilled = true;
  tree.D_Dungeons.D_Caves.D_Difficulty = 4;
  tree.D_Dungeons.D_Abyss.D_PortalDepth = 17;
  tree.D_Tutorial.D_ShopTutorialSeen = true;
  tree.D_Town.D_WizardLevel = 3;
  tree.D_Town.D_TalentLevelOne = 2;
  tree.D_Town.D_TalentLevelTwo = -1;
  tree.D_Town.D_TalentLevelFive = -7;
  // The third key holds <, & and quotes, which the writer has to escape and the reader has to turn
  // back; its count is negative on purpose of the same check for numbers.
  tree.D_Bounties = {{"Wolf", 9, 1}, {"Rat", 2, 0}, {"<&\"Odd\">", -3, 2}};
  return tree;
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs apart when several tests work in the temporary
    // directory at once.
    folder_ = std::filesystem::temp_directory_path() /
              ("gh_save_" + std::to_string(::getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Process ids come round again, so a folder left by a run that was cut short could carry the
    // same name; its files must not reach this test.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / SaveFile::FileName).string();
  }
  void TearDown() override {
    // Runs after failed assertions as well, so a test that stopped with another phrase set does
    // not pass it on to the next one.
    Encryptor::hash = GH_SAVE_KEY_PHRASE;
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
  std::string path_;
};

TEST_F(SaveFileTest, NewGameIsWrittenInTheExactFormat) {
  EXPECT_EQ(Encryptor::Serialize(GameData{}), kNewGameXml);
}

TEST_F(SaveFileTest, FileIsOneLineOfBase64ThatReadsBackToTheSameTree) {
  const GameData tree = PlayedTree();
  SaveFile::Write(path_, tree);
  const std::string contents = *eng::Files::ReadAll(path_);
  EXPECT_EQ(contents.find('\n'), std::string::npos);
  EXPECT_EQ(contents.find('\r'), std::string::npos);
  // Base64 turns three bytes into four characters and pads the last group, so a complete line is a
  // multiple of four long.
  EXPECT_EQ(contents.size() % 4, 0u);
  EXPECT_EQ(contents.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
  auto back = SaveFile::Read(path_);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, tree);
  EXPECT_EQ(back->D_Bounties[0].D_Key, "Wolf");
  EXPECT_EQ(back->D_Bounties[2].D_Key, "<&\"Odd\">");
}

TEST_F(SaveFileTest, CipherIsTwoKeyTripleDesEcbUnderTheMd5OfTheKeyPhrase) {
  // Reference lines from `openssl enc -des-ede-ecb -base64 -K <md5 of the phrase>`.
  Encryptor::hash = "GrimSave10";
  // The cipher works on blocks of 8 bytes: "hello" fills one padded block, which is 12 Base64
  // characters, and the 12 bytes of "<GameData />" need two blocks, which are 24.
  EXPECT_EQ(Encryptor::Encrypt("hello"), "eCJHv/ULHEI=");
  EXPECT_EQ(Encryptor::Encrypt("<GameData />"), "6lpAO6Q3lJUqt8neD3X9nA==");
  EXPECT_EQ(Encryptor::Decrypt("6lpAO6Q3lJUqt8neD3X9nA=="), "<GameData />");
  EXPECT_EQ(Encryptor::Decrypt(Encryptor::Encrypt("")), "");
}

TEST_F(SaveFileTest, MissingElementsKeepNewGameValues) {
  struct Case {
    const char* name;
    std::string from;
    std::string to;
  };
  // Each case removes one piece of a played tree's XML.
  const std::string played = Encryptor::Serialize(PlayedTree());
  // Removes the text from the start of the opening tag to the end of the closing one. The closing
  // tag is searched from the opening one onwards, so an earlier match cannot be taken. An opening
  // tag that is not in the XML makes erase throw, so a mistyped name does not pass as a cut.
  auto cut = [&](const std::string& open, const std::string& close) {
    std::string xml = played;
    const auto start = xml.find(open);
    const auto end = xml.find(close, start) + close.size();
    xml.erase(start, end - start);
    return xml;
  };
  {
    auto tree = Encryptor::Deserialize<GameData>(cut("<D_TalentLevelFive>", "</D_TalentLevelFive>"));
    ASSERT_TRUE(tree);
    // The played tree had -7 here, so -1 can only be the new game's value; the neighbour that was
    // not cut keeps its 2.
    EXPECT_EQ(tree->D_Town.D_TalentLevelFive, -1);
    EXPECT_EQ(tree->D_Town.D_TalentLevelOne, 2);
  }
  {
    auto tree = Encryptor::Deserialize<GameData>(cut("<D_Town>", "</D_Town>"));
    ASSERT_TRUE(tree);
    // A missing section falls back as a whole, while the other sections keep what was played.
    EXPECT_EQ(tree->D_Town, TownData{});
    EXPECT_EQ(tree->D_Player.D_PlayerCoins, 1234);
  }
  {
    auto tree = Encryptor::Deserialize<GameData>(cut("<D_Caves>", "</D_Caves>"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->D_Dungeons.D_Caves, TheDungeonData{});
    EXPECT_EQ(tree->D_Dungeons.D_Abyss.D_PortalDepth, 17);
  }
  {
    auto tree = Encryptor::Deserialize<GameData>(cut("<D_Bounties>", "</D_Bounties>"));
    ASSERT_TRUE(tree);
    // The played tree had three bounties; without the list element there are none, and the read
    // still succeeds.
    EXPECT_TRUE(tree->D_Bounties.empty());
  }
  {
    // The extreme case: a root with nothing inside reads as a complete new game.
    auto tree = Encryptor::Deserialize<GameData>("<GameData/>");
    ASSERT_TRUE(tree);
    EXPECT_EQ(*tree, GameData{});
  }
}

TEST_F(SaveFileTest, UnknownElementsAndAttributesAreSkipped) {
  // Puts strangers at several levels: an attribute on the root and on a section, an unknown
  // section, an unknown player field and an unknown entry in the bounty list. The coins also have
  // spaces around them, which must not spoil the number.
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<GameData extra=\"1\"><D_Future>7</D_Future>"
      "<D_Player note=\"x\"><D_PlayerCoins>  42 </D_PlayerCoins><D_Wings>2</D_Wings></D_Player>"
      "<D_Bounties><Other/><BountyData><D_Key>Bat</D_Key><D_BountyCount>4</D_BountyCount></BountyData>"
      "<BountyData><D_Key>Rat</D_Key><D_CollectedCount>1</D_CollectedCount></BountyData></D_Bounties>"
      "</GameData>";
  auto tree = Encryptor::Deserialize<GameData>(xml);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->D_Player.D_PlayerCoins, 42);
  ASSERT_EQ(tree->D_Bounties.size(), 2u);
  // Other does not count as a bounty, so two remain. Each of them lacks one number, and the absent
  // one reads as 0.
  EXPECT_EQ(tree->D_Bounties[0], (BountyData{"Bat", 4, 0}));
  EXPECT_EQ(tree->D_Bounties[1], (BountyData{"Rat", 0, 1}));
}

TEST_F(SaveFileTest, TextsOfTheWrongShapeFailTheRead) {
  // Covers no text, text that is no XML, XML that ends too early, a wrong root, and a number, a
  // flag and a dungeon name that do not parse. 99999999999x is refused for its last letter, not
  // for its size: the same digits alone are accepted further down.
  const std::vector<std::string> bad = {
      "",
      "not xml at all",
      "<GameData><D_Player>",
      "<Save><D_Player/></Save>",
      "<GameData><D_Player><D_PlayerCoins>many</D_PlayerCoins></D_Player></GameData>",
      "<GameData><D_Player><D_PlayerCoins>99999999999x</D_PlayerCoins></D_Player></GameData>",
      "<GameData><D_Tutorial><D_ShopTutorialSeen>yes</D_ShopTutorialSeen></D_Tutorial></GameData>",
      "<GameData><D_Dungeons><D_CurrentDungeonType>TheMoon</D_CurrentDungeonType></D_Dungeons></GameData>",
  };
  for (const auto& xml : bad) {
    std::string why;
    EXPECT_FALSE(Encryptor::Deserialize<GameData>(xml, &why)) << xml;
    EXPECT_FALSE(why.empty()) << xml;
  }
  // A whole number past 32 bits is no fault of shape: it is clamped.
  const auto clamped = Encryptor::Deserialize<GameData>(
      "<GameData><D_Player><D_PlayerCoins>99999999999</D_PlayerCoins><D_PlayerAttack>-99999999999</D_PlayerAttack>"
      "</D_Player></GameData>");
  ASSERT_TRUE(clamped);
  EXPECT_EQ(clamped->D_Player.D_PlayerCoins, 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is applied
  // only after the literal has been given its type.
  EXPECT_EQ(clamped->D_Player.D_PlayerAttack, -2147483647 - 1);
}

TEST_F(SaveFileTest, LinesThatCannotBeDecipheredFail) {
  const std::string good = SaveFile::Encode(GameData{});
  Encryptor::hash = "OtherKey42";
  const std::string foreign = SaveFile::Encode(PlayedTree());
  // Must come before the loop: the foreign line is meant to meet the fixture's phrase when it is
  // decoded, not the one it was encoded with.
  Encryptor::hash = GH_SAVE_KEY_PHRASE;
  // The cuts fail at different points. Dropping 8 characters keeps the length a multiple of four
  // but leaves bytes that do not fill whole 8-byte blocks, while dropping a single character
  // already breaks the Base64 length.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"another key phrase", foreign},
      {"truncated", good.substr(0, good.size() - 8)},
      {"not Base64", "@@@@" + good.substr(4)},
      {"bad Base64 length", good.substr(0, good.size() - 1)},
      {"empty", ""},
  };
  for (const auto& [name, line] : cases) {
    EXPECT_FALSE(SaveFile::Decode(line)) << name;
  }
  // The undamaged line still decodes, so the failures above come from the changes made to it and
  // not from the phrase now set.
  EXPECT_TRUE(SaveFile::Decode(good));
}

TEST_F(SaveFileTest, ToolDecodesAndEncodesLikeTheGame) {
  SaveFile::Write(path_, PlayedTree());
  std::ostringstream out, err;
  ASSERT_EQ(SaveTool::Decode(path_, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), Encryptor::Serialize(PlayedTree()) + "\n");
  EXPECT_TRUE(err.str().empty());

  const std::string xmlPath = (folder_ / "save.xml").string();
  // The XML goes back in with the newline Decode printed after it, so Encode has to accept its
  // counterpart's output unchanged.
  eng::Files::WritePlain(xmlPath, out.str());
  std::ostringstream line, err2;
  ASSERT_EQ(SaveTool::Encode(xmlPath, line, err2), 0) << err2.str();
  // Encode ends its line with a newline too; it is cut off here because only the line itself
  // belongs to the save.
  EXPECT_EQ(*SaveFile::Decode(line.str().substr(0, line.str().size() - 1)), PlayedTree());

  struct Bad {
    // Both tools have this signature, so one loop can run each of them on junk and on an absent
    // file.
    int (*tool)(const std::string&, std::ostream&, std::ostream&);
    std::string file;
  };
  const std::string junk = (folder_ / "junk.txt").string();
  eng::Files::WritePlain(junk, "this is neither");
  for (const Bad& bad : {Bad{&SaveTool::Decode, junk}, Bad{&SaveTool::Encode, junk},
                         Bad{&SaveTool::Decode, (folder_ / "absent").string()},
                         Bad{&SaveTool::Encode, (folder_ / "absent").string()}}) {
    std::ostringstream o, e;
    EXPECT_EQ(bad.tool(bad.file, o, e), 1);
    EXPECT_TRUE(o.str().empty());
    const std::string reason = e.str();
    ASSERT_FALSE(reason.empty());
    // The first newline is also the last character, so the reason is exactly one line.
    EXPECT_EQ(reason.find('\n'), reason.size() - 1) << reason;
  }
}

}  // namespace
