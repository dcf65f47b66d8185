/*
 * Turns the progress tree into XML and back, and that text into enciphered Base64 and back. Tables
 * pair element names with members, and both directions walk the same tables, so writer and reader
 * agree on the names. Saving is Serialize, then Encrypt; loading is Decrypt, then Deserialize.
 * Loading starts from new-game values and overwrites what the XML holds, so a missing element
 * keeps its default, while a value that cannot be read rejects the whole tree.
 */
#include "state/Encryptor.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Crypto.h"
#include "engine/core/Log.h"
#include "engine/core/Xml.h"

namespace {

// One table row: the element name and a pointer to the member it fills. V is fixed for a whole
// table, which is why the ints and bools of a dungeon stand in separate tables.
template <class R, class V>
struct Field {
  const char* name;
  V R::*member;
};

// The strings are the names in the save file; after a rename, the value stored under the old name
// is no longer found and the default stays. A new row needs the array size raised too: too small a
// size does not compile, too large a one leaves a row with a null name.
constexpr std::array<Field<PlayerData, int>, 15> kPlayerFields{{
    {"D_PlayerBaseLife", &PlayerData::D_PlayerBaseLife},
    {"D_PlayerPotions", &PlayerData::D_PlayerPotions},
    {"D_PlayerTonics", &PlayerData::D_PlayerTonics},
    {"D_PlayerCoins", &PlayerData::D_PlayerCoins},
    {"D_PlayerAttack", &PlayerData::D_PlayerAttack},
    {"D_PlayerDefense", &PlayerData::D_PlayerDefense},
    {"D_PlayerStones", &PlayerData::D_PlayerStones},
    {"ScrollCount_Vampirism", &PlayerData::ScrollCount_Vampirism},
    {"ScrollCount_Healing", &PlayerData::ScrollCount_Healing},
    {"ScrollCount_Fire", &PlayerData::ScrollCount_Fire},
    {"ScrollCount_Ice", &PlayerData::ScrollCount_Ice},
    {"ScrollCount_Portal", &PlayerData::ScrollCount_Portal},
    {"ScrollCount_Vision", &PlayerData::ScrollCount_Vision},
    {"ScrollCount_Strenght", &PlayerData::ScrollCount_Strenght},
    {"ScrollCount_Gold", &PlayerData::ScrollCount_Gold},
}};

constexpr std::array<Field<TheDungeonData, int>, 3> kDungeonInts{{
    {"D_PortalDepth", &TheDungeonData::D_PortalDepth},
    {"D_BestDepth", &TheDungeonData::D_BestDepth},
    {"D_Difficulty", &TheDungeonData::D_Difficulty},
}};
constexpr std::array<Field<TheDungeonData, bool>, 2> kDungeonBools{{
    {"D_BossKilled", &TheDungeonData::D_BossKilled},
    {"D_StoryCompleted", &TheDungeonData::D_StoryCompleted},
}};

// The members here are whole records, so the writer and the reader go through this table first and
// then through the two dungeon tables for each entry.
constexpr std::array<Field<DungeonsData, TheDungeonData>, 5> kDungeons{{
    {"D_HauntedHouse", &DungeonsData::D_HauntedHouse},
    {"D_Caves", &DungeonsData::D_Caves},
    {"D_Volcano", &DungeonsData::D_Volcano},
    {"D_Prisons", &DungeonsData::D_Prisons},
    {"D_Abyss", &DungeonsData::D_Abyss},
}};

constexpr std::array<Field<TutorialData, bool>, 7> kTutorialFields{{
    {"D_PortalTutorialSeen", &TutorialData::D_PortalTutorialSeen},
    {"D_CombatTutorialSeen", &TutorialData::D_CombatTutorialSeen},
    {"D_ShopTutorialSeen", &TutorialData::D_ShopTutorialSeen},
    {"D_ScrollsTutorialSeen", &TutorialData::D_ScrollsTutorialSeen},
    {"D_FirstTimeDungeonTutorialSeen", &TutorialData::D_FirstTimeDungeonTutorialSeen},
    {"D_FirstTimeDungeonTutorial2Seen", &TutorialData::D_FirstTimeDungeonTutorial2Seen},
    {"D_LeaveReviewSeen", &TutorialData::D_LeaveReviewSeen},
}};

constexpr std::array<Field<TownData, int>, 9> kTownFields{{
    {"D_AlchemistLevel", &TownData::D_AlchemistLevel},
    {"D_BlacksmithLevel", &TownData::D_BlacksmithLevel},
    {"D_HunterLevel", &TownData::D_HunterLevel},
    {"D_WizardLevel", &TownData::D_WizardLevel},
    {"D_TalentLevelOne", &TownData::D_TalentLevelOne},
    {"D_TalentLevelTwo", &TownData::D_TalentLevelTwo},
    {"D_TalentLevelThree", &TownData::D_TalentLevelThree},
    {"D_TalentLevelFour", &TownData::D_TalentLevelFour},
    {"D_TalentLevelFive", &TownData::D_TalentLevelFive},
}};

// Lower case matters: TreeReader::Bool compares exactly and would refuse "True".
const char* BoolText(bool value) { return value ? "true" : "false"; }

// Works for any table whose rows have a name and a member of R. The leaves come out in table
// order, but reading looks them up by name, so rows can be reordered without harming old saves.
template <class R>
void WriteInts(eng::XmlWriter& xml, const R& record, const auto& fields) {
  for (const auto& f : fields) xml.Leaf(f.name, std::to_string(record.*(f.member)));
}

template <class R>
void WriteBools(eng::XmlWriter& xml, const R& record, const auto& fields) {
  for (const auto& f : fields) xml.Leaf(f.name, BoolText(record.*(f.member)));
}

// Strips the four XML white space characters from both ends and returns a view into the caller's
// text, which must outlive it. Text of white space alone becomes empty.
std::string_view TrimXml(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// Reads the children it knows by name into a record that already holds the
// new-game values; the first value that does not fit its field fails the load.
class TreeReader {
 public:
  bool ok = true;
  std::string error;

  // A missing child, or an earlier failure, leaves out untouched. Otherwise the whole trimmed text
  // must be one number: "12" is stored, while "12abc" fails because parsing stops before the end.
  void Int(const eng::XmlElement& parent, const char* name, int& out) {
    eng::XmlElement e = parent.Child(name);
    if (!ok || !e.Valid()) return;
    // Kept in a local because the view t points into it.
    const std::string text = e.Text();
    std::string_view t = TrimXml(text);
    // std::from_chars takes a minus sign but no plus sign, so "+5" is cut to "5" first.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // On overflow std::from_chars leaves value unchanged but still moves end past the digits, so
    // the end test tells a pure number from one with trailing text. "3000000000" becomes
    // 2147483647 and "-3000000000" becomes -2147483648, while "3000000000x" goes on to the failure
    // below.
    if (!t.empty() && ec == std::errc::result_out_of_range && end == t.data() + t.size()) {
      // A whole number past 32 bits (a hand edit) is brought to the nearest
      // one that fits, like the other repairs; the rest of the save is kept.
      value = t.front() == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
      eng::Log::Warning(std::string("Save data repaired: ") + name + " was " + std::string(t) + ", now " +
                        std::to_string(value));
      out = value;
      return;
    }
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
      Fail(std::string(name) + " holds \"" + text + "\", not a 32-bit whole number");
      return;
    }
    out = value;
  }

  // Accepts the words and the digits 1 and 0. Anything else, empty text included, fails the load
  // instead of counting as false.
  void Bool(const eng::XmlElement& parent, const char* name, bool& out) {
    eng::XmlElement e = parent.Child(name);
    if (!ok || !e.Valid()) return;
    const std::string text = e.Text();
    std::string_view t = TrimXml(text);
    if (t == "true" || t == "1") {
      out = true;
    } else if (t == "false" || t == "0") {
      out = false;
    } else {
      Fail(std::string(name) + " holds \"" + text + "\", not true or false");
    }
  }

  template <class R>
  void Ints(const eng::XmlElement& parent, R& record, const auto& fields) {
    for (const auto& f : fields) Int(parent, f.name, record.*(f.member));
  }

  template <class R>
  void Bools(const eng::XmlElement& parent, R& record, const auto& fields) {
    for (const auto& f : fields) Bool(parent, f.name, record.*(f.member));
  }

  // Keeps the first reason alone. Once ok is false, Int and Bool return without reading, so
  // callers need not test after each field and can check once at the end.
  void Fail(std::string why) {
    if (!ok) return;
    ok = false;
    error = std::move(why);
  }
};

constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";

}  // namespace

// Start and End calls must pair up, since they give the nesting that Deserialize walks down again.
// The sections may change order, as they are looked up by name, but a section's name may not
// change without losing its values in existing saves.
template <>
std::string Encryptor::Serialize<GameData>(const GameData& tree) {
  eng::XmlWriter xml;
  // The label names the in-memory text of the original format; the bytes that
  // are enciphered are UTF-8 all the same and readers ignore the label.
  xml.Declaration("1.0", "utf-16");
  xml.Start("GameData", {{"xmlns:xsi", kXsi}, {"xmlns:xsd", kXsd}});

  xml.Start("D_Player");
  WriteInts(xml, tree.D_Player, kPlayerFields);
  xml.End();

  xml.Start("D_Dungeons");
  // Written as the enumerator's name, for example TheCaves and not 1, and read back through the
  // same name table.
  xml.Leaf("D_CurrentDungeonType", std::string(EnumName(tree.D_Dungeons.D_CurrentDungeonType)));
  for (const auto& d : kDungeons) {
    const TheDungeonData& dungeon = tree.D_Dungeons.*(d.member);
    xml.Start(d.name);
    WriteInts(xml, dungeon, kDungeonInts);
    WriteBools(xml, dungeon, kDungeonBools);
    xml.End();
  }
  xml.End();

  xml.Start("D_Tutorial");
  WriteBools(xml, tree.D_Tutorial, kTutorialFields);
  xml.End();

  xml.Start("D_Town");
  WriteInts(xml, tree.D_Town, kTownFields);
  xml.End();

  // No bounties still gives an element, only without children; reading that, or no element at all,
  // gives an empty list.
  if (tree.D_Bounties.empty()) {
    xml.Empty("D_Bounties");
  } else {
    xml.Start("D_Bounties");
    for (const BountyData& bounty : tree.D_Bounties) {
      xml.Start("BountyData");
      xml.Leaf("D_Key", bounty.D_Key);
      xml.Leaf("D_BountyCount", std::to_string(bounty.D_BountyCount));
      xml.Leaf("D_CollectedCount", std::to_string(bounty.D_CollectedCount));
      xml.End();
    }
    xml.End();
  }

  xml.End();
  return xml.Str();
}

// Fills a local tree and returns it only if every value was readable, so the caller gets no
// half-loaded progress. The error pointer may be null, in which case the reason is dropped.
template <>
std::optional<GameData> Encryptor::Deserialize<GameData>(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<GameData> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::string parseError;
  auto document = eng::XmlDocument::Parse(text, &parseError);
  if (!document) return fail("not XML: " + parseError);
  eng::XmlElement root = document->Root();
  // Validity is tested first, so the name is compared only on a real element. Well-formed XML with
  // another root is refused here, before any field is read.
  if (!root.Valid() || root.Name() != "GameData") {
    return fail("the root element is <" + std::string(root.Valid() ? root.Name() : "") + ">, not <GameData>");
  }

  GameData tree;
  TreeReader read;

  if (eng::XmlElement player = root.Child("D_Player"); player.Valid()) {
    read.Ints(player, tree.D_Player, kPlayerFields);
  }

  if (eng::XmlElement dungeons = root.Child("D_Dungeons"); dungeons.Valid()) {
    // A missing type keeps TheHauntedHouse, but an unknown name fails the load. The failure goes
    // through the reader, so the loop below still runs but changes nothing.
    if (eng::XmlElement type = dungeons.Child("D_CurrentDungeonType"); type.Valid()) {
      const std::string name = type.Text();
      auto value = EnumFromName<DungeonTypes::DungeonType>(TrimXml(name));
      if (value) {
        tree.D_Dungeons.D_CurrentDungeonType = *value;
      } else {
        read.Fail("D_CurrentDungeonType holds \"" + name + "\", not a dungeon");
      }
    }
    for (const auto& d : kDungeons) {
      eng::XmlElement dungeon = dungeons.Child(d.name);
      // A dungeon absent from the file keeps its new-game record, and the others are still read.
      if (!dungeon.Valid()) continue;
      TheDungeonData& record = tree.D_Dungeons.*(d.member);
      read.Ints(dungeon, record, kDungeonInts);
      read.Bools(dungeon, record, kDungeonBools);
    }
  }

  if (eng::XmlElement tutorial = root.Child("D_Tutorial"); tutorial.Valid()) {
    read.Bools(tutorial, tree.D_Tutorial, kTutorialFields);
  }

  if (eng::XmlElement town = root.Child("D_Town"); town.Valid()) {
    read.Ints(town, tree.D_Town, kTownFields);
  }

  if (eng::XmlElement bounties = root.Child("D_Bounties"); bounties.Valid()) {
    for (const eng::XmlElement& entry : bounties.Children()) {
      // Children with other names are skipped. Entries are added in file order, which keeps the
      // order of first kill, and two entries with the same key are both kept.
      if (entry.Name() != "BountyData") continue;
      BountyData bounty;
      if (eng::XmlElement key = entry.Child("D_Key"); key.Valid()) bounty.D_Key = key.Text();
      read.Int(entry, "D_BountyCount", bounty.D_BountyCount);
      read.Int(entry, "D_CollectedCount", bounty.D_CollectedCount);
      tree.D_Bounties.push_back(std::move(bounty));
    }
  }

  // The one place where failures collected by the reader are turned into a result; a return of the
  // tree ahead of it would let a partly read save through.
  if (!read.ok) return fail(read.error);
  return tree;
}

namespace {

// Worked out from the phrase on each call, so Encrypt and Decrypt must run under the same value of
// Encryptor::hash. MD5 gives 16 bytes whatever the phrase's length, the size of a two-key Triple
// DES key.
std::array<std::uint8_t, 16> Key() { return eng::Crypto::Md5(std::string_view(Encryptor::hash)); }

}  // namespace

// The cipher is raw bytes, so Base64 comes last to make it plain text that can be stored as a
// string.
std::string Encryptor::Encrypt(std::string_view text) {
  const auto key = Key();
  const std::vector<std::uint8_t> cipher = eng::Crypto::TripleDesEcbEncrypt(key, text);
  return eng::Crypto::Base64Encode(cipher);
}

// Undoes Encrypt in reverse order: Base64 first, then the cipher. The result is text whose content
// is not examined here; whether it is a save is for Deserialize to find out.
std::optional<std::string> Encryptor::Decrypt(std::string_view base64, std::string* error) {
  auto bytes = eng::Crypto::Base64Decode(base64);
  if (!bytes) {
    if (error) *error = "the text is not Base64";
    return std::nullopt;
  }
  const auto key = Key();
  auto plain = eng::Crypto::TripleDesEcbDecrypt(key, *bytes);
  if (!plain) {
    if (error) *error = "the cipher has a bad length or bad padding (another key phrase?)";
    return std::nullopt;
  }
  return std::string(plain->begin(), plain->end());
}
