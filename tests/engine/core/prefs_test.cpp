/*
 * Tests the integer store behind Prefs by changing it and opening the same path again, which drops
 * the values in memory and reads the file. No test asks for a save, so each change has to reach
 * the disk by itself. Read and write errors are logged and leave the store usable.
 */
#include <gtest/gtest.h>

#include "CoreTestDir.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace {
// The store is process-wide; each test gets its own file and leaves it closed.
struct PrefsTest : ::testing::Test {
    CoreTestDir dir;
    // Built from dir, so it must stay declared after it.
    std::string path = dir / "prefs.txt";
    eng::Prefs& prefs = eng::Prefs::Instance();
    void SetUp() override { prefs.Open(path); }
    void TearDown() override { prefs.Close(); }
};
}  // namespace

TEST_F(PrefsTest, EveryChangeSurvivesAReopen) {
    // The fallback is returned but not stored, as the next line shows.
    EXPECT_EQ(prefs.GetInt("musicOn", 1), 1);
    EXPECT_FALSE(prefs.HasKey("musicOn"));
    prefs.SetInt("musicOn", 0);
    prefs.SetInt("_soundTurn", -7);
    // Cutting a plain key=value line at its first equals sign would lose this key.
    prefs.SetInt("odd=key", 2147483647);
    prefs.SetInt("gone", 1);
    prefs.DeleteKey("gone");

    prefs.Open(path);
    EXPECT_TRUE(prefs.HasKey("musicOn"));
    EXPECT_EQ(prefs.GetInt("musicOn", 1), 0);
    EXPECT_EQ(prefs.GetInt("_soundTurn"), -7);
    EXPECT_EQ(prefs.GetInt("odd=key"), 2147483647);
    EXPECT_FALSE(prefs.HasKey("gone"));

    prefs.DeleteAll();
    prefs.Open(path);
    EXPECT_FALSE(prefs.HasKey("musicOn"));
    EXPECT_TRUE(eng::Files::Exists(path));
}

TEST_F(PrefsTest, BadFileIsLoggedAndTheStoreStartsEmpty) {
    // The second text has a good musicOn line before the bad one, and that value must be dropped
    // too. In the third, only the missing final newline shows the cut.
    const char* bad[] = {
        "not a preferences file\n",
        "grimhollow-prefs 1\nmusicOn=1\nsoundsOn=loud\n",
        "grimhollow-prefs 1\nmusicOn=1",  // cut short
        "grimhollow-prefs 1\nno equals sign\n",
        "grimhollow-prefs 1\nbig=99999999999\n",
    };
    for (const char* text : bad) {
        eng::Files::WritePlain(path, text);
        // A new capture each round, so an earlier error cannot satisfy the check.
        eng::LogCapture log;
        prefs.Open(path);
        EXPECT_TRUE(log.Contains("Prefs", eng::LogLevel::Error)) << text;
        EXPECT_FALSE(prefs.HasKey("musicOn")) << text;
        prefs.SetInt("soundsOn", 1);  // and it is usable: the bad file is replaced
        prefs.Open(path);
        EXPECT_EQ(prefs.GetInt("soundsOn"), 1) << text;
    }
}

TEST_F(PrefsTest, FailedWriteIsLoggedNotThrown) {
    // Plain writes never reach the rename stage, so this also shows that Prefs saves atomically.
    eng::Files::FailNextWrite(eng::Files::FailStage::Rename);
    eng::LogCapture log;
    EXPECT_NO_THROW(prefs.SetInt("musicOn", 0));
    EXPECT_TRUE(log.Contains("Prefs", eng::LogLevel::Error));
    EXPECT_EQ(prefs.GetInt("musicOn", 1), 0) << "the value lives on in memory";
}
