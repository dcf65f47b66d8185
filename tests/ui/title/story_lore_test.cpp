// The story book's texts: the shipped table is complete and fits its pages, and faults in an
// edited copy are reported by line without losing the good rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "ui/title/StoryLore.h"

namespace {

// What a page holds at the body size without shrinking below it.
constexpr std::size_t kMaxLoreLength = 360;
constexpr std::size_t kMaxTitleLength = 32;

TEST(StoryLore, TheShippedBookHasACoverAndEveryPage) {
  // The assets folder is shared by the whole process, so it is put back straight after loading,
  // before a failed assertion can leave the test early.
  const std::string previous = eng::App::AssetsFolder();
  eng::App::SetAssetsFolder(GH_TEST_ASSETS);
  eng::LogCapture log;
  const StoryLore book = StoryLore::Load();
  eng::App::SetAssetsFolder(previous);
  for (const auto& entry : log.Entries()) EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;

  ASSERT_NE(book.Cover(), nullptr);
  // One cover plus five dungeons with five difficulties: 1 + 5 * 5 = 26.
  EXPECT_EQ(book.Entries().size(), 26u);
  for (const auto& [type, name] : EnumEntriesOf<Dungeons::DungeonType>()) {
    for (int difficulty = 1; difficulty <= StoryLore::kDifficulties; ++difficulty) {
      const StoryLoreEntry* page = book.Find(type, difficulty);
      // This must stop the test, because the next lines dereference the page.
      ASSERT_NE(page, nullptr) << name << " " << difficulty;
      EXPECT_LE(page->lore.size(), kMaxLoreLength) << name << " " << difficulty;
      EXPECT_LE(page->title.size(), kMaxTitleLength) << name << " " << difficulty;
      EXPECT_EQ(page->lore.find('<'), std::string::npos) << "no mark-up in lore: " << name;
    }
  }
}

TEST(StoryLore, FaultyRowsAreNamedAndSkipped) {
  struct Case {
    const char* row;
    const char* fault;
  };
  const std::vector<Case> cases = {
      {"TheMoon,1,A,B", "unknown dungeon \"TheMoon\""},
      {"TheCaves,6,A,B", "difficulty \"6\" must be 1 to 5"},
      {"TheCaves,two,A,B", "difficulty \"two\""},
      {"Cover,1,A,B", "0 for the cover"},
      {"TheCaves,2,,B", "must not be empty"},
      {"TheCaves,2,A", "expected 4 cells"},
      {"TheHauntedHouse,1,Again,B", "a second row for TheHauntedHouse 1"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    const StoryLore book =
        StoryLore::Parse(std::string("Dungeon,Difficulty,Title,Lore\nTheHauntedHouse,1,First,Kept\n") + c.row + "\n",
                         &errors);
    ASSERT_EQ(errors.size(), 1u) << c.row;
    EXPECT_NE(errors[0].find("line 3: "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
    ASSERT_NE(book.Find(Dungeons::DungeonType::TheHauntedHouse, 1), nullptr);
    EXPECT_EQ(book.Find(Dungeons::DungeonType::TheHauntedHouse, 1)->title, "First");
  }
  std::vector<std::string> errors;
  // A quote that is never closed leaves no usable row, and the fault is reported once, not again
  // for the text it swallowed.
  EXPECT_TRUE(StoryLore::Parse("Dungeon,Difficulty,Title,Lore\nTheCaves,1,\"open quote,B\n", &errors).Entries().empty());
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
