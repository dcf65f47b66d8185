/*
 * Tells the time from the system clock or, while an atomic flag is set, from an atomic counter
 * that callers set and advance.
 */
#include "engine/core/Clock.h"

#include <atomic>
#include <chrono>

namespace eng {
namespace {
std::atomic<bool> manual{false};
std::atomic<std::int64_t> manualMs{0};
}  // namespace

std::int64_t Clock::NowMilliseconds() {
    if (manual.load()) return manualMs.load();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int Clock::Millisecond() {
    const std::int64_t ms = NowMilliseconds() % 1000;
    // A time before 1970 leaves a negative remainder: -1 ms becomes 999.
    return static_cast<int>(ms < 0 ? ms + 1000 : ms);
}

void Clock::SetManual(std::int64_t milliseconds) {
    // Stored before the flag, so a reader that sees manual mode switched on finds this value.
    manualMs.store(milliseconds);
    manual.store(true);
}

void Clock::Advance(std::int64_t milliseconds) { manualMs.fetch_add(milliseconds); }

void Clock::UseSystem() { manual.store(false); }

bool Clock::IsManual() { return manual.load(); }

}  // namespace eng
