#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

namespace detail {
// Handles are unique across all events so a stale handle can never remove
// somebody else's handler.
inline std::uint64_t NextEventHandle() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

// A multicast delegate. Handlers run in subscription order. A handler may
// subscribe or unsubscribe (itself or others) while the event is dispatching:
// handlers added during a dispatch first run on the next one, handlers removed
// during a dispatch are not called any more, even later in the same dispatch.
// A copy of an event starts with no handlers: handlers belong to the object
// that subscribed them, not to a value.
template <class... Args>
class Event {
public:
    using Handle = std::uint64_t;  // 0 is never a valid handle
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) {
        Clear();
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            Clear();  // the replaced handlers must not run from a dispatch in progress
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ~Event() { Clear(); }

    Handle Subscribe(Handler handler) {
        if (!handler) return 0;
        auto slot = std::make_unique<Slot>();
        slot->handle = detail::NextEventHandle();
        slot->handler = std::move(handler);
        const Handle handle = slot->handle;
        State().slots.push_back(std::move(slot));
        return handle;
    }

    void Unsubscribe(Handle handle) {
        if (handle == 0 || !state_) return;
        state_->Remove(handle);
    }

    void Invoke(Args... args) {
        if (!state_ || state_->slots.empty()) return;
        // The list may change (or the event may be destroyed) under a handler: the state stays
        // alive through `keep`, and while a dispatch runs a removed slot only goes dead, so
        // every handler lives until its call returns. Slots added now lie past `count`.
        const std::shared_ptr<Slots> keep = state_;
        Slots& slots = *keep;
        const Dispatching dispatching(slots);
        const std::size_t count = slots.slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Slot& slot = *slots.slots[i];
            if (!slot.alive) continue;
            // Each call runs on a copy, as it always has: what a mutable handler changes in its
            // own captures starts over at the next call, and seeded replays depend on that.
            Handler call = slot.handler;
            call(args...);
        }
    }

    std::size_t Count() const { return state_ ? state_->slots.size() - state_->dead : 0; }

    void Clear() {
        if (!state_) return;
        state_->RemoveAll();
    }

private:
    friend class Subscription;

    struct Slot {
        Handle handle = 0;
        Handler handler;
        bool alive = true;
    };
    struct Slots {
        std::vector<std::unique_ptr<Slot>> slots;
        int dispatching = 0;
        std::size_t dead = 0;  // slots gone dead during a dispatch, freed after it

        void Remove(Handle handle) {
            for (auto it = slots.begin(); it != slots.end(); ++it) {
                if ((*it)->handle != handle || !(*it)->alive) continue;
                (*it)->alive = false;
                if (dispatching > 0) ++dead;
                else slots.erase(it);
                return;
            }
        }
        void RemoveAll() {
            if (dispatching == 0) {
                slots.clear();
                dead = 0;
                return;
            }
            for (auto& slot : slots) {
                if (slot->alive) ++dead;
                slot->alive = false;
            }
        }
        void Sweep() {
            if (dead == 0) return;
            std::erase_if(slots, [](const std::unique_ptr<Slot>& slot) { return !slot->alive; });
            dead = 0;
        }
    };
    // Counts a dispatch in progress, also when a handler throws.
    struct Dispatching {
        explicit Dispatching(Slots& s) : slots(s) { ++slots.dispatching; }
        ~Dispatching() {
            if (--slots.dispatching == 0) slots.Sweep();
        }
        Dispatching(const Dispatching&) = delete;
        Dispatching& operator=(const Dispatching&) = delete;
        Slots& slots;
    };

    Slots& State() {
        if (!state_) state_ = std::make_shared<Slots>();
        return *state_;
    }

    std::shared_ptr<Slots> state_;
};

// Owns one subscription and removes it when destroyed or reset. Safe when the
// event dies first: the subscription then does nothing.
class Subscription {
public:
    Subscription() = default;

    template <class... Args>
    Subscription(Event<Args...>& event, typename Event<Args...>::Handle handle) {
        if (handle == 0) return;
        using Slots = typename Event<Args...>::Slots;
        std::weak_ptr<Slots> weak = event.state_;
        unsubscribe_ = [weak, handle] {
            if (auto slots = weak.lock()) slots->Remove(handle);
        };
    }

    // Subscribes the handler and holds the subscription.
    template <class... Args, class F>
    static Subscription To(Event<Args...>& event, F&& handler) {
        return Subscription(event, event.Subscribe(std::forward<F>(handler)));
    }

    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : unsubscribe_(std::move(other.unsubscribe_)) {
        other.unsubscribe_ = nullptr;
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            unsubscribe_ = std::move(other.unsubscribe_);
            other.unsubscribe_ = nullptr;
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (unsubscribe_) {
            auto f = std::move(unsubscribe_);
            unsubscribe_ = nullptr;
            f();
        }
    }
    bool Active() const { return static_cast<bool>(unsubscribe_); }

private:
    std::function<void()> unsubscribe_;
};

}  // namespace eng
