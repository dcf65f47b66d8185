/*
 * Exercises the engine's core services: the app's settings, the main-thread queue, asset reading,
 * random numbers and the clock. They are reached through static calls, so a folder, opener or
 * manual time set by one test would reach the next; the tests put these back at their end.
 * Background reads and the queue meet in one path: AssetStore loads off the frame thread, and its
 * callbacks run when MainThread is pumped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestDir.h"
#include "engine/core/App.h"
#include "engine/core/AssetStore.h"
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"

// The opener records each address it is given, so the final list shows both that the good one
// arrived and that none of the refused ones did.
TEST(App, OpensOnlyWebAddressesThroughTheOpener) {
    std::vector<std::string> opened;
    eng::App::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(eng::App::OpenUrl("https://play.google.com/store/apps/details?id=x"));
    const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "https://a.b/ x",
                             "https://a.b/\n--new-window", "-h", ""};
    eng::LogCapture log;
    for (const char* url : refused) EXPECT_FALSE(eng::App::OpenUrl(url)) << url;
    EXPECT_TRUE(log.Contains("refusing", eng::LogLevel::Error));
    // The opener holds a reference to the local list, so it must be gone before the test returns.
    eng::App::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=x"}));
}

TEST(App, DataFolderIsCreated) {
    CoreTestDir dir;
    const std::string before = eng::App::DataFolder();
    ASSERT_TRUE(eng::App::SetDataFolder(dir.path / "a" / "b"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path / "a" / "b"));
    EXPECT_EQ(eng::App::DataFolder(), (dir.path / "a" / "b").string());
    // A plain file stands where a parent folder would be needed, so creating "file/sub" has to
    // fail.
    eng::Files::WritePlain(dir / "file", "x");
    eng::LogCapture log;
    EXPECT_FALSE(eng::App::SetDataFolder(dir.path / "file" / "sub"));
    EXPECT_EQ(eng::App::DataFolder(), (dir.path / "a" / "b").string()) << "unchanged on failure";
    // The folder set above is deleted when dir goes out of scope.
    eng::App::SetDataFolder(before);
    EXPECT_FALSE(eng::App::Version().empty());
}

TEST(MainThread, RunsPostedWorkInOrderOncePerPump) {
    std::vector<int> ran;
    eng::MainThread::Post([&] {
        ran.push_back(1);
        eng::MainThread::Post([&] { ran.push_back(3); });  // waits for the next pump
    });
    eng::MainThread::Post([&] { ran.push_back(2); });
    // Jobs 1 and 2 are waiting when this pump starts. Job 1 posts job 3 while it runs, and that
    // one is left over, so work that posts itself again cannot keep a pump going for ever.
    eng::MainThread::Pump();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    eng::MainThread::Pump();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(eng::MainThread::Pending(), 0u);
}

TEST(AssetStore, ReadsTextAtOnceAndInTheBackground) {
    CoreTestDir dir;
    const std::string saved = eng::App::AssetsFolder();
    eng::App::SetAssetsFolder(dir.path / "assets");
    std::filesystem::create_directories(dir.path / "assets" / "data");
    eng::Files::WritePlain(dir / "assets/data/Tips.csv", "Identifier\nTip1\n");
    // This file really exists, so the failed reads below come from the path being refused and not
    // from a missing file.
    eng::Files::WritePlain(dir / "secret.txt", "outside");

    EXPECT_TRUE(eng::AssetStore::Exists("data/Tips.csv"));
    EXPECT_EQ(eng::AssetStore::ReadText("data/Tips.csv"), "Identifier\nTip1\n");
    {
        eng::LogCapture log;
        EXPECT_FALSE(eng::AssetStore::ReadText("data/Missing.csv"));
        EXPECT_TRUE(log.Contains("data/Missing.csv", eng::LogLevel::Error));
        // Nothing outside the assets folder is reachable.
        EXPECT_FALSE(eng::AssetStore::ReadText("../secret.txt"));
        // Goes through a folder that exists: from assets/data, two steps up lead to the file
        // beside assets.
        EXPECT_FALSE(eng::AssetStore::ReadText("data/../../secret.txt"));
        EXPECT_FALSE(eng::AssetStore::ReadText(dir / "secret.txt"));
        EXPECT_FALSE(eng::AssetStore::Exists("../secret.txt"));
    }

    std::vector<std::optional<std::string>> results;
    eng::AssetStore::LoadTextAsync("data/Tips.csv", [&](std::optional<std::string> t) { results.push_back(t); });
    eng::AssetStore::LoadTextAsync("data/Missing.csv", [&](std::optional<std::string> t) { results.push_back(t); });
    eng::AssetStore::WaitIdle();
    EXPECT_TRUE(results.empty()) << "results arrive only on the frame thread";
    // Set up before the pump because the missing file's error is expected while the results are
    // being delivered.
    eng::LogCapture log;
    eng::MainThread::Pump();
    // Results come in the order they were asked for, and a failed read still calls back, with an
    // empty optional.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], "Identifier\nTip1\n");
    EXPECT_FALSE(results[1]);
    EXPECT_TRUE(log.Contains("data/Missing.csv", eng::LogLevel::Error));
    eng::App::SetAssetsFolder(saved);
}

TEST(Random, SeededRangesAreInclusiveAndRepeatable) {
    auto& random = eng::Random::Shared();
    random.Seed(42);
    std::vector<int> first;
    bool sawMin = false, sawMax = false;
    // Both overloads are drawn in turn from the one seeded sequence. With 2000 draws over ten
    // values, missing either end is practically impossible.
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Range(0, 9);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 9);
        sawMin |= v == 0;
        sawMax |= v == 9;
        if (i < 20) first.push_back(v);
        const float f = random.Range(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_TRUE(sawMin && sawMax) << "both ends of an inclusive range are drawn";
    random.Seed(42);
    for (int expected : first) {
        EXPECT_EQ(random.Range(0, 9), expected);
        // The result is not needed, but the draw is: the first run took a float after each int,
        // and without it the ints would be compared with other places in the sequence.
        random.Range(-1.5f, 2.5f);
    }
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 4), 5) << "an empty range gives its minimum";
}

TEST(Random, LookDrawsNeverShiftTheGamesAndReplayWithTheSeed) {
    auto& game = eng::Random::Shared();
    auto& look = eng::Random::Cosmetic();
    // Reseeds, then takes ten game draws with lookDraws cosmetic ones before each. Runs with 0 and
    // with 5 (50 in all) can match only if the two generators keep separate state.
    const auto run = [&](int lookDraws) {
        game.Seed(7);
        std::vector<int> seen;
        for (int i = 0; i < 10; ++i) {
            for (int k = 0; k < lookDraws; ++k) look.Range(0, 99);
            seen.push_back(game.Range(0, 999));
        }
        return seen;
    };
    EXPECT_EQ(run(0), run(5)) << "a flickering light does not move the floor's draws";
    game.Seed(7);
    // The range is over a million values wide, so two equal draws are very unlikely to be chance.
    const int a = look.Range(0, 1 << 20);
    game.Seed(7);
    EXPECT_EQ(look.Range(0, 1 << 20), a) << "seeding the game seeds the look too";
}

TEST(Clock, ManualClockDrivesMilliseconds) {
    eng::Clock::SetManual(1'700'000'123'456);
    EXPECT_EQ(eng::Clock::NowMilliseconds(), 1'700'000'123'456);
    EXPECT_EQ(eng::Clock::Millisecond(), 456);
    // 456 + 600 = 1056, so the millisecond part wraps to 56 as the second changes.
    eng::Clock::Advance(600);
    EXPECT_EQ(eng::Clock::Millisecond(), 56);
    eng::Clock::UseSystem();
    EXPECT_GT(eng::Clock::NowMilliseconds(), 1'600'000'000'000);
}
