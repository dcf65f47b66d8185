#pragma once

#include <filesystem>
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

    // Test seam: the next write that reaches this stage fails there as if the
    // system had refused it. Plain writes have no Sync or Rename stage.
    enum class FailStage { Open, Write, Flush, Sync, Rename };
    static void FailNextWrite(FailStage stage);
    static void ClearFailure();
};

}  // namespace eng
