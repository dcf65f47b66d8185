#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/Drawable.h"
#include "engine/ui/Texture.h"

namespace eng {

// A small sprite emitter for sparkles, smoke, heals and hits. Particles live in the
// node's local space (they move, turn and fade with it) and are drawn as one batch.
//
//   auto* heal = hud->AddChild<eng::ParticleSystem>("PotionHealing");
//   heal->Settings().startColor = eng::Color::FromHex("#ff4060");
//   heal->Settings().burst = 30;
//   heal->Play();
//
// Play, Stop, Clear, IsPlaying and SetStartColor act on child particle systems too
// (an effect is often a parent with a few layers), unless told otherwise.
// Particles move on game time. Their randomness comes from a generator of their
// own, not from Random::Shared(): effects differ in count with the frame rate, and
// they must not shift the game's seeded draws.
class ParticleSystem : public Node, public Drawable {
public:
    struct Params {
        float duration = 1.0f;       // seconds of emission per cycle
        bool looping = false;
        bool playOnAwake = false;
        float emissionRate = 20.0f;  // particles per second while emitting
        int burst = 0;               // particles at the start of each cycle
        int maxParticles = 200;
        float lifetimeMin = 0.6f, lifetimeMax = 1.0f;
        float speedMin = 80.0f, speedMax = 200.0f;  // canvas units per second
        float sizeMin = 20.0f, sizeMax = 40.0f;
        float endSizeFactor = 0.3f;   // size at death relative to birth
        Color startColor = Color::White();
        float endAlpha = 0.0f;        // alpha at death relative to birth
        // Emission shape: a circle of this radius; directions within spreadDegrees
        // around directionDegrees (0 = right, 90 = down; 360 = all around).
        float shapeRadius = 0.0f;
        float directionDegrees = -90.0f;
        float spreadDegrees = 360.0f;
        Vec2 gravity{0.0f, 0.0f};     // canvas units per second squared
        float spinMin = 0.0f, spinMax = 0.0f;  // degrees per second
    };

    explicit ParticleSystem(std::string name = "ParticleSystem");
    ~ParticleSystem() override;

    Params& Settings() { return params_; }
    const Params& Settings() const { return params_; }

    // The picture of one particle; none draws a soft round dot.
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    void SetTexture(std::string_view assetPath);

    void SetStartColor(Color color, bool withChildren = true);
    Color StartColor() const { return params_.startColor; }

    // Restarts the cycle (a playing system keeps its live particles).
    void Play(bool withChildren = true);
    // Stops emitting; with clear also removes the live particles at once.
    void Stop(bool withChildren = true, bool clear = false);
    // Removes the live particles; emission goes on if playing.
    void Clear(bool withChildren = true);
    // From Play until Stop, or until a finished cycle's last particle is gone
    // (here or in a child).
    bool IsPlaying(bool withChildren = true) const;
    int AliveCount() const { return static_cast<int>(particles_.size()); }
    // Emits n particles at once.
    void Emit(int count);
    // Takes the next seed of the sequence new systems draw from, as a new system would.
    void Reseed();
    // A chosen seed: the same seed and the same calls give the same particles.
    void Reseed(uint32_t seed) { rng_.Seed(seed); }

    void Draw(const DrawContext& context) override;

protected:
    void Awake() override;
    void Update(float dt) override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        float rotation = 0.0f;
        float spin = 0.0f;
    };
    // std::minstd_rand step for step (same seeding, same outputs), that can also skip
    // a number of steps at the cost of one: a world that is never drawn skips the
    // draws only a picture would use.
    class Generator {
    public:
        using result_type = std::uint_fast32_t;
        static constexpr result_type min() { return 1; }
        static constexpr result_type max() { return kModulus - 1; }
        explicit Generator(result_type seed) { Seed(seed); }
        void Seed(result_type seed) {
            state_ = seed % kModulus;
            if (state_ == 0) state_ = 1;
        }
        result_type operator()() {
            state_ = MulMod(state_, kMultiplier);
            return static_cast<result_type>(state_);
        }
        template <unsigned steps>
        void Skip() {
            static constexpr std::uint64_t power = Power(steps);
            state_ = MulMod(state_, power);
        }
        // `steps` steps at once; returns what the last of them would have.
        template <unsigned steps>
        result_type Jump() {
            Skip<steps>();
            return static_cast<result_type>(state_);
        }

        // a * b % kModulus for a, b below kModulus: the modulus is 2^31 - 1, so the high bits
        // fold back onto the low ones.
        static constexpr std::uint64_t MulMod(std::uint64_t a, std::uint64_t b) {
            const std::uint64_t x = a * b;
            std::uint64_t r = (x & kModulus) + (x >> 31);
            if (r >= kModulus) r -= kModulus;
            return r;
        }
        static constexpr std::uint64_t kMultiplier = 48271;
        static constexpr std::uint64_t kModulus = 2147483647;

    private:
        static constexpr std::uint64_t Power(unsigned steps) {
            std::uint64_t p = 1;
            for (unsigned i = 0; i < steps; ++i) p = p * kMultiplier % kModulus;
            return p;
        }
        std::uint64_t state_ = 1;
    };
    template <class Fn>
    void ForEach(bool withChildren, Fn fn);
    // Systems come and go with every floor and dialog: a finished one's room for particles
    // goes to the next one's first emission instead of back to the heap.
    static constexpr size_t kSpareRooms = 256;
    static std::vector<std::vector<Particle>>& SpareRooms();
    void TakeSpareRoom();
    float RandomRange(float a, float b);
    // RandomRange(a, b) for a draw `value` of the engine that was already taken.
    static float RangeOf(Generator::result_type value, float a, float b);

    Params params_;
    std::shared_ptr<Texture> texture_;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool playing_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    Generator rng_;
};

}  // namespace eng
