#include "engine/core/Files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sstream>
#include <unistd.h>

#include "engine/core/JobWorker.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace eng {
namespace {

constexpr int kNoFailure = -1;
const std::filesystem::file_time_type kProcessStart = std::filesystem::file_time_type::clock::now();
std::atomic<int> armedStage{kNoFailure};
std::atomic<int> armedReadError{0};

// True when the test seam wants this read to fail (errno then holds its error).
bool ReadInjected() {
    const int error = armedReadError.exchange(0);
    if (error == 0) return false;
    errno = error;
    return true;
}

// A failure the test seam armed before a background write was queued belongs to
// that write: the writer thread carries it here while it writes.
thread_local int carriedStage = kNoFailure;

// True when the test seam wants this stage to fail now (and disarms it).
bool Injected(Files::FailStage stage) {
    if (carriedStage == static_cast<int>(stage)) {
        carriedStage = kNoFailure;
        return true;
    }
    int expected = static_cast<int>(stage);
    return armedStage.compare_exchange_strong(expected, kNoFailure);
}

const char* StageName(Files::FailStage stage) {
    switch (stage) {
        case Files::FailStage::Open: return "open";
        case Files::FailStage::Write: return "write";
        case Files::FailStage::Flush: return "flush";
        case Files::FailStage::Sync: return "sync";
        case Files::FailStage::Rename: return "rename";
    }
    return "write";
}

[[noreturn]] void Fail(const std::filesystem::path& path, Files::FailStage stage, int error) {
    std::string why = error == 0 ? "failure injected" : std::strerror(error);
    throw FileError("cannot write " + path.string() + " (" + StageName(stage) + "): " + why);
}

// Called before a stage runs, so an injected failure leaves the stage undone.
void Before(const std::filesystem::path& path, Files::FailStage stage) {
    if (Injected(stage)) Fail(path, stage, 0);
}

void Check(bool ok, const std::filesystem::path& path, Files::FailStage stage) {
    if (!ok) Fail(path, stage, errno == 0 ? EIO : errno);
}

bool WriteAllBytes(std::FILE* f, std::string_view contents) {
    return contents.empty() || std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
}

// The background writer: a worker of its own (picture loads never hold a save
// back), and for each path the contents still waiting to be written.
struct Writer {
    std::mutex mutex;
    struct Waiting {
        std::string contents;       // the newest, not yet started
        int failure = kNoFailure;   // a test failure armed when it was queued
    };
    std::map<std::string, std::shared_ptr<Waiting>> waiting;  // by path
    std::atomic<std::size_t> pending{0};
    JobWorker worker;  // last member: joined (finishing its jobs) before the rest goes
};

// Set in a child process made by fork(): it has the writer's records but not
// its thread, so its first save would wait forever on a worker that is not
// there. The child takes a writer of its own instead (the old one is left as it
// is: its mutex may have been held by the thread that did not come along).
std::atomic<bool> forkedSinceWriter{false};
std::atomic<Writer*> currentWriter{nullptr};

Writer& TheWriter() {
    // Never destroyed: a save queued by a static destructor still has a writer,
    // and the process does not end before WaitForWrites in an orderly quit.
    static Writer* first = [] {
        ::pthread_atfork(nullptr, nullptr, [] { forkedSinceWriter.store(true); });
        auto* writer = new Writer;
        currentWriter.store(writer);
        return writer;
    }();
    (void)first;
    if (forkedSinceWriter.exchange(false)) currentWriter.store(new Writer);
    return *currentWriter.load();
}

void WaitIfWriting() {
    if (TheWriter().pending.load() > 0) Files::WaitForWrites();
}

}  // namespace

void Files::WriteAtomicInBackground(const std::filesystem::path& path, std::string contents) {
    Writer& w = TheWriter();
    const std::string key = path.string();
    const int failure = armedStage.exchange(kNoFailure);
    {
        std::lock_guard lock(w.mutex);
        if (auto it = w.waiting.find(key); it != w.waiting.end()) {
            it->second->contents = std::move(contents);  // the queued write takes the newest contents
            if (failure != kNoFailure) it->second->failure = failure;
            return;
        }
        w.waiting[key] = std::make_shared<Writer::Waiting>(Writer::Waiting{std::move(contents), failure});
        ++w.pending;
    }
    w.worker.Add([key] {
        Writer& writer = TheWriter();
        std::shared_ptr<Writer::Waiting> bytes;
        {
            std::lock_guard lock(writer.mutex);
            auto it = writer.waiting.find(key);
            if (it != writer.waiting.end()) {
                bytes = it->second;
                writer.waiting.erase(it);  // a save from now on queues a write of its own
            }
        }
        if (bytes) {
            carriedStage = bytes->failure;
            try {
                WriteAtomic(key, bytes->contents);
                carriedStage = kNoFailure;
            } catch (const std::exception& e) {
                carriedStage = kNoFailure;
                const std::string reason = e.what();
                Log::Error("Background saving failed, the file keeps its last saved contents: " + reason);
                MainThread::Post([key, reason] { BackgroundWriteFailed().Invoke(key, reason); });
            }
        }
        --writer.pending;
    });
}

void Files::WaitForWrites() {
    TheWriter().worker.WaitIdle();
}

std::size_t Files::PendingWrites() {
    return TheWriter().pending.load();
}

Event<const std::string&, const std::string&>& Files::BackgroundWriteFailed() {
    static Event<const std::string&, const std::string&> event;
    return event;
}

bool Files::Exists(const std::filesystem::path& path) {
    WaitIfWriting();
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool Files::Delete(const std::filesystem::path& path) {
    WaitIfWriting();  // a queued write would bring the file back
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return !std::filesystem::exists(path, ec);
}

std::optional<std::string> Files::ReadAll(const std::filesystem::path& path) {
    if (!Exists(path)) return std::nullopt;
    if (ReadInjected()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

std::optional<std::string> Files::ReadFirstLine(const std::filesystem::path& path) {
    if (!Exists(path)) return std::nullopt;
    if (ReadInjected()) return std::nullopt;
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string line;
    std::getline(in, line);
    if (in.bad()) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void Files::WriteAtomic(const std::filesystem::path& path, std::string_view contents) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string name = ".";
    name += path.filename().string();
    name += ".XXXXXX";
    std::string temp = (folder / name).string();

    Before(path, FailStage::Open);
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) Fail(path, FailStage::Open, errno);
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        Fail(path, FailStage::Open, error);
    }

    // Any failure below removes the temporary; the target is untouched until the rename.
    bool closed = false;
    try {
        Before(path, FailStage::Write);
        Check(WriteAllBytes(f, contents), path, FailStage::Write);
        Before(path, FailStage::Flush);
        Check(std::fflush(f) == 0, path, FailStage::Flush);
        Before(path, FailStage::Sync);
        Check(::fsync(::fileno(f)) == 0, path, FailStage::Sync);
        closed = true;
        Check(std::fclose(f) == 0, path, FailStage::Flush);
        Before(path, FailStage::Rename);
        Check(::rename(temp.c_str(), path.c_str()) == 0, path, FailStage::Rename);
    } catch (...) {
        if (!closed) std::fclose(f);
        ::unlink(temp.c_str());
        throw;
    }

    // Make the rename itself durable; a folder that cannot be synced is no reason to fail.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void Files::WritePlain(const std::filesystem::path& path, std::string_view contents) {
    Before(path, FailStage::Open);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) Fail(path, FailStage::Open, errno);
    bool closed = false;
    try {
        Before(path, FailStage::Write);
        Check(WriteAllBytes(f, contents), path, FailStage::Write);
        Before(path, FailStage::Flush);
        closed = true;
        Check(std::fclose(f) == 0, path, FailStage::Flush);
    } catch (...) {
        if (!closed) std::fclose(f);
        throw;
    }
}

std::filesystem::file_time_type Files::ProcessStartTime() { return kProcessStart; }

int Files::RemoveStaleTemporaries(const std::filesystem::path& folder, std::initializer_list<std::string_view> prefixes,
                                  std::filesystem::file_time_type olderThan) {
    std::error_code ec;
    int removed = 0;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        bool matches = false;
        for (std::string_view prefix : prefixes) matches = matches || (name.size() > prefix.size() && name.starts_with(prefix));
        if (!matches || !it->is_regular_file(ec)) continue;
        std::error_code timeError;
        const auto written = std::filesystem::last_write_time(it->path(), timeError);
        if (timeError || written >= olderThan) continue;
        if (std::filesystem::remove(it->path(), timeError)) ++removed;
    }
    return removed;
}

void Files::FailNextWrite(FailStage stage) { armedStage.store(static_cast<int>(stage)); }

void Files::FailNextRead(int error) { armedReadError.store(error); }

void Files::ClearFailure() {
    armedStage.store(kNoFailure);
    armedReadError.store(0);
}

}  // namespace eng
