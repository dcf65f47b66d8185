#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

class Node;

// A timed routine: a C++20 coroutine that waits in game seconds, real seconds, frames or until
// a condition holds. It is started on a node (Node::StartRoutine), which drives it once per
// frame from World::Tick and destroys it when it ends, is stopped, or the node is destroyed.
//
//     eng::Routine Countdown(Bomb* self) {
//         while (self->seconds > 0) { co_await eng::Wait(1.0f); --self->seconds; }
//     }
//     node->StartRoutine("StartCountdown", Countdown(node));
//
// A routine may `co_await` another Routine: the inner one runs at once and the outer resumes
// when it ends. An exception escaping a routine is logged and ends it (and its callers); it
// never reaches the frame loop. A Routine that is never started does nothing and frees itself.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind : uint8_t { None, GameSeconds, RealSeconds, NextFrame, Until };

    struct promise_type {
        // What the innermost active frame is waiting for.
        WaitKind wait = WaitKind::None;
        double remaining = 0.0;
        int64_t waitFrame = -1;  // frame the wait began; a wait never ends in that frame
        std::function<bool()> until;
        // Nesting: the frame awaiting us, and the frame we await.
        Handle parent{};
        Handle child{};
        std::exception_ptr error{};

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    // Awaiting another routine from inside a routine.
    struct Awaiter {
        Handle inner;
        bool await_ready() const noexcept { return !inner || inner.done(); }
        std::coroutine_handle<> await_suspend(Handle outer) noexcept;
        void await_resume();
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }
    Awaiter operator co_await() const&& noexcept { return Awaiter{handle_}; }

    // Driving (used by Node; tests may drive a bare Routine too).
    // Runs the routine up to its first wait. Returns false once the routine has ended.
    bool Begin();
    // One frame: ends the innermost wait if it is over (game/real seconds of this frame) and
    // resumes. Returns false once the routine has ended.
    // Most steps find a timed wait still running: that is answered here without a call.
    bool Step(float gameDelta, float realDelta, int64_t frame) {
        if (Done()) return false;
        Handle inner = handle_;
        while (inner.promise().child) inner = inner.promise().child;
        auto& p = inner.promise();
        if (p.wait == WaitKind::None) return Resume(inner);
        if (p.waitFrame >= frame) return true;
        if (p.wait == WaitKind::GameSeconds) {
            p.remaining -= gameDelta;
            if (p.remaining > kWaitEpsilon) return true;
        } else if (p.wait == WaitKind::RealSeconds) {
            p.remaining -= realDelta;
            if (p.remaining > kWaitEpsilon) return true;
        }
        return Resume(inner);
    }
    // Frees the coroutine frames now. Must not be called while the routine is executing.
    void Reset();

private:
    // Wait values below this count as over: 0.1 s steps must end a 1 s wait on the tenth frame.
    static constexpr double kWaitEpsilon = 1e-6;
    explicit Routine(Handle h) : handle_(h) {}
    // Ends the innermost frame's wait (an Until wait only if its condition holds now) and
    // resumes it. Returns false once the routine has ended.
    bool Resume(Handle inner);
    bool Finish();
    Handle handle_{};
};

namespace detail {
struct WaitSecondsAwaiter {
    double seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct UntilAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Keeps a lambda alive for as long as the routine it makes. A capturing lambda called in
// place (`[this]() -> Routine { ... }()`) leaves its captures behind when the temporary dies,
// and the routine then reads freed memory; wrap it instead:
//     node->StartRoutine("Delay", eng::MakeRoutine([this]() -> eng::Routine { ... }));
template <class F>
Routine MakeRoutine(F body) {
    co_await body();
}

// Waits this many game seconds (scaled by Time::TimeScale; frozen at time scale 0).
// A wait always lasts at least until the next frame, so Wait(0) is NextFrame().
detail::WaitSecondsAwaiter Wait(float seconds);
// Waits this many real seconds, whatever the time scale.
detail::WaitSecondsAwaiter WaitRealtime(float seconds);
// Resumes in the next frame.
detail::NextFrameAwaiter NextFrame();
// Resumes in the first frame (from the next one on) in which predicate() is true;
// does not wait at all if it is true already.
detail::UntilAwaiter Until(std::function<bool()> predicate);

}  // namespace eng
