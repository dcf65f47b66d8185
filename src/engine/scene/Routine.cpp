/*
 * Moves coroutines from one wait to the next and carries control and errors between nested ones.
 * Awaiting a routine links the two promises as parent and child, so each step can find the
 * innermost frame, the one actually suspended on a wait. The wait awaiters store their condition
 * in that frame's promise, and a later step tests it there and resumes the frame. When an inner
 * routine ends, control passes straight to its parent; an escaped exception climbs the same way
 * until the outermost frame logs it.
 */
#include "engine/scene/Routine.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Time.h"

namespace eng {

namespace {
// A wait begun outside a tick (a routine started before the first frame, or by a test) counts
// from the next tick on, like one begun during a tick counts from the tick after.
int64_t WaitStamp() { return Time::InFrame() ? Time::FrameCount() : Time::FrameCount() - 1; }

Routine::Handle Innermost(Routine::Handle h) {
    while (h && h.promise().child) h = h.promise().child;
    return h;
}

void LogFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine failed and was stopped: ") + e.what());
    } catch (...) {
        Log::Error("A routine failed with an unknown error and was stopped");
    }
}
}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    // An inner routine hands control straight back to the routine that awaited it.
    Handle parent = h.promise().parent;
    // Unlinking first matters: a stale child would send the next step into a finished frame.
    if (parent) {
        parent.promise().child = {};
        return parent;
    }
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        Reset();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() { Reset(); }

void Routine::Reset() {
    if (handle_) {
        // Destroying the outer frame also destroys the Routine temporaries it is awaiting, so
        // nested frames go with it.
        handle_.destroy();
        handle_ = {};
    }
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle outer) noexcept {
    inner.promise().parent = outer;
    outer.promise().child = inner;
    outer.promise().wait = WaitKind::None;
    return inner;
}

void Routine::Awaiter::await_resume() {
    if (inner && inner.promise().error) {
        // Rethrown inside the outer routine, which may catch it; otherwise it becomes that
        // routine's own error.
        std::exception_ptr error = std::exchange(inner.promise().error, nullptr);
        std::rethrow_exception(error);
    }
}

bool Routine::Finish() {
    if (!handle_.done()) return true;
    if (handle_.promise().error) {
        LogFailure(handle_.promise().error);
        handle_.promise().error = nullptr;
    }
    return false;
}

bool Routine::Begin() {
    if (Done()) return false;
    Handle inner = Innermost(handle_);
    inner.resume();
    return Finish();
}

bool Routine::Resume(Handle inner) {
    auto& p = inner.promise();
    if (p.wait == WaitKind::Until) {
        bool ready = true;
        try {
            ready = !p.until || p.until();
        } catch (...) {
            // A condition that throws ends the whole routine: it can never be met.
            LogFailure(std::current_exception());
            // The frames are gone after this, so Finish, which reads the handle, must not run.
            Reset();
            return false;
        }
        if (!ready) return true;
    }
    // Cleared before resuming, since the coroutine may store its next wait in this same promise,
    // or end and have its frame freed.
    p.wait = WaitKind::None;
    p.until = nullptr;
    inner.resume();
    return Finish();
}

namespace detail {

void WaitSecondsAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = realtime ? Routine::WaitKind::RealSeconds : Routine::WaitKind::GameSeconds;
    p.remaining = seconds;
    // Wait(1.0f) stamped 5 loses nothing in frame 5; with 0.1 s frames it ends in frame 15.
    p.waitFrame = WaitStamp();
}

void NextFrameAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::NextFrame;
    p.waitFrame = WaitStamp();
}

void UntilAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::Until;
    p.until = std::move(predicate);
    p.waitFrame = WaitStamp();
}

}  // namespace detail

// Zero or negative seconds still suspend, and end at the first step past the stamped frame.
detail::WaitSecondsAwaiter Wait(float seconds) { return {seconds, false}; }
detail::WaitSecondsAwaiter WaitRealtime(float seconds) { return {seconds, true}; }
detail::NextFrameAwaiter NextFrame() { return {}; }
detail::UntilAwaiter Until(std::function<bool()> predicate) { return {std::move(predicate)}; }

}  // namespace eng
