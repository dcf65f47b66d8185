#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace eng {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Files {
public:
    static bool Exists(const std::filesystem::path& path);  // a regular file
    // Removes the file; true when it is gone afterwards (also when it never existed).
    static bool Delete(const std::filesystem::path& path);
    // The text before the first line end ("\n" or "\r\n"); "" for an empty
    // file; nullopt when the file cannot be read.
    static std::optional<std::string> ReadFirstLine(const std::filesystem::path& path);
    static std::optional<std::string> ReadAll(const std::filesystem::path& path);

    // Writes a temporary file in the same folder, flushes and syncs it, then
    // renames it over the target, so the target holds either the old or the
    // new contents whole. Throws FileError (and removes the temporary) on failure.
    static void WriteAtomic(const std::filesystem::path& path, std::string_view contents);
    // WriteAtomic on the background writer: returns at once, so a frame never waits
    // for the disk. Writes run one after another in the order they were queued; a
    // write still waiting when a newer one for the same path comes is dropped (the
    // newer holds all it had), so the latest contents always win. A failure keeps
    // the old file whole, as WriteAtomic does, and is logged as an error
    // ("... saving failed ...") and raised through BackgroundWriteFailed on the
    // frame thread.
    static void WriteAtomicInBackground(const std::filesystem::path& path, std::string contents);
    // Blocks until every background write queued so far has finished (quitting,
    // and tests). Exists, Delete and the reads of a path wait by themselves while
    // a write to that path is queued, so they never see an older file.
    static void WaitForWrites();
    // Background writes queued or running.
    static std::size_t PendingWrites();
    // Path and reason of a failed background write, delivered on the frame thread.
    static Event<const std::string&, const std::string&>& BackgroundWriteFailed();

    // Replaces the file's contents in place. Throws FileError on failure.
    static void WritePlain(const std::filesystem::path& path, std::string_view contents);

    // When this process started (as the file clock counts), taken when the
    // engine library is loaded.
    static std::filesystem::file_time_type ProcessStartTime();
    // Removes the files in `folder` whose names begin with one of `prefixes`
    // and that were last written before `olderThan`: the temporaries a killed
    // run left behind. Returns how many went.
    static int RemoveStaleTemporaries(const std::filesystem::path& folder,
                                      std::initializer_list<std::string_view> prefixes,
                                      std::filesystem::file_time_type olderThan);

    // Test seam: the next write that reaches this stage fails there as if the
    // system had refused it. Plain writes have no Sync or Rename stage. A background
    // write queued while a failure is armed takes it with it.
    enum class FailStage { Open, Write, Flush, Sync, Rename };
    static void FailNextWrite(FailStage stage);
    // Test seam: the next read fails with this errno value (EACCES, EIO...).
    static void FailNextRead(int error);
    static void ClearFailure();
};

}  // namespace eng
