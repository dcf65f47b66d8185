/*
 * Sends each log line to stderr, an appended file and the live captures, with one mutex guarding
 * all the shared state behind S(). Write is the centre: it makes the plain or the coloured form of
 * a line as the readers need it, and hands captures the text untouched. The file is written
 * through a raw descriptor rather than stdio, so a failed write is known at once and can be cut
 * back, retried and reported. A LogCapture enters itself in the shared state when built and leaves
 * it when destroyed, and its entries are guarded by the same mutex.
 */
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    bool toStderr = true;
    std::filesystem::path filePath;
    int fd = -1;
    bool fileFailing = false;  // the last file write failed; lines go to stderr
    int stderrIsTerminal = -1;  // -1: not asked yet
    // Not owned: each capture takes its own pointer out in its destructor.
    std::vector<LogCapture*> captures;
};

// Loops because write may take only part of the bytes or be interrupted by a signal. A return of
// zero counts as failure, so the loop cannot spin without progress. After a negative return, errno
// still tells the reason.
bool WriteFully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A line that is part-written when the disk fills is cut back, so the file
// holds whole lines only and the retry does not double the front half.
bool AppendLine(int fd, std::string_view line) {
    // The end of the file before this line, to cut back to. It is -1 where the descriptor cannot
    // seek, such as a pipe, and then nothing is cut.
    const off_t before = ::lseek(fd, 0, SEEK_END);
    if (WriteFully(fd, line)) return true;
    if (before >= 0) {
        // ftruncate may change errno, and Write reports the reason of the failed write, not of the
        // cut.
        const int saved = errno;
        if (::ftruncate(fd, before) != 0) { /* the next line still tries */ }
        errno = saved;
    }
    return false;
}

// Never destroyed: threads and static destructors may still log at exit.
LogState& S() {
    static LogState* state = new LogState();
    return *state;
}

}  // namespace

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    return "Info";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

// Walks the text once, skipping tags and copying the rest byte by byte. An opening tag counts
// whatever its value is, up to the next closing bracket; one that is never closed stays in the
// text as written.
std::string Log::PlainText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 7, "<color=") == 0) {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                i = close + 1;
                continue;
            }
        }
        if (text.compare(i, 8, "</color>") == 0) {
            i += 8;
            continue;
        }
        out += text[i++];
    }
    return out;
}

// Stricter than PlainText: only a colour of exactly six hex digits is turned into an escape code,
// and other opening tags, such as named colours, are shown as written.
std::string Log::TerminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t i = 0;
    while (i < text.size()) {
        // The tag is 15 characters long: 8 up to the hash sign, six digits at i + 8 to i + 13 and
        // the bracket at i + 14. The length is tested before that last index is read.
        if (text.compare(i, 8, "<color=#") == 0 && i + 15 <= text.size() && text[i + 14] == '>') {
            unsigned rgb = 0;
            bool hex = true;
            for (std::size_t k = i + 8; k < i + 14; ++k) {
                const char c = text[k];
                const int digit = c >= '0' && c <= '9' ? c - '0'
                                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : -1;
                if (digit < 0) hex = false;
                rgb = rgb * 16 + static_cast<unsigned>(digit < 0 ? 0 : digit);
            }
            if (hex) {
                // Each colour takes one byte of rgb: ff8000 gives 255, 128 and 0, so the code
                // reads 38;2;255;128;0.
                out += "\x1b[38;2;" + std::to_string((rgb >> 16) & 0xff) + ";" + std::to_string((rgb >> 8) & 0xff) +
                       ";" + std::to_string(rgb & 0xff) + "m";
                i += 15;
                continue;
            }
        }
        if (text.compare(i, 8, "</color>") == 0) {
            out += "\x1b[0m";
            i += 8;
            continue;
        }
        out += text[i++];
    }
    return out;
}

// Holds the mutex from start to end, so lines from several threads do not mix and no capture can
// go away during the loop below. Nothing called from here may log: the mutex is not recursive, and
// a nested Write would lock it twice.
void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = S();
    std::lock_guard lock(s.mutex);
    const char* tag = level == LogLevel::Info ? "[info] " : level == LogLevel::Warning ? "[warning] " : "[error] ";
    if (s.stderrIsTerminal < 0) s.stderrIsTerminal = ::isatty(::fileno(stderr)) ? 1 : 0;
    // Made only when some reader takes it: a run with neither stderr nor a file
    // (tools playing the game at speed) pays for nothing but the captures.
    std::string plain;
    if (s.fd >= 0 || (s.toStderr && s.stderrIsTerminal != 1)) plain = tag + PlainText(text) + "\n";
    bool onStderr = false;
    if (s.toStderr) {
        const std::string line = s.stderrIsTerminal == 1 ? tag + TerminalText(text) + "\n" : plain;
        std::fwrite(line.data(), 1, line.size(), stderr);
        onStderr = true;
    }
    if (s.fd >= 0) {
        // One retry for a passing failure; then the line goes to stderr, and
        // the next line tries the file again, so the log resumes with space.
        const bool written = AppendLine(s.fd, plain) || AppendLine(s.fd, plain);
        if (!written) {
            // Read before the fprintf below, which may change errno.
            const int error = errno;
            // Reported once per run of failures; fileFailing stays set until a write succeeds.
            if (!s.fileFailing) {
                std::fprintf(stderr, "[error] cannot write the log file %s (%s); lines go to stderr until it works again\n",
                             s.filePath.string().c_str(), std::strerror(error));
            }
            s.fileFailing = true;
            // Skipped when stderr has had the line already, so it is not shown twice.
            if (!onStderr) std::fwrite(plain.data(), 1, plain.size(), stderr);
        } else if (s.fileFailing) {
            s.fileFailing = false;
            const std::string resumed = "[warning] the log file could be written again; lines may be missing before this one\n";
            AppendLine(s.fd, resumed);
        }
    }
    for (LogCapture* capture : s.captures) capture->Add(level, text);
}

bool Log::Heard() {
    LogState& s = S();
    std::lock_guard lock(s.mutex);
    return s.toStderr || s.fd >= 0 || !s.captures.empty();
}

// The old file is closed and its state cleared first, so after a failed open the log has no file
// and File() gives an empty string.
void Log::SetFile(const std::filesystem::path& path) {
    LogState& s = S();
    std::lock_guard lock(s.mutex);
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    s.fileFailing = false;
    s.filePath.clear();
    if (path.empty()) return;
    // O_APPEND puts each write at the file's current end, even when another process appends too,
    // and O_CLOEXEC keeps the descriptor out of programs started through exec.
    s.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (s.fd < 0) {
        std::fprintf(stderr, "[error] cannot open the log file %s\n", path.string().c_str());
        return;
    }
    s.filePath = path;
}

std::string Log::File() {
    LogState& s = S();
    std::lock_guard lock(s.mutex);
    return s.filePath.string();
}

void Log::SetStderr(bool enabled) {
    LogState& s = S();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

bool Log::StderrEnabled() {
    LogState& s = S();
    std::lock_guard lock(s.mutex);
    return s.toStderr;
}

// The shared state holds this object's address, which is why a capture cannot be copied.
LogCapture::LogCapture() {
    LogState& s = S();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = S();
    std::lock_guard lock(s.mutex);
    // Removed by value, so captures may end in any order, not just the reverse of their start.
    std::erase(s.captures, this);
}

// Reached from Write with the mutex already held; locking it here would deadlock.
void LogCapture::Add(LogLevel level, std::string_view text) { entries_.push_back({level, std::string(text)}); }

// Returns a copy made under the lock, so the caller can walk it while other threads go on logging.
std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(S().mutex);
    return entries_;
}

// An empty needle is found in any entry, so it tells whether anything was logged at all.
bool LogCapture::Contains(std::string_view needle) const {
    std::lock_guard lock(S().mutex);
    for (const LogEntry& e : entries_) {
        if (e.text.find(needle) != std::string::npos) return true;
    }
    return false;
}

bool LogCapture::Contains(std::string_view needle, LogLevel level) const {
    std::lock_guard lock(S().mutex);
    for (const LogEntry& e : entries_) {
        if (e.level == level && e.text.find(needle) != std::string::npos) return true;
    }
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(S().mutex);
    entries_.clear();
}

}  // namespace eng
