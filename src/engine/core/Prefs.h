#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace eng {

// The key-value preference store: integer entries, every change written at
// once (atomically) to the file given to Open. Before Open it keeps its
// entries in memory only. A file that cannot be read is logged and the store
// starts empty; a write that fails is logged and the entry stays in memory.
class Prefs {
public:
    static Prefs& Instance();

    void Open(const std::filesystem::path& path);
    void Close();  // back to memory only, entries dropped
    std::string Path() const { return path_.string(); }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // The file text for these entries, and its inverse (false and a reason on a bad text).
    static std::string Format(const std::map<std::string, int, std::less<>>& entries);
    static bool Parse(std::string_view text, std::map<std::string, int, std::less<>>& entries,
                      std::string* error);

private:
    void Persist();
    std::filesystem::path path_;
    std::map<std::string, int, std::less<>> entries_;
};

}  // namespace eng
