#include <gtest/gtest.h>

#include "CoreTestDir.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

TEST(Log, CapturesSeeLevelsAndNest) {
    eng::LogCapture outer;
    eng::Log::Info("Init Persistent");
    {
        eng::LogCapture inner;
        eng::Log::Warning("Could not load GameData");
        eng::Log::Error("Data verification attempts are exausted");
        EXPECT_FALSE(inner.Contains("Init Persistent"));
        EXPECT_TRUE(inner.Contains("GameData", eng::LogLevel::Warning));
        EXPECT_FALSE(inner.Contains("GameData", eng::LogLevel::Error));
        inner.Clear();
        EXPECT_TRUE(inner.Entries().empty());
    }
    const auto entries = outer.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].level, eng::LogLevel::Info);
    EXPECT_EQ(entries[0].text, "Init Persistent");
    EXPECT_EQ(entries[2].level, eng::LogLevel::Error);
    EXPECT_TRUE(outer.Contains("exausted", eng::LogLevel::Error));
}

TEST(Log, WritesTheLogFile) {
    CoreTestDir dir;
    const std::string path = dir / "grimhollow.log";
    eng::Log::SetFile(path);
    eng::Log::Info("<color=#fe5900>------ SAVING Player data ------</color>");
    eng::Log::Error("broken");
    eng::Log::SetFile("");
    eng::Log::Info("not in the file");
    EXPECT_EQ(eng::Files::ReadAll(path),
              "[info] <color=#fe5900>------ SAVING Player data ------</color>\n[error] broken\n");

    eng::LogCapture log;
    eng::Log::SetFile(dir / "no-such-folder/x.log");  // reported on stderr; logging goes on
    eng::Log::Info("still logging");
    EXPECT_TRUE(log.Contains("still logging"));
    EXPECT_EQ(eng::Log::File(), "");
}
