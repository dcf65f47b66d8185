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
        const Handle handle = detail::NextEventHandle();
        State().slots.push_back(Slot{handle, std::move(handler), true});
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
        // every handler lives until its call returns. Slots added now lie past `count`; they
        // may move the list, so a slot is looked up by index and read before its call only.
        const std::shared_ptr<Slots> keep = state_;
        Slots& slots = *keep;
        const Dispatching dispatching(slots);
        const std::size_t count = slots.slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Slot& slot = slots.slots[i];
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
        std::vector<Slot> slots;
        int dispatching = 0;
        std::size_t dead = 0;  // slots gone dead during a dispatch, freed after it

        void Remove(Handle handle) {
            for (auto it = slots.begin(); it != slots.end(); ++it) {
                if (it->handle != handle || !it->alive) continue;
                it->alive = false;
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
                if (slot.alive) ++dead;
                slot.alive = false;
            }
        }
        void Sweep() {
            if (dead == 0) return;
            std::erase_if(slots, [](const Slot& slot) { return !slot.alive; });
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
        slots_ = event.state_;
        handle_ = handle;
        remove_ = [](void* slots, std::uint64_t h) { static_cast<Slots*>(slots)->Remove(h); };
    }

    // Subscribes the handler and holds the subscription.
    template <class... Args, class F>
    static Subscription To(Event<Args...>& event, F&& handler) {
        return Subscription(event, event.Subscribe(std::forward<F>(handler)));
    }

    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : slots_(std::move(other.slots_)), handle_(other.handle_), remove_(other.remove_) {
        other.handle_ = 0;
        other.remove_ = nullptr;
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            slots_ = std::move(other.slots_);
            handle_ = other.handle_;
            remove_ = other.remove_;
            other.handle_ = 0;
            other.remove_ = nullptr;
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (!remove_) return;
        // Cleared before the removal, which may free whatever holds this subscription.
        const std::weak_ptr<void> slots = std::move(slots_);
        const std::uint64_t handle = handle_;
        void (*remove)(void*, std::uint64_t) = remove_;
        slots_.reset();
        handle_ = 0;
        remove_ = nullptr;
        if (auto alive = slots.lock()) remove(alive.get(), handle);
    }
    bool Active() const { return remove_ != nullptr; }

private:
    // The event's list, held weakly so an event that dies first leaves nothing to remove, and
    // the removal for that list's type: no allocation per subscription.
    std::weak_ptr<void> slots_;
    std::uint64_t handle_ = 0;
    void (*remove_)(void*, std::uint64_t) = nullptr;
};

}  // namespace eng
