#include "engine/scene/Tween.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <numbers>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

namespace eng {

// ---------------------------------------------------------------- easing

float Evaluate(Ease ease, float t) {
    constexpr float pi = std::numbers::pi_v<float>;
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InSine: return 1.0f - std::cos(t * pi / 2.0f);
        case Ease::OutSine: return std::sin(t * pi / 2.0f);
        case Ease::InOutSine: return -(std::cos(pi * t) - 1.0f) / 2.0f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        case Ease::InBack: {
            constexpr float c1 = 1.70158f;
            return (c1 + 1.0f) * t * t * t - c1 * t * t;
        }
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f;
            const float u = t - 1.0f;
            return 1.0f + (c1 + 1.0f) * u * u * u + c1 * u * u;
        }
        case Ease::OutBounce: {
            constexpr float n = 7.5625f;
            constexpr float d = 2.75f;
            if (t < 1.0f / d) return n * t * t;
            if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
            if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
            t -= 2.625f / d;
            return n * t * t + 0.984375f;
        }
        case Ease::OutElastic: {
            constexpr float c4 = (2.0f * pi) / 3.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        }
    }
    return t;
}

// ---------------------------------------------------------------- state

namespace detail {

// What a tween is and where it stands: plain values, set back to these defaults by
// TweenStore::Reset when a slot is taken again (a new field goes there too).
struct TweenValues {
    enum class Kind { Move, Scale, Rotate, Fade, ShakePosition, ShakeScale, ShakeRotation, Float, Vec2, Color, Call };

    Node* target = nullptr;
    Kind kind = Kind::Call;
    int dims = 0;
    std::array<float, 4> from{};
    std::array<float, 4> to{};
    bool fromGiven = false;

    float duration = 0.0f;
    float delay = 0.0f;
    eng::Ease ease = eng::Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool realtime = false;
    bool relative = false;

    Vec2 strength{};
    int vibrato = 10;
    float randomness = 90.0f;

    bool alive = true;
    bool begun = false;
    double delayLeft = 0.0;
    double elapsed = 0.0;
    int cycle = 0;
    int64_t createdFrame = 0;
};

struct TweenState : TweenValues {
    std::function<void()> onComplete;
    std::function<void(float)> floatSetter;
    std::function<void(eng::Vec2)> vecSetter;
    std::function<void(eng::Color)> colorSetter;
    std::vector<Vec2> shakePoints;  // keeps its room from one shake to the next

    // The store's bookkeeping, kept across reuse of the slot.
    uint32_t slot = 0;
    uint32_t serial = 1;
    TweenState* prev = nullptr;
    TweenState* next = nullptr;
};

}  // namespace detail

using detail::TweenState;

namespace {

// A push whose rare growth stays out of line, so that the callers need no room for it.
[[gnu::noinline]] void GrowAndPush(std::vector<TweenState*>& list, TweenState* s) { list.push_back(s); }
inline void Push(std::vector<TweenState*>& list, TweenState* s) {
    if (list.size() == list.capacity()) return GrowAndPush(list, s);
    list.push_back(s);
}

// Every tween lives in a slot of one store: slots sit in blocks that never move (a callback
// may start tweens while the manager holds a reference to the one that calls it), finished
// slots are taken again by new tweens, and the live ones form a list in the order they were
// made, which is the order they advance, complete and call back in.
// A slot that dies is unlinked and given back only when no pass over the list, and no
// completion, is under way: until then its place in the list and its handle stay valid.
struct TweenStore {
    static constexpr uint32_t kBlockBits = 6;
    static constexpr uint32_t kBlockSize = 1u << kBlockBits;

    std::vector<TweenState*> blocks;  // never freed, like the store
    std::vector<TweenState*> spare;
    std::vector<TweenState*> dead;  // marked dead, still in the list
    TweenState* head = nullptr;
    TweenState* tail = nullptr;
    int alive = 0;
    int busy = 0;  // passes and completions under way
    bool hooked = false;  // nodes know whom to tell when they go

    uint32_t Capacity() const { return static_cast<uint32_t>(blocks.size()) * kBlockSize; }
    TweenState& At(uint32_t slot) { return blocks[slot >> kBlockBits][slot & (kBlockSize - 1)]; }

    // Out of line, so that taking a spare slot stays a handful of stores.
    [[gnu::noinline]] void Grow() {
        const uint32_t first = Capacity();
        blocks.push_back(new TweenState[kBlockSize]);
        spare.reserve(spare.size() + kBlockSize);
        for (uint32_t i = kBlockSize; i-- > 0;) {
            TweenState& s = blocks.back()[i];
            s.slot = first + i;
            spare.push_back(&s);
        }
    }

    TweenState& Take() {
        if (spare.empty()) Grow();
        TweenState& s = *spare.back();
        spare.pop_back();
        Reset(s);
        return s;
    }

    // Back to a new tween's values, field by field (cheaper than assigning a fresh copy).
    static void Reset(detail::TweenValues& v) {
        v.target = nullptr;
        v.kind = detail::TweenValues::Kind::Call;
        v.dims = 0;
        v.from = {};
        v.to = {};
        v.fromGiven = false;
        v.duration = 0.0f;
        v.delay = 0.0f;
        v.ease = eng::Ease::OutQuad;
        v.loops = 1;
        v.loopType = LoopType::Restart;
        v.realtime = false;
        v.relative = false;
        v.strength = {};
        v.vibrato = 10;
        v.randomness = 90.0f;
        v.alive = true;
        v.begun = false;
        v.delayLeft = 0.0;
        v.elapsed = 0.0;
        v.cycle = 0;
        v.createdFrame = 0;
    }

    void Link(TweenState& s) {
        s.prev = tail;
        s.next = nullptr;
        if (tail) tail->next = &s;
        else head = &s;
        tail = &s;
    }

    void Unlink(TweenState& s) {
        if (s.prev) s.prev->next = s.next;
        else head = s.next;
        if (s.next) s.next->prev = s.prev;
        else tail = s.prev;
        s.prev = s.next = nullptr;
    }

    // Gives a slot back: its handles no longer reach it. The callbacks it held are destroyed
    // before the slot is spare again (their captures may reach back into the store).
    void Give(TweenState& s) {
        if (++s.serial == 0) s.serial = 1;
        if (s.onComplete) s.onComplete = nullptr;
        // Only a tween of the kind has the setter (or the points) of the kind.
        switch (s.kind) {
            case TweenState::Kind::Float: s.floatSetter = nullptr; break;
            case TweenState::Kind::Vec2: s.vecSetter = nullptr; break;
            case TweenState::Kind::Color: s.colorSetter = nullptr; break;
            case TweenState::Kind::ShakePosition:
            case TweenState::Kind::ShakeScale:
            case TweenState::Kind::ShakeRotation: s.shakePoints.clear(); break;
            default: break;
        }
        s.target = nullptr;
        Push(spare, &s);
    }

    void ReleaseDead() {
        if (busy > 0) return;
        while (!dead.empty()) {
            TweenState& s = *dead.back();
            dead.pop_back();
            Unlink(s);
            Give(s);
        }
    }
};

// Never destroyed: nodes freed during static destruction at exit still unregister their tweens.
TweenStore& g_store = *new TweenStore();

// Holds the store's dead slots in place for a pass or a completion; the last one out gives
// them back.
struct BusyScope {
    BusyScope() { ++g_store.busy; }
    ~BusyScope() {
        if (--g_store.busy == 0) g_store.ReleaseDead();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

bool IsShake(TweenState::Kind k) {
    return k == TweenState::Kind::ShakePosition || k == TweenState::Kind::ShakeScale ||
           k == TweenState::Kind::ShakeRotation;
}

std::array<float, 4> ReadTarget(const TweenState& s) {
    std::array<float, 4> v{};
    if (!s.target) return v;
    const RectTransform& r = s.target->Rect();
    switch (s.kind) {
        case TweenState::Kind::Move:
        case TweenState::Kind::ShakePosition: v = {r.anchoredPosition.x, r.anchoredPosition.y, 0, 0}; break;
        case TweenState::Kind::Scale:
        case TweenState::Kind::ShakeScale: v = {r.localScale.x, r.localScale.y, 0, 0}; break;
        case TweenState::Kind::Rotate:
        case TweenState::Kind::ShakeRotation: v = {r.rotation, 0, 0, 0}; break;
        case TweenState::Kind::Fade: v = {s.target->Opacity(), 0, 0, 0}; break;
        default: break;
    }
    return v;
}

// Inlined, like ValueAt: every moving tween writes once a frame, and the call cost more than
// the write.
[[gnu::always_inline]] inline void Write(TweenState& s, const std::array<float, 4>& v) {
    switch (s.kind) {
        case TweenState::Kind::Move:
        case TweenState::Kind::ShakePosition:
            if (s.target) s.target->Rect().anchoredPosition = {v[0], v[1]};
            break;
        case TweenState::Kind::Scale:
        case TweenState::Kind::ShakeScale:
            if (s.target) s.target->Rect().localScale = {v[0], v[1]};
            break;
        case TweenState::Kind::Rotate:
        case TweenState::Kind::ShakeRotation:
            if (s.target) s.target->Rect().rotation = v[0];
            break;
        case TweenState::Kind::Fade:
            if (s.target) s.target->SetOpacity(v[0]);
            break;
        case TweenState::Kind::Float:
            if (s.floatSetter) s.floatSetter(v[0]);
            break;
        case TweenState::Kind::Vec2:
            if (s.vecSetter) s.vecSetter({v[0], v[1]});
            break;
        case TweenState::Kind::Color:
            if (s.colorSetter) s.colorSetter({v[0], v[1], v[2], v[3]});
            break;
        case TweenState::Kind::Call: break;
    }
}

// Damped offsets: each turns roughly back from the last (180 degrees +- randomness), shrinking
// linearly, and the last is zero so the shake ends where it began.
// Out of line: shakes are few, and Begin stays small for every other tween.
[[gnu::noinline]] void BuildShake(TweenState& s) {
    const int segments = std::max(2, static_cast<int>(std::lround(static_cast<double>(s.vibrato) * s.duration)));
    const float randomness = std::clamp(s.randomness, 0.0f, 180.0f);
    auto& random = Random::Shared();
    s.shakePoints.clear();
    s.shakePoints.reserve(static_cast<size_t>(segments));
    float angle = random.Range(0.0f, 360.0f);
    for (int i = 0; i < segments - 1; ++i) {
        if (i > 0) angle += 180.0f + random.Range(-randomness, randomness);
        const float magnitude = 1.0f - static_cast<float>(i) / static_cast<float>(segments - 1);
        const float radians = angle * std::numbers::pi_v<float> / 180.0f;
        if (s.kind == TweenState::Kind::ShakeRotation) {
            // One dimension: the sign flips like the direction, the size keeps the damping.
            s.shakePoints.push_back({(std::cos(radians) >= 0.0f ? 1.0f : -1.0f) * s.strength.x * magnitude, 0.0f});
        } else {
            s.shakePoints.push_back({std::cos(radians) * s.strength.x * magnitude, std::sin(radians) * s.strength.y * magnitude});
        }
    }
    s.shakePoints.push_back({0.0f, 0.0f});
}

[[gnu::always_inline]] inline void Begin(TweenState& s) {
    s.begun = true;
    if (!s.fromGiven) s.from = ReadTarget(s);
    if (s.relative && !s.fromGiven && !IsShake(s.kind)) {
        for (int i = 0; i < 4; ++i) s.to[i] += s.from[i];
    }
    if (IsShake(s.kind)) BuildShake(s);
}

// Value after easing fraction e within cycle `cycle`.
[[gnu::always_inline]] inline std::array<float, 4> ValueAt(const TweenState& s, int cycle, float t) {
    std::array<float, 4> v{};
    if (IsShake(s.kind)) {
        const int n = static_cast<int>(s.shakePoints.size());
        Vec2 offset{};
        if (n > 0 && t < 1.0f) {
            const float pos = std::max(0.0f, t) * static_cast<float>(n);
            const int i = std::min(n - 1, static_cast<int>(pos));
            const float frac = pos - static_cast<float>(i);
            const Vec2 prev = i == 0 ? Vec2{} : s.shakePoints[static_cast<size_t>(i - 1)];
            offset = Vec2::Lerp(prev, s.shakePoints[static_cast<size_t>(i)], frac);
        }
        v = s.from;
        v[0] += offset.x;
        if (s.kind != TweenState::Kind::ShakeRotation) v[1] += offset.y;
        return v;
    }
    float e;
    std::array<float, 4> a = s.from;
    std::array<float, 4> b = s.to;
    switch (s.loopType) {
        case LoopType::Yoyo:
            e = Evaluate(s.ease, (cycle % 2 == 0) ? t : 1.0f - t);
            break;
        case LoopType::Incremental:
            e = Evaluate(s.ease, t);
            for (int i = 0; i < 4; ++i) {
                const float delta = s.to[i] - s.from[i];
                a[i] = s.from[i] + delta * static_cast<float>(cycle);
                b[i] = a[i] + delta;
            }
            break;
        case LoopType::Restart:
        default:
            e = Evaluate(s.ease, t);
            break;
    }
    for (int i = 0; i < 4; ++i) v[i] = a[i] + (b[i] - a[i]) * e;
    return v;
}

// Value at the end of the cycle `cycle` (0-based): ValueAt(s, cycle, 1), whose curve is 1 there
// (0 at the end of a yoyo's way back), without evaluating it.
std::array<float, 4> EndOfCycle(const TweenState& s, int cycle) {
    if (IsShake(s.kind)) return ValueAt(s, cycle, 1.0f);
    std::array<float, 4> v{};
    std::array<float, 4> a = s.from;
    std::array<float, 4> b = s.to;
    float e = 1.0f;
    if (s.loopType == LoopType::Yoyo) {
        e = (cycle % 2 == 0) ? 1.0f : 0.0f;
    } else if (s.loopType == LoopType::Incremental) {
        for (int i = 0; i < 4; ++i) {
            const float delta = s.to[i] - s.from[i];
            a[i] = s.from[i] + delta * static_cast<float>(cycle);
            b[i] = a[i] + delta;
        }
    }
    for (int i = 0; i < 4; ++i) v[i] = a[i] + (b[i] - a[i]) * e;
    return v;
}

[[gnu::always_inline]] inline void MarkDead(TweenState& s) {
    if (!s.alive) return;
    s.alive = false;
    --g_store.alive;
    Push(g_store.dead, &s);
    TweenManager::AdjustCount(s.target, -1);
}

// Out of line with its error handling, so that completing a tween without a callback stays
// small.
[[gnu::noinline]] void CallGuarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("A tween's completion failed: ") + e.what());
    } catch (...) {
        Log::Error("A tween's completion failed with an unknown error");
    }
}

// The callers hold the store busy for the call, so the state keeps its slot, and the tween is
// dead by now, so nothing can set another callback while this one runs: it is called where it
// lies and dropped after.
void RunCompletion(TweenState& s) {
    if (!s.onComplete) return;
    CallGuarded(s.onComplete);
    s.onComplete = nullptr;
}

void Complete(TweenState& s, int lastCycle) {
    if (!s.begun) Begin(s);
    if (s.kind != TweenState::Kind::Call) Write(s, EndOfCycle(s, lastCycle));
    MarkDead(s);
    RunCompletion(s);
}

void Advance(TweenState& s, double dt) {
    if (!s.begun) {
        s.delayLeft -= dt;
        if (s.delayLeft > 1e-6) return;
        dt = -s.delayLeft;
        s.delayLeft = 0.0;
        Begin(s);
    }
    if (s.duration <= 0.0f) {
        // Nothing to animate: an endless zero-length tween would spin forever, so it ends.
        Complete(s, s.loops > 0 ? s.loops - 1 : s.cycle);
        return;
    }
    s.elapsed += dt;
    while (s.elapsed >= s.duration - 1e-6) {
        if (s.loops >= 0 && s.cycle + 1 >= s.loops) {
            Complete(s, s.cycle);
            return;
        }
        s.elapsed -= s.duration;
        if (s.elapsed < 0.0) s.elapsed = 0.0;
        ++s.cycle;
    }
    Write(s, ValueAt(s, s.cycle, static_cast<float>(s.elapsed / s.duration)));
}

int64_t CreationStamp() { return Time::InFrame() ? Time::FrameCount() : Time::FrameCount() - 1; }

TweenState& NewState(Node* node, TweenState::Kind kind, float duration) {
    TweenState& s = g_store.Take();
    s.target = node;
    s.kind = kind;
    s.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    s.createdFrame = CreationStamp();
    return s;
}

}  // namespace

// ---------------------------------------------------------------- manager

namespace {
// A tween for a node already on its way out: its slot goes straight back.
[[gnu::noinline]] Tween Refuse(TweenState& state) {
    g_store.Give(state);
    return Tween();
}
}  // namespace

Tween TweenManager::Add(TweenState& state) {
    if (state.target) {
        if (state.target->IsDestroyed()) return Refuse(state);
        if (state.target->tweenCount_++ == 0 && !g_store.hooked) {
            Node::SetTweenKiller(&TweenManager::KillOf);
            g_store.hooked = true;
        }
    }
    g_store.Link(state);
    ++g_store.alive;
    return Tween(state.slot, state.serial);
}

void TweenManager::Advance(float gameDelta, float realDelta) {
    BusyScope busy;
    const int64_t frame = Time::FrameCount();
    // Tweens made during the pass join the list behind its last one and wait for the next frame.
    const TweenState* last = g_store.tail;
    for (TweenState* i = g_store.head; i;) {
        TweenState& s = *i;
        if (s.alive && s.createdFrame < frame) {
            try {
                eng::Advance(s, s.realtime ? realDelta : gameDelta);
            } catch (const std::exception& e) {
                Log::Error(std::string("A tween failed and was killed: ") + e.what());
                MarkDead(s);
            } catch (...) {
                Log::Error("A tween failed and was killed");
                MarkDead(s);
            }
        }
        if (i == last) break;
        i = s.next;
    }
}

void TweenManager::KillAll() {
    BusyScope busy;
    for (TweenState* i = g_store.head; i; i = i->next) MarkDead(*i);
}

int TweenManager::ActiveCount() { return g_store.alive; }

int TweenManager::KillOf(Node* node, bool complete) {
    if (!node || node->tweenCount_ <= 0) return 0;
    BusyScope busy;
    if (!complete) {
        // Killing runs no callback, so the list holds still, and the scan ends with the
        // node's last live tween.
        int killed = 0;
        for (TweenState* i = g_store.head; i && node->tweenCount_ > 0; i = i->next) {
            TweenState& s = *i;
            if (!s.alive || s.target != node) continue;
            MarkDead(s);
            ++killed;
        }
        return killed;
    }
    // The node's tweens of this moment, in list order; those its callbacks start stay. The
    // node itself may be gone after a callback, so it is only compared, never read again.
    const int victims = node->tweenCount_;
    const TweenState* last = g_store.tail;
    for (TweenState* i = g_store.head; i;) {
        TweenState& s = *i;
        if (s.alive && s.target == node) Complete(s, s.loops >= 0 ? s.loops - 1 : s.cycle);
        if (i == last) break;
        i = s.next;
    }
    return victims;
}


void TweenManager::AdjustCount(Node* node, int delta) {
    if (node) node->tweenCount_ += delta;
}

// ---------------------------------------------------------------- factories

namespace {
Tween Make(Node* node, TweenState::Kind kind, float duration, std::array<float, 4> to, int dims) {
    if (!node) {
        Log::Warning("A tween was asked for without a node; it does nothing");
        return Tween();
    }
    TweenState& s = NewState(node, kind, duration);
    s.to = to;
    s.dims = dims;
    return TweenManager::Add(s);
}

Tween MakeShake(Node* node, TweenState::Kind kind, float duration, Vec2 strength, int vibrato, float randomness) {
    if (!node) {
        Log::Warning("A shake was asked for without a node; it does nothing");
        return Tween();
    }
    TweenState& s = NewState(node, kind, duration);
    s.strength = strength;
    s.vibrato = std::max(1, vibrato);
    s.randomness = randomness;
    s.ease = eng::Ease::Linear;
    return TweenManager::Add(s);
}
}  // namespace

Tween Tween::Move(Node* node, Vec2 to, float duration) {
    return Make(node, TweenState::Kind::Move, duration, {to.x, to.y, 0, 0}, 2);
}
Tween Tween::Scale(Node* node, Vec2 to, float duration) {
    return Make(node, TweenState::Kind::Scale, duration, {to.x, to.y, 0, 0}, 2);
}
Tween Tween::Scale(Node* node, float to, float duration) {
    return Make(node, TweenState::Kind::Scale, duration, {to, to, 0, 0}, 2);
}
Tween Tween::Rotate(Node* node, float to, float duration) {
    return Make(node, TweenState::Kind::Rotate, duration, {to, 0, 0, 0}, 1);
}
Tween Tween::Fade(Node* node, float to, float duration) {
    return Make(node, TweenState::Kind::Fade, duration, {to, 0, 0, 0}, 1);
}
Tween Tween::ShakePosition(Node* node, float duration, Vec2 strength, int vibrato, float randomness) {
    return MakeShake(node, TweenState::Kind::ShakePosition, duration, strength, vibrato, randomness);
}
Tween Tween::ShakePosition(Node* node, float duration, float strength, int vibrato, float randomness) {
    return ShakePosition(node, duration, Vec2{strength, strength}, vibrato, randomness);
}
Tween Tween::ShakeScale(Node* node, float duration, float strength, int vibrato, float randomness) {
    return MakeShake(node, TweenState::Kind::ShakeScale, duration, {strength, strength}, vibrato, randomness);
}
Tween Tween::ShakeRotation(Node* node, float duration, float strength, int vibrato, float randomness) {
    return MakeShake(node, TweenState::Kind::ShakeRotation, duration, {strength, strength}, vibrato, randomness);
}

Tween Tween::Float(Node* node, float from, float to, float duration, std::function<void(float)> setter) {
    TweenState& s = NewState(node, TweenState::Kind::Float, duration);
    s.from = {from, 0, 0, 0};
    s.to = {to, 0, 0, 0};
    s.fromGiven = true;
    s.floatSetter = std::move(setter);
    return TweenManager::Add(s);
}
Tween Tween::Vec2To(Node* node, Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> setter) {
    TweenState& s = NewState(node, TweenState::Kind::Vec2, duration);
    s.from = {from.x, from.y, 0, 0};
    s.to = {to.x, to.y, 0, 0};
    s.fromGiven = true;
    s.vecSetter = std::move(setter);
    return TweenManager::Add(s);
}
Tween Tween::ColorTo(Node* node, Color from, Color to, float duration, std::function<void(Color)> setter) {
    TweenState& s = NewState(node, TweenState::Kind::Color, duration);
    s.from = {from.r, from.g, from.b, from.a};
    s.to = {to.r, to.g, to.b, to.a};
    s.fromGiven = true;
    s.colorSetter = std::move(setter);
    return TweenManager::Add(s);
}
Tween Tween::DelayedCall(Node* node, float delay, std::function<void()> fn) {
    TweenState& s = NewState(node, TweenState::Kind::Call, 0.0f);
    s.delay = std::max(0.0f, delay);
    s.delayLeft = s.delay;
    s.onComplete = std::move(fn);
    return TweenManager::Add(s);
}

int Tween::Kill(Node* node, bool complete) { return TweenManager::KillOf(node, complete); }

// ---------------------------------------------------------------- builder

TweenState* Tween::State() const {
    // A handle with a serial got its slot from a block of the store, and blocks never go.
    if (serial_ == 0) return nullptr;
    TweenState& s = g_store.At(slot_);
    return s.serial == serial_ ? &s : nullptr;
}

Tween& Tween::Delay(float seconds) {
    TweenState* s = State();
    if (s && !s->begun) {
        s->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
        s->delayLeft = s->delay;
    }
    return *this;
}
Tween& Tween::Ease(eng::Ease ease) {
    TweenState* s = State();
    if (s && !IsShake(s->kind)) s->ease = ease;
    return *this;
}
Tween& Tween::Loops(int count, LoopType type) {
    if (TweenState* s = State()) {
        s->loops = count < 0 ? -1 : std::max(1, count);
        s->loopType = type;
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    // A finished tween calls nothing any more: its callback is dropped here.
    TweenState* s = State();
    if (s && s->alive) s->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::Realtime(bool realtime) {
    if (TweenState* s = State()) s->realtime = realtime;
    return *this;
}
Tween& Tween::Relative(bool relative) {
    TweenState* s = State();
    if (s && !s->begun) s->relative = relative;
    return *this;
}

void Tween::Kill(bool complete) {
    TweenState* s = State();
    if (!s || !s->alive) return;
    BusyScope busy;
    if (complete) Complete(*s, s->loops >= 0 ? s->loops - 1 : s->cycle);
    else MarkDead(*s);
}

bool Tween::IsActive() const {
    const TweenState* s = State();
    return s && s->alive;
}
Node* Tween::Target() const {
    const TweenState* s = State();
    return s && s->alive ? s->target : nullptr;
}

}  // namespace eng
