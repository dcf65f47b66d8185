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
        auto slot = std::make_shared<Slot>();
        slot->handle = detail::NextEventHandle();
        slot->handler = std::move(handler);
        State().slots.push_back(slot);
        return slot->handle;
    }

    void Unsubscribe(Handle handle) {
        if (handle == 0 || !state_) return;
        auto& slots = state_->slots;
        for (auto it = slots.begin(); it != slots.end(); ++it) {
            if ((*it)->handle == handle) {
                (*it)->alive = false;
                slots.erase(it);
                return;
            }
        }
    }

    void Invoke(Args... args) {
        if (!state_ || state_->slots.empty()) return;
        // Dispatch over a snapshot: the list may change (or the event may be
        // destroyed) under a handler, the snapshot keeps every slot alive.
        std::vector<std::shared_ptr<Slot>> snapshot = state_->slots;
        for (const auto& slot : snapshot) {
            if (!slot->alive) continue;
            Handler call = slot->handler;  // a handler may unsubscribe itself while running
            call(args...);
        }
    }

    std::size_t Count() const { return state_ ? state_->slots.size() : 0; }

    void Clear() {
        if (!state_) return;
        for (auto& slot : state_->slots) slot->alive = false;
        state_->slots.clear();
    }

private:
    friend class Subscription;

    struct Slot {
        Handle handle = 0;
        Handler handler;
        bool alive = true;
    };
    struct Slots {
        std::vector<std::shared_ptr<Slot>> slots;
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
            if (auto slots = weak.lock()) {
                auto& list = slots->slots;
                for (auto it = list.begin(); it != list.end(); ++it) {
                    if ((*it)->handle == handle) {
                        (*it)->alive = false;
                        list.erase(it);
                        return;
                    }
                }
            }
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
