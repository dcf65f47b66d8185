/*
 * Runs Files on real folders: reads, atomic and plain writes, deletes and writes queued in the
 * background. FailNextWrite arms one failure for the whole process, and it stays armed until a
 * write reaches that stage, so a test has to use it up or clear it. Atomic writes must leave
 * either the old or the new contents, with no temporary file beside them. A failed background
 * write is logged at once, but its listeners run only when MainThread::Pump is called.
 */
#include <gtest/gtest.h>

#include "CoreTestDir.h"
#include "engine/core/Files.h"

using eng::Files;

namespace {
// Counts direct entries only, without going into subfolders. The tests use it to notice a
// temporary file left behind.
std::size_t EntriesIn(const std::filesystem::path& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}
}  // namespace

TEST(Files, ReadsWhatWasWritten) {
    CoreTestDir dir;
    const std::string path = dir / "a.txt";
    EXPECT_FALSE(Files::Exists(path));
    // A missing file gives an empty optional, which differs from the empty string returned for an
    // empty file below.
    EXPECT_FALSE(Files::ReadAll(path));
    EXPECT_FALSE(Files::ReadFirstLine(path));

    Files::WriteAtomic(path, "first\r\nsecond\n");
    EXPECT_TRUE(Files::Exists(path));
    EXPECT_EQ(Files::ReadAll(path), "first\r\nsecond\n");
    // The carriage return is dropped along with the newline, although ReadAll keeps both.
    EXPECT_EQ(Files::ReadFirstLine(path), "first");

    Files::WritePlain(path, "one line, no end");
    EXPECT_EQ(Files::ReadFirstLine(path), "one line, no end");
    Files::WritePlain(path, "");
    EXPECT_EQ(Files::ReadFirstLine(path), "");
    EXPECT_FALSE(Files::Exists(dir.path)) << "a folder is not a file";

    EXPECT_TRUE(Files::Delete(path));
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_TRUE(Files::Delete(path)) << "deleting a missing file is not a failure";
}

TEST(Files, FailedAtomicWriteLeavesTheOldFileWhole) {
    using Stage = Files::FailStage;
    for (Stage stage : {Stage::Open, Stage::Write, Stage::Flush, Stage::Sync, Stage::Rename}) {
        CoreTestDir dir;
        const std::string path = dir / "save.dat";
        Files::WriteAtomic(path, "old contents");
        // Armed only after the old contents are written, as it would otherwise hit that write.
        Files::FailNextWrite(stage);
        EXPECT_THROW(Files::WriteAtomic(path, "new contents"), eng::FileError) << static_cast<int>(stage);
        EXPECT_EQ(Files::ReadAll(path), "old contents") << static_cast<int>(stage);
        // The one entry is save.dat itself.
        EXPECT_EQ(EntriesIn(dir.path), 1u) << "no temporary file left behind";
        // The failure is spent: the next write goes through.
        Files::WriteAtomic(path, "new contents");
        EXPECT_EQ(Files::ReadAll(path), "new contents");
    }
}

TEST(Files, RealFailuresThrow) {
    CoreTestDir dir;
    // Neither kind of write creates missing parent folders.
    EXPECT_THROW(Files::WriteAtomic(dir / "missing-folder/save.dat", "x"), eng::FileError);
    EXPECT_THROW(Files::WritePlain(dir / "missing-folder/save.dat", "x"), eng::FileError);
    // Renaming over a folder fails after the temporary was written: it is cleaned up.
    std::filesystem::create_directory(dir.path / "taken");
    EXPECT_THROW(Files::WriteAtomic(dir / "taken", "x"), eng::FileError);
    // Only the folder "taken" remains.
    EXPECT_EQ(EntriesIn(dir.path), 1u);
}

TEST(Files, PlainWriteFailureInjection) {
    CoreTestDir dir;
    const std::string path = dir / "plain.txt";
    Files::FailNextWrite(Files::FailStage::Write);
    EXPECT_THROW(Files::WritePlain(path, "x"), eng::FileError);
    // The plain write passes with "y" and leaves the failure armed. The atomic write then trips
    // over it, so "y" is still there at the end.
    Files::FailNextWrite(Files::FailStage::Rename);
    Files::WritePlain(path, "y");  // plain writes never rename: the seam stays armed
    EXPECT_THROW(Files::WriteAtomic(path, "z"), eng::FileError);
    EXPECT_EQ(Files::ReadAll(path), "y");
    // EXPECT failures do not stop the test, so this keeps a failure that was never reached from
    // hitting a later test.
    Files::ClearFailure();
}

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

TEST(Files, BackgroundWritesLandInOrderAndTheLatestWins) {
    CoreTestDir dir;
    const std::string save = dir / "save.dat";
    const std::string other = dir / "other.dat";
    // Together with "last" this queues 51 writes to one path. Run out of order, they could leave
    // an older save on disk.
    for (int i = 0; i < 50; ++i) Files::WriteAtomicInBackground(save, "save " + std::to_string(i));
    Files::WriteAtomicInBackground(other, "other");
    Files::WriteAtomicInBackground(save, "last");
    // A read while writes are queued waits for them: it never sees an older file.
    EXPECT_EQ(Files::ReadAll(save), "last");
    EXPECT_EQ(Files::ReadAll(other), "other");
    EXPECT_EQ(Files::PendingWrites(), 0u);
    EXPECT_EQ(EntriesIn(dir.path), 2u) << "no temporary file left behind";

    // A delete after a queued write is not undone by it.
    Files::WriteAtomicInBackground(other, "again");
    EXPECT_TRUE(Files::Delete(other));
    // Without this wait the check could pass before a late write had brought the file back.
    Files::WaitForWrites();
    EXPECT_FALSE(Files::Exists(other));
}

TEST(Files, FailedBackgroundWriteKeepsTheOldFileAndIsReportedOnTheFrameThread) {
    CoreTestDir dir;
    const std::string save = dir / "save.dat";
    Files::WriteAtomic(save, "old contents");
    // Work left over from an earlier test must not run in the Pump below.
    eng::MainThread::Clear();
    std::vector<std::string> failed;
    // The handler refers to failed, which is declared first and so outlives the subscription.
    auto subscription = eng::Subscription::To(Files::BackgroundWriteFailed(),
                                          [&](const std::string& path, const std::string&) { failed.push_back(path); });
    eng::LogCapture log;
    Files::FailNextWrite(Files::FailStage::Sync);
    Files::WriteAtomicInBackground(save, "new contents");
    Files::WaitForWrites();
    EXPECT_EQ(Files::ReadAll(save), "old contents");
    EXPECT_EQ(EntriesIn(dir.path), 1u);
    EXPECT_TRUE(log.Contains("saving failed", eng::LogLevel::Error));
    EXPECT_TRUE(failed.empty()) << "listeners hear of it on the frame thread only";
    // Runs the report queued by the failed write, which calls the listener with the path.
    eng::MainThread::Pump();
    EXPECT_EQ(failed, std::vector<std::string>{save});
    // The next save goes through.
    Files::WriteAtomicInBackground(save, "newer contents");
    EXPECT_EQ(Files::ReadAll(save), "newer contents");
}
