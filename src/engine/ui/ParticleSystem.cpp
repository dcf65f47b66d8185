#include "engine/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/World.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/TextureStore.h"

namespace eng {
namespace {

// A white disc fading out towards its rim: the default particle.
std::shared_ptr<Texture> SoftDot() {
    static const std::shared_ptr<Texture> dot = [] {
        constexpr int kSize = 32;
        std::vector<uint8_t> px(kSize * kSize * 4);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                uint8_t* p = &px[static_cast<size_t>((y * kSize + x) * 4)];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(std::lround(a * a * 255.0f));
            }
        }
        return std::make_shared<Texture>(kSize, kSize, std::move(px), "particle");
    }();
    return dot;
}

// Emit draws a particle's values in this order: spawn angle, spawn radius, direction,
// speed, lifetime, size, rotation, spin. Each RandomRange takes one step of the engine
// (a float needs 24 bits, a minstd_rand step gives 31).
constexpr unsigned kDrawsBeforeLifetime = 4;
constexpr unsigned kDrawsAfterLifetime = 3;

// The folded product is the remainder itself, across the whole range of states.
template <class G>
constexpr bool FoldsLikeTheRemainder() {
    constexpr std::uint64_t m = G::kModulus;
    for (std::uint64_t a : {std::uint64_t{1}, std::uint64_t{2}, m / 2, m / 2 + 1, m - 2, m - 1}) {
        for (std::uint64_t b : {std::uint64_t{1}, G::kMultiplier, m / 3, m - 1}) {
            if (G::MulMod(a, b) != a * b % m) return false;
        }
    }
    std::uint64_t x = 1, y = 1;
    for (int i = 0; i < 20000; ++i) {
        x = G::MulMod(x, G::kMultiplier);
        y = y * G::kMultiplier % m;
        if (x != y) return false;
    }
    return true;
}

uint32_t NextSeed() {
    static uint32_t counter = 0x2545F491u;
    counter = counter * 1664525u + 1013904223u;
    return counter == 0 ? 1u : counter;
}

}  // namespace

ParticleSystem::ParticleSystem(std::string name) : Node(std::move(name)), rng_(NextSeed()) {}

ParticleSystem::~ParticleSystem() {
    if (particles_.capacity() == 0) return;
    auto& spare = SpareRooms();
    if (spare.size() >= kSpareRooms) return;
    particles_.clear();
    spare.push_back(std::move(particles_));
}

std::vector<std::vector<ParticleSystem::Particle>>& ParticleSystem::SpareRooms() {
    // Never destroyed: systems freed during static destruction at exit still hand theirs in.
    static auto& spare = *new std::vector<std::vector<Particle>>();
    return spare;
}

void ParticleSystem::TakeSpareRoom() {
    auto& spare = SpareRooms();
    if (spare.empty()) return;
    particles_ = std::move(spare.back());
    spare.pop_back();
}

void ParticleSystem::Reseed() { rng_.Seed(NextSeed()); }

void ParticleSystem::SetTexture(std::string_view assetPath) {
    texture_ = TextureStore::Instance().Load(assetPath);
}

void ParticleSystem::Awake() {
    if (params_.playOnAwake) Play(false);
}

namespace {
// The systems below `node`, in the order FindAllOfType lists them (depth first, parents before
// their children), without making the list: what is done to them never changes the tree.
// Stops early when fn returns true.
template <class Fn>
bool AnyBelow(const Node& node, Fn& fn) {
    for (const auto& child : node.Children()) {
        if (auto* ps = dynamic_cast<ParticleSystem*>(child.get()); ps && fn(*ps)) return true;
        if (!child->Children().empty() && AnyBelow(*child, fn)) return true;
    }
    return false;
}
}  // namespace

template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn fn) {
    fn(*this);
    if (!withChildren || Children().empty()) return;
    auto each = [&fn](ParticleSystem& ps) {
        fn(ps);
        return false;
    };
    AnyBelow(*this, each);
}

float ParticleSystem::RandomRange(float a, float b) { return RangeOf(rng_(), a, b); }

float ParticleSystem::RangeOf(Generator::result_type value, float a, float b) {
    // std::uniform_real_distribution<float>(0, 1) over this engine, worked out: one step
    // (31 bits cover a float's 24), less the engine's minimum, over its range rounded to a
    // float (2^31), kept below 1. The same float for every value the engine can give.
    static_assert(Generator::min() == 1 && Generator::max() == 2147483646u);
    float t = static_cast<float>(static_cast<std::int64_t>(value - Generator::min())) * 0x1p-31f;
    if (t >= 1.0f) t = std::nextafter(1.0f, 0.0f);
    if (b < a) std::swap(a, b);
    return a + (b - a) * t;
}

void ParticleSystem::SetStartColor(Color color, bool withChildren) {
    ForEach(withChildren, [&](ParticleSystem& ps) { ps.params_.startColor = color; });
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        ps.SetUpdatePaused(false);
        ps.emitting_ = true;
        ps.playing_ = true;
        ps.cycleTime_ = 0.0f;
        ps.emitDebt_ = 0.0f;
        if (ps.params_.burst > 0) ps.Emit(ps.params_.burst);
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEach(withChildren, [clear](ParticleSystem& ps) {
        ps.emitting_ = false;
        ps.playing_ = false;
        if (clear) ps.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

bool ParticleSystem::IsPlaying(bool withChildren) const {
    if (playing_) return true;
    if (!withChildren) return false;
    auto playing = [](const ParticleSystem& ps) { return ps.playing_; };
    return AnyBelow(*this, playing);
}

void ParticleSystem::Emit(int count) {
    if (count > 0) SetUpdatePaused(false);
    const Params& p = params_;
    static_assert(Generator::max() - Generator::min() >= (1u << 24), "one engine step per float draw");
    static_assert(FoldsLikeTheRemainder<Generator>(), "the engine steps like std::minstd_rand");
    const int room = std::min(count, p.maxParticles - static_cast<int>(particles_.size()));
    if (room <= 0) return;
    if (particles_.capacity() == 0) TakeSpareRoom();
    if (World::NeverDrawn()) {
        // Only the lifetimes can be seen (in the counts and in when a cycle ends); the
        // other draws are still taken, one engine step each, so every lifetime is the
        // one a drawn world would give. The draws after one lifetime and before the
        // next are taken together.
        const size_t first = particles_.size();
        particles_.resize(first + static_cast<size_t>(room));
        Particle* q = particles_.data() + first;
        q[0].lifetime = std::max(0.01f, RangeOf(rng_.Jump<kDrawsBeforeLifetime + 1>(), p.lifetimeMin, p.lifetimeMax));
        for (int i = 1; i < room; ++i) {
            q[i].lifetime = std::max(
                0.01f, RangeOf(rng_.Jump<kDrawsAfterLifetime + kDrawsBeforeLifetime + 1>(), p.lifetimeMin, p.lifetimeMax));
        }
        rng_.Skip<kDrawsAfterLifetime>();
        return;
    }
    // A burst takes its room at once rather than growing the list a step at a time.
    if (room > 1) particles_.reserve(particles_.size() + static_cast<size_t>(room));
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < p.maxParticles; ++i) {
        Particle q;
        const float spawnAngle = RandomRange(0.0f, 2.0f * std::numbers::pi_v<float>);
        const float spawnRadius = p.shapeRadius * std::sqrt(RandomRange(0.0f, 1.0f));
        q.position = Vec2{std::cos(spawnAngle) * spawnRadius, std::sin(spawnAngle) * spawnRadius};
        const float dir = (p.directionDegrees + RandomRange(-0.5f, 0.5f) * p.spreadDegrees) *
                          std::numbers::pi_v<float> / 180.0f;
        const float speed = RandomRange(p.speedMin, p.speedMax);
        q.velocity = Vec2{std::cos(dir) * speed, std::sin(dir) * speed};
        q.lifetime = std::max(0.01f, RandomRange(p.lifetimeMin, p.lifetimeMax));
        q.size = RandomRange(p.sizeMin, p.sizeMax);
        q.rotation = RandomRange(0.0f, 360.0f);
        q.spin = RandomRange(p.spinMin, p.spinMax);
        particles_.push_back(q);
    }
}

void ParticleSystem::Update(float dt) {
    if (dt <= 0.0f) return;
    // Most systems of a screen wait for their moment: nothing to move, nothing to emit,
    // until Play or Emit wakes them.
    if (!emitting_ && particles_.empty()) {
        playing_ = false;
        SetUpdatePaused(true);
        return;
    }
    // Ages and moves the particles and drops the spent ones in one pass, keeping their order.
    Particle* const all = particles_.data();
    const size_t count = particles_.size();
    size_t kept = 0;
    if (World::NeverDrawn()) {
        // Up to the first spent particle nothing moves; from there on the living close up.
        size_t i = 0;
        for (; i < count; ++i) {
            Particle& q = all[i];
            q.age += dt;
            if (q.age >= q.lifetime) break;
        }
        kept = i;
        for (i = i + 1; i < count; ++i) {
            Particle& q = all[i];
            q.age += dt;
            if (q.age >= q.lifetime) continue;
            all[kept] = q;
            ++kept;
        }
    } else {
        const Vec2 pull = params_.gravity * dt;
        for (size_t i = 0; i < count; ++i) {
            Particle& q = all[i];
            q.age += dt;
            q.velocity += pull;
            q.position += q.velocity * dt;
            q.rotation += q.spin * dt;
            if (q.age >= q.lifetime) continue;
            if (kept != i) all[kept] = q;
            ++kept;
        }
    }
    if (kept != count) particles_.resize(kept);

    if (!emitting_) {
        // A finished cycle plays on until its last particle is gone.
        if (particles_.empty()) playing_ = false;
        return;
    }
    cycleTime_ += dt;
    float emitTime = dt;
    if (cycleTime_ >= params_.duration) {
        if (params_.looping && params_.duration > 0.0f) {
            // Wrap into the next cycle, with its burst.
            cycleTime_ = std::fmod(cycleTime_, params_.duration);
            if (params_.burst > 0) Emit(params_.burst);
        } else {
            emitTime = std::max(0.0f, dt - (cycleTime_ - params_.duration));
            emitting_ = false;
        }
    }
    emitDebt_ += emitTime * std::max(0.0f, params_.emissionRate);
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
}

void ParticleSystem::Draw(const DrawContext& ctx) {
    // A world said never to be drawn keeps no places for its particles.
    if (particles_.empty() || World::NeverDrawn()) return;
    const std::shared_ptr<Texture> tex = texture_ ? texture_ : SoftDot();
    std::vector<Vertex> verts;
    std::vector<int> idx;
    verts.reserve(particles_.size() * 4);
    idx.reserve(particles_.size() * 6);
    const Color base = params_.startColor;
    for (const Particle& q : particles_) {
        const float t = std::clamp(q.age / q.lifetime, 0.0f, 1.0f);
        const float size = q.size * (1.0f + (params_.endSizeFactor - 1.0f) * t);
        Color c = base;
        c.a *= (1.0f + (params_.endAlpha - 1.0f) * t) * ctx.opacity;
        if (c.a <= 0.0f || size <= 0.0f) continue;
        const float r = q.rotation * std::numbers::pi_v<float> / 180.0f;
        const Vec2 ax = Vec2{std::cos(r), std::sin(r)} * (size * 0.5f);
        const Vec2 ay = Vec2{-std::sin(r), std::cos(r)} * (size * 0.5f);
        const int first = static_cast<int>(verts.size());
        verts.push_back({ctx.transform.Apply(q.position - ax - ay), c, Vec2{0.0f, 0.0f}});
        verts.push_back({ctx.transform.Apply(q.position + ax - ay), c, Vec2{1.0f, 0.0f}});
        verts.push_back({ctx.transform.Apply(q.position + ax + ay), c, Vec2{1.0f, 1.0f}});
        verts.push_back({ctx.transform.Apply(q.position - ax + ay), c, Vec2{0.0f, 1.0f}});
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(first + k);
    }
    if (!verts.empty()) ctx.renderer.DrawTriangles(tex.get(), verts, idx);
}

}  // namespace eng
