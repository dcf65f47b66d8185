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

struct TweenState {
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
    std::function<void()> onComplete;

    Vec2 strength{};
    int vibrato = 10;
    float randomness = 90.0f;
    std::vector<Vec2> shakePoints;

    std::function<void(float)> floatSetter;
    std::function<void(eng::Vec2)> vecSetter;
    std::function<void(eng::Color)> colorSetter;

    bool alive = true;
    bool begun = false;
    double delayLeft = 0.0;
    double elapsed = 0.0;
    int cycle = 0;
    int64_t createdFrame = 0;
};

}  // namespace detail

using detail::TweenState;

namespace {

// Never destroyed: nodes freed during static destruction at exit still unregister their tweens.
std::vector<std::shared_ptr<TweenState>>& g_tweens = *new std::vector<std::shared_ptr<TweenState>>();
int g_advanceDepth = 0;
// Dead states still in the list: most frames end none, and the list is left as it is.
size_t g_deadInList = 0;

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

void Write(TweenState& s, const std::array<float, 4>& v) {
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
void BuildShake(TweenState& s) {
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

void Begin(TweenState& s) {
    s.begun = true;
    if (!s.fromGiven) s.from = ReadTarget(s);
    if (s.relative && !s.fromGiven && !IsShake(s.kind)) {
        for (int i = 0; i < 4; ++i) s.to[i] += s.from[i];
    }
    if (IsShake(s.kind)) BuildShake(s);
}

// Value after easing fraction e within cycle `cycle`.
std::array<float, 4> ValueAt(const TweenState& s, int cycle, float t) {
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

// Value at the end of the cycle `cycle` (0-based).
std::array<float, 4> EndOfCycle(const TweenState& s, int cycle) { return ValueAt(s, cycle, 1.0f); }

void MarkDead(TweenState& s) {
    if (!s.alive) return;
    s.alive = false;
    ++g_deadInList;
    TweenManager::AdjustCount(s.target, -1);
}

// The callers keep the state alive for the call (the tween list, or a handle of their own).
void RunCompletion(TweenState& s) {
    auto fn = std::move(s.onComplete);
    s.onComplete = nullptr;
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("A tween's completion failed: ") + e.what());
    } catch (...) {
        Log::Error("A tween's completion failed with an unknown error");
    }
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

// Tweens come and go by the thousand (every hit, every label that floats up): their states
// reuse the room of finished ones instead of asking the heap each time.
template <class T>
struct RecycledAllocator {
    using value_type = T;
    RecycledAllocator() = default;
    template <class U>
    RecycledAllocator(const RecycledAllocator<U>&) {}
    static std::vector<void*>& Spare() {
        // Never destroyed: states freed during static destruction at exit still come back.
        static std::vector<void*>& spare = *new std::vector<void*>();
        return spare;
    }
    T* allocate(std::size_t n) {
        if (n != 1) return std::allocator<T>().allocate(n);
        std::vector<void*>& spare = Spare();
        if (spare.empty()) return static_cast<T*>(::operator new(sizeof(T)));
        void* p = spare.back();
        spare.pop_back();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) {
        if (n != 1) {
            std::allocator<T>().deallocate(p, n);
            return;
        }
        Spare().push_back(p);
    }
    template <class U>
    bool operator==(const RecycledAllocator<U>&) const { return true; }
};

std::shared_ptr<TweenState> NewState(Node* node, TweenState::Kind kind, float duration) {
    auto s = std::allocate_shared<TweenState>(RecycledAllocator<TweenState>());
    s->target = node;
    s->kind = kind;
    s->duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    s->createdFrame = CreationStamp();
    return s;
}

void Compact() {
    if (g_advanceDepth > 0 || g_deadInList == 0) return;
    std::erase_if(g_tweens, [](const std::shared_ptr<TweenState>& s) { return !s->alive; });
    g_deadInList = 0;
}

}  // namespace

// ---------------------------------------------------------------- manager

Tween TweenManager::Add(std::shared_ptr<TweenState> state) {
    if (state->target) {
        if (state->target->IsDestroyed()) {
            state->alive = false;
            return Tween(std::move(state));
        }
        if (state->target->tweenCount_++ == 0) Node::SetTweenKiller(&TweenManager::KillOf);
    }
    if (!state->alive) ++g_deadInList;  // refused (no node): it goes at the next compaction
    g_tweens.push_back(state);
    return Tween(std::move(state));
}

void TweenManager::Advance(float gameDelta, float realDelta) {
    ++g_advanceDepth;
    const int64_t frame = Time::FrameCount();
    const size_t count = g_tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // The list keeps the state alive: nothing leaves it until the Compact below.
        TweenState* s = g_tweens[i].get();
        if (!s->alive || s->createdFrame >= frame) continue;
        try {
            eng::Advance(*s, s->realtime ? realDelta : gameDelta);
        } catch (const std::exception& e) {
            Log::Error(std::string("A tween failed and was killed: ") + e.what());
            MarkDead(*s);
        } catch (...) {
            Log::Error("A tween failed and was killed");
            MarkDead(*s);
        }
    }
    --g_advanceDepth;
    Compact();
}

void TweenManager::KillAll() {
    for (auto& s : g_tweens) MarkDead(*s);
    Compact();
}

int TweenManager::ActiveCount() {
    return static_cast<int>(std::count_if(g_tweens.begin(), g_tweens.end(), [](const auto& s) { return s->alive; }));
}

int TweenManager::KillOf(Node* node, bool complete) {
    if (!node || node->tweenCount_ <= 0) return 0;
    if (!complete) {
        // Killing runs no callback, so the list holds still: no copy of the victims, and the
        // scan ends with the node's last live tween.
        int killed = 0;
        for (size_t i = 0; i < g_tweens.size() && node->tweenCount_ > 0; ++i) {
            TweenState& s = *g_tweens[i];
            if (!s.alive || s.target != node) continue;
            MarkDead(s);
            ++killed;
        }
        Compact();
        return killed;
    }
    std::vector<std::shared_ptr<TweenState>> victims;
    for (auto& s : g_tweens) {
        if (s->alive && s->target == node) victims.push_back(s);
    }
    for (auto& s : victims) {
        if (!s->alive) continue;
        if (complete) Complete(*s, s->loops >= 0 ? s->loops - 1 : s->cycle);
        else MarkDead(*s);
    }
    Compact();
    return static_cast<int>(victims.size());
}

int TweenManager::CountOf(const Node* node) { return node ? node->tweenCount_ : 0; }

void TweenManager::AdjustCount(Node* node, int delta) {
    if (node) node->tweenCount_ += delta;
}

// ---------------------------------------------------------------- factories

namespace {
Tween Make(Node* node, TweenState::Kind kind, float duration, std::array<float, 4> to, int dims) {
    auto s = NewState(node, kind, duration);
    s->to = to;
    s->dims = dims;
    if (!node) {
        Log::Warning("A tween was asked for without a node; it does nothing");
        s->alive = false;
        return TweenManager::Add(std::move(s));
    }
    return TweenManager::Add(std::move(s));
}

Tween MakeShake(Node* node, TweenState::Kind kind, float duration, Vec2 strength, int vibrato, float randomness) {
    auto s = NewState(node, kind, duration);
    s->strength = strength;
    s->vibrato = std::max(1, vibrato);
    s->randomness = randomness;
    s->ease = eng::Ease::Linear;
    if (!node) {
        Log::Warning("A shake was asked for without a node; it does nothing");
        s->alive = false;
    }
    return TweenManager::Add(std::move(s));
}
}  // namespace

Tween Tween::Move(Node* node, Vec2 to, float duration) {
    return Make(node, TweenState::Kind::Move, duration, {to.x, to.y, 0, 0}, 2);
}
Tween Tween::Scale(Node* node, Vec2 to, float duration) {
    return Make(node, TweenState::Kind::Scale, duration, {to.x, to.y, 0, 0}, 2);
}
Tween Tween::Scale(Node* node, float to, float duration) { return Scale(node, Vec2{to, to}, duration); }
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
    auto s = NewState(node, TweenState::Kind::Float, duration);
    s->from = {from, 0, 0, 0};
    s->to = {to, 0, 0, 0};
    s->fromGiven = true;
    s->floatSetter = std::move(setter);
    return TweenManager::Add(std::move(s));
}
Tween Tween::Vec2To(Node* node, Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> setter) {
    auto s = NewState(node, TweenState::Kind::Vec2, duration);
    s->from = {from.x, from.y, 0, 0};
    s->to = {to.x, to.y, 0, 0};
    s->fromGiven = true;
    s->vecSetter = std::move(setter);
    return TweenManager::Add(std::move(s));
}
Tween Tween::ColorTo(Node* node, Color from, Color to, float duration, std::function<void(Color)> setter) {
    auto s = NewState(node, TweenState::Kind::Color, duration);
    s->from = {from.r, from.g, from.b, from.a};
    s->to = {to.r, to.g, to.b, to.a};
    s->fromGiven = true;
    s->colorSetter = std::move(setter);
    return TweenManager::Add(std::move(s));
}
Tween Tween::DelayedCall(Node* node, float delay, std::function<void()> fn) {
    auto s = NewState(node, TweenState::Kind::Call, 0.0f);
    s->delay = std::max(0.0f, delay);
    s->delayLeft = s->delay;
    s->onComplete = std::move(fn);
    return TweenManager::Add(std::move(s));
}

int Tween::Kill(Node* node, bool complete) { return TweenManager::KillOf(node, complete); }
int Tween::CountOf(const Node* node) { return TweenManager::CountOf(node); }

// ---------------------------------------------------------------- builder

Tween& Tween::Delay(float seconds) {
    if (state_ && !state_->begun) {
        state_->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
        state_->delayLeft = state_->delay;
    }
    return *this;
}
Tween& Tween::Ease(eng::Ease ease) {
    if (state_ && !IsShake(state_->kind)) state_->ease = ease;
    return *this;
}
Tween& Tween::Loops(int count, LoopType type) {
    if (state_) {
        state_->loops = count < 0 ? -1 : std::max(1, count);
        state_->loopType = type;
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (state_) state_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::Realtime(bool realtime) {
    if (state_) state_->realtime = realtime;
    return *this;
}
Tween& Tween::Relative(bool relative) {
    if (state_ && !state_->begun) state_->relative = relative;
    return *this;
}

void Tween::Kill(bool complete) {
    if (!state_ || !state_->alive) return;
    if (complete) {
        auto keep = state_;
        Complete(*keep, keep->loops >= 0 ? keep->loops - 1 : keep->cycle);
    } else {
        MarkDead(*state_);
    }
    Compact();
}

bool Tween::IsActive() const { return state_ && state_->alive; }
Node* Tween::Target() const { return state_ && state_->alive ? state_->target : nullptr; }

}  // namespace eng
