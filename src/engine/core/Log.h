#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The developer log. Lines go to stderr (unless switched off), to the log file
// once one is set, and to every live LogCapture. Safe to call from any thread.
// The file holds plain text; a terminal shows the colour mark-up as colours;
// captures keep the text as written. A line the file cannot take (full disk)
// is retried once and then written to stderr; the file resumes when it can.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);
    // Whether a line written now reaches anybody (stderr, the file or a capture):
    // a caller may skip composing lines nobody will read.
    static bool Heard();

    // Appends to this file from now on; an empty path closes the file. A file
    // that cannot be opened is reported on stderr and the log goes on without it.
    static void SetFile(const std::filesystem::path& path);
    static std::string File();
    static void SetStderr(bool enabled);
    static bool StderrEnabled();

    static std::string_view LevelName(LogLevel level);

    // The text without the game's colour mark-up ("<color=#rrggbb>...</color>"),
    // as the log file holds it.
    static std::string PlainText(std::string_view text);
    // The mark-up turned into terminal colours, for a stderr that is a terminal.
    static std::string TerminalText(std::string_view text);
};

// Collects every log line written while it lives (tests read the log through it).
// Captures may nest; each one sees every line written during its own lifetime.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    bool Contains(std::string_view needle) const;
    bool Contains(std::string_view needle, LogLevel level) const;
    void Clear();

private:
    friend class Log;
    void Add(LogLevel level, std::string_view text);
    std::vector<LogEntry> entries_;
};

}  // namespace eng
