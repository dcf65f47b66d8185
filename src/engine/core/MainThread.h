#pragma once

#include <cstddef>
#include <functional>

namespace eng {

// Work handed to the frame thread. Post from any thread; the frame loop calls
// Pump once per frame, which runs what was posted before the pump began, in
// posting order (work posted meanwhile waits for the next pump).
class MainThread {
public:
    static void Post(std::function<void()> work);
    static void Pump();
    static std::size_t Pending();
    static void Clear();
};

}  // namespace eng
