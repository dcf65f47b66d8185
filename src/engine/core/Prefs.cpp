/*
 * Keeps integer settings in a map that mirrors a small text file: a header line, then one entry
 * per line. Open fills the map through Parse, and each change goes through Persist, which writes
 * the whole file anew from Format. ValidKey keeps out keys that Parse could not read back. There
 * is no lock here, so callers on several threads must take turns themselves.
 */
#include "engine/core/Prefs.h"

#include <charconv>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
// Parse wants exactly this line first; with another text here, files already written are refused.
constexpr std::string_view kHeader = "grimhollow-prefs 1";

// A line break in a key would split its entry in two, and an empty key is refused by Parse, so one
// such key would make the whole file unreadable.
bool ValidKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        if (c == '\n' || c == '\r' || c == '\0') return false;
    }
    return true;
}
}  // namespace

Prefs& Prefs::Instance() {
    static Prefs prefs;
    return prefs;
}

// One entry per line, "key=value"; the value follows the last "=", so a key may hold "=".
std::string Prefs::Format(const std::map<std::string, int, std::less<>>& entries) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : entries) {
        out += key;
        out += '=';
        out += std::to_string(value);
        out += '\n';
    }
    return out;
}

bool Prefs::Parse(std::string_view text, std::map<std::string, int, std::less<>>& entries, std::string* error) {
    auto fail = [&](std::size_t line, std::string why) {
        if (error) *error = "line " + std::to_string(line) + ": " + why;
        return false;
    };
    // Filled apart from entries, so a failure on a late line leaves the caller's map as it was.
    std::map<std::string, int, std::less<>> parsed;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    bool sawHeader = false;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // Format ends every line with a newline, so a missing one means lost bytes: an entry of
        // 123 cut to 12 would otherwise pass as a valid number.
        if (end == std::string_view::npos) return fail(lineNumber + 1, "the last line is cut short");
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!sawHeader) {
            if (line != kHeader) return fail(lineNumber, "not a preferences file");
            sawHeader = true;
            continue;
        }
        // With "a=b=5" the last sign is at 3, so the key is "a=b" and the value 5.
        const std::size_t eq = line.rfind('=');
        if (eq == std::string_view::npos || eq == 0) return fail(lineNumber, "no key=value");
        std::string_view number = line.substr(eq + 1);
        int value = 0;
        auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        // from_chars stops at the first character it cannot use: "12x" gives 12 with ptr before
        // the x, so the end is checked as well. ec catches numbers too large for an int.
        if (number.empty() || ec != std::errc() || ptr != number.data() + number.size()) {
            std::string why = "\"";
            why += number;
            why += "\" is not an integer";
            return fail(lineNumber, why);
        }
        // A key that comes twice keeps its last value.
        parsed[std::string(line.substr(0, eq))] = value;
    }
    if (!sawHeader) return fail(1, "empty file");
    entries = std::move(parsed);
    return true;
}

void Prefs::Open(const std::filesystem::path& path) {
    // Kept even when the file is missing or bad, so the next change writes it. A missing file is
    // not logged.
    path_ = path;
    entries_.clear();
    if (!Files::Exists(path)) return;
    auto text = Files::ReadAll(path);
    std::string why;
    if (!text) {
        Log::Error("Prefs: cannot read " + path.string() + "; starting with no preferences");
    } else if (!Parse(*text, entries_, &why)) {
        Log::Error("Prefs: " + path.string() + " " + why + "; starting with no preferences");
        entries_.clear();
    }
}

void Prefs::Close() {
    path_.clear();
    entries_.clear();
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? defaultValue : it->second;
}

void Prefs::SetInt(std::string_view key, int value) {
    if (!ValidKey(key)) {
        Log::Error("Prefs: refusing the key \"" + std::string(key) + "\"");
        return;
    }
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        // Setting the value an entry already has costs no file write.
        if (it->second == value) return;
        it->second = value;
    } else {
        entries_.emplace(std::string(key), value);
    }
    Persist();
}

bool Prefs::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void Prefs::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    Persist();
}

// Writes even if there was nothing to delete, leaving a file with the header alone.
void Prefs::DeleteAll() {
    entries_.clear();
    Persist();
}

void Prefs::Persist() {
    if (path_.empty()) return;
    try {
        Files::WriteAtomic(path_, Format(entries_));
    } catch (const FileError& e) {
        Log::Error(std::string("Prefs: ") + e.what());
    }
}

}  // namespace eng
