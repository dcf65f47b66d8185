#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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
    // system had refused it. Plain writes have no Sync or Rename stage.
    enum class FailStage { Open, Write, Flush, Sync, Rename };
    static void FailNextWrite(FailStage stage);
    // Test seam: the next read fails with this errno value (EACCES, EIO...).
    static void FailNextRead(int error);
    static void ClearFailure();
};

}  // namespace eng
