#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    bool toStderr = true;
    std::filesystem::path filePath;
    std::ofstream file;
    std::vector<LogCapture*> captures;
};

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

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = S();
    std::lock_guard lock(s.mutex);
    const char* tag = level == LogLevel::Info ? "[info] " : level == LogLevel::Warning ? "[warning] " : "[error] ";
    if (s.toStderr) {
        std::string line;
        line.reserve(text.size() + 12);
        line += tag;
        line += text;
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (s.file.is_open()) {
        s.file << tag << text << '\n';
        s.file.flush();
    }
    for (LogCapture* capture : s.captures) capture->Add(level, text);
}

void Log::SetFile(const std::filesystem::path& path) {
    LogState& s = S();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.filePath.clear();
    if (path.empty()) return;
    s.file.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!s.file.is_open()) {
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

LogCapture::LogCapture() {
    LogState& s = S();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = S();
    std::lock_guard lock(s.mutex);
    std::erase(s.captures, this);
}

void LogCapture::Add(LogLevel level, std::string_view text) { entries_.push_back({level, std::string(text)}); }

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(S().mutex);
    return entries_;
}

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
