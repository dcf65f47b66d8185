// The credits: the game's lines and every asset source of the CREDITS file,
// in a view that scrolls.

#include "MenusWorld.h"

#include "engine/core/AssetStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

class Credits : public MenusWorld {};

TEST_F(Credits, ShowEverySourceAndLicenceOfTheShippedFile) {
  ClearSounds();
  auto* credits = Open<CreditsPopup>(PopupsTypes::CreditsPopup);
  ASSERT_NE(credits, nullptr);
  EXPECT_EQ(Plays("Button"), 1);
  const std::string shown = credits->Text()->PlainText();
  const auto file = eng::AssetStore::ReadText(CreditsPopup::kCreditsFile);
  ASSERT_TRUE(file.has_value());
  // Every word of the file reaches the player (only line breaks and spacing change).
  std::istringstream words(*file);
  for (std::string word; words >> word;) {
    if (word.find_first_not_of("=-") == std::string::npos) continue;  // underlines
    EXPECT_NE(shown.find(word), std::string::npos) << word;
  }
  for (const char* licence : {"CC BY 3.0", "SIL Open Font License 1.1", "MIT licence", "game-icons.net"}) {
    EXPECT_NE(shown.find(licence), std::string::npos) << licence;
  }
  Shot("credits_top");

  eng::ScrollView* view = credits->View();
  EXPECT_GT(view->MaxScroll(), 0.0f) << "too long for one screen";
  EXPECT_FALSE(credits->ScrollUpButton()->IsInteractable());
  TapNode(credits->ScrollDownButton());
  EXPECT_GT(view->ScrollPosition(), 0.0f);
  EXPECT_TRUE(credits->ScrollUpButton()->IsInteractable());
  Shot("credits_scrolled");
  for (int i = 0; i < 50 && credits->ScrollDownButton()->IsInteractable(); ++i) TapNode(credits->ScrollDownButton());
  EXPECT_TRUE(view->AtBottom());
  Shot("credits_end");
  TapNode(credits->ScrollUpButton());
  EXPECT_LT(view->ScrollPosition(), view->MaxScroll());
}

TEST_F(Credits, FileLayoutBecomesHeadingsAndJoinedEntries) {
  struct Case {
    const char* file;
    const char* shown;  // as the player reads it
  };
  const Case cases[] = {
      {"Pictures\n--------\nBuilt by a script\n", "Pictures\nBuilt by a script"},
      // A deeper line continues its entry; a line at the entry's depth starts a new one.
      {"  Authors: Lorc and\n           others\n  Licence: CC BY\n", "Authors: Lorc and others\nLicence: CC BY"},
      // A sentence broken in the file is one sentence on screen; a finished one stays apart.
      {"  Made with fonts\n  designed by Gama.\n  Next line.\n", "Made with fonts designed by Gama.\nNext line."},
      // Commands keep their own lines.
      {"  python3 a.py   # one\n  python3 b.py\n", "python3 a.py # one\npython3 b.py"},
      // Blank lines keep paragraphs apart; a typed backslash-n stays text.
      {"One.\n\nTwo \\n three.\n", "One.\n\nTwo \\ n three."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string shown = eng::Markup::PlainText(CreditsPopup::FormatCredits(c.file));
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(Credits, AMissingFileStillShowsTheGameCredits) {
  const auto assets = std::filesystem::temp_directory_path() / ("gh_menus_nocredits_" + std::to_string(::getpid()));
  std::filesystem::create_directories(assets);
  const std::string saved = eng::App::AssetsFolder();
  eng::App::SetAssetsFolder(assets);
  auto* credits = Open<CreditsPopup>(PopupsTypes::CreditsPopup);
  eng::App::SetAssetsFolder(saved);
  std::filesystem::remove_all(assets);
  ASSERT_NE(credits, nullptr);
  EXPECT_NE(credits->Text()->PlainText().find("Grimhollow"), std::string::npos);
  EXPECT_TRUE(log_.Contains("CREDITS file is missing", eng::LogLevel::Error));
}
