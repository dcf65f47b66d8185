/*
 * Checks where log lines go: to captures, to a file and to stderr when the file cannot take them.
 * Colour mark-up is removed for files and turned into escape codes for terminals. The chosen log
 * file is shared by the whole process, so the file test detaches it before it ends. The full-disk
 * test runs in a forked child because it changes the signal handling, stderr and size limit of its
 * process.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CoreTestDir.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

TEST(Log, CapturesSeeLevelsAndNest) {
    // The outer capture also receives what is logged while the inner one is alive, and clearing
    // the inner one takes nothing from it. That makes three entries in all.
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
    EXPECT_EQ(eng::Files::ReadAll(path), "[info] ------ SAVING Player data ------\n[error] broken\n")
        << "the file holds plain text";

    eng::LogCapture log;
    // Opening fails because the folder does not exist. Log then has no file, but captures still
    // get the lines.
    eng::Log::SetFile(dir / "no-such-folder/x.log");  // reported on stderr; logging goes on
    eng::Log::Info("still logging");
    EXPECT_TRUE(log.Contains("still logging"));
    EXPECT_EQ(eng::Log::File(), "");
}

TEST(Log, MarkUpIsStrippedForFilesAndColouredForTerminals) {
    // Only colour tags are removed, whether they hold a hex value or a name. Other angle brackets
    // stay.
    const std::pair<const char*, const char*> plain[] = {
        {"<color=#5758b4>playerCoins: 3</color>", "playerCoins: 3"},
        {"a <color=#0B610B>b</color> c <color=red>d</color>", "a b c d"},
        {"no mark-up < here >", "no mark-up < here >"},
        {"<color=#12345", "<color=#12345"},  // unclosed: kept as written
    };
    for (const auto& [text, expected] : plain) EXPECT_EQ(eng::Log::PlainText(text), expected) << text;
    // The hex pairs become decimal: fe is 254, 59 is 89 and 00 is 0.
    EXPECT_EQ(eng::Log::TerminalText("<color=#fe5900>SAVING</color>!"), "\x1b[38;2;254;89;0mSAVING\x1b[0m!");
    // A colour that cannot be read stays as text, yet its closing tag still becomes a reset.
    EXPECT_EQ(eng::Log::TerminalText("<color=#zzzzzz>x</color>"), "<color=#zzzzzz>x\x1b[0m");
}

// A full disk, for real: a child process whose file-size limit the log file reaches.
TEST(Log, AFullDiskSendsLinesToStderrAndTheFileResumesWithSpace) {
    CoreTestDir dir;
    const std::string path = dir / "grimhollow.log";
    const std::string errors = dir / "stderr.txt";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills the process. When it is ignored, the write past the limit
        // fails with an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        if (!std::freopen(errors.c_str(), "w", stderr)) ::_exit(3);
        // With normal stderr output off, the lines in stderr.txt come from the fallback alone.
        eng::Log::SetStderr(false);
        eng::Log::SetFile(path);
        eng::Log::Info("first line fits");
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // The first line takes 23 bytes, leaving 7 of 30, while the error line needs 43. The hard
        // limit is kept so that the soft one can be raised again.
        const rlimit full{30, limit.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &full);
        eng::Log::Error("this line does not fit in the file");
        ::setrlimit(RLIMIT_FSIZE, &limit);
        eng::Log::Info("space is back");
        // _exit does not flush stdio buffers, nor does it run the parent's exit handlers a second
        // time.
        std::fflush(stderr);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string file = eng::Files::ReadAll(path).value_or("");
    // Searching backwards from position 0 tests whether the file starts with this line.
    EXPECT_EQ(file.rfind("[info] first line fits\n", 0), 0u) << file;
    EXPECT_EQ(file.find("does not fit"), std::string::npos) << "no half line is left behind: " << file;
    EXPECT_NE(file.find("[info] space is back\n"), std::string::npos) << file;
    const std::string err = eng::Files::ReadAll(errors).value_or("");
    EXPECT_NE(err.find("cannot write the log file"), std::string::npos) << err;
    EXPECT_NE(err.find("[error] this line does not fit in the file"), std::string::npos) << err;
    EXPECT_EQ(err.find("space is back"), std::string::npos) << err;
}
