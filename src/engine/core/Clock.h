#pragma once

#include <cstdint>

namespace eng {

// The wall clock, with a manual override for tests.
class Clock {
public:
    // Milliseconds since the Unix epoch (or the manual value).
    static std::int64_t NowMilliseconds();
    // 0..999: the millisecond within the current second.
    static int Millisecond();

    static void SetManual(std::int64_t milliseconds);
    static void Advance(std::int64_t milliseconds);  // manual clock only
    static void UseSystem();
    static bool IsManual();
};

}  // namespace eng
