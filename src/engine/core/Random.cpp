/*
 * Draws come from the lazily seeded engine_ until Engine() lends out a library copy, which then
 * serves them until the next seeding.
 */
#include "engine/core/Random.h"

namespace eng {

Random& Random::Shared() {
    static Random shared;
    return shared;
}

Random& Random::Cosmetic() {
    static Random cosmetic;
    return cosmetic;
}

void Random::Seed(std::uint32_t seed) {
    // Drops a seed still waiting, which would otherwise replace this one at the next draw.
    seedPending_ = false;
    lent_ = false;
    engine_.Seed(seed);
    if (this == &Shared()) {
        Random& cosmetic = Cosmetic();
        // Altered, so the two sources do not give the same sequence.
        cosmetic.pendingSeed_ = seed ^ 0x9e3779b9u;
        cosmetic.seedPending_ = true;
    }
}

std::mt19937& Random::Engine() {
    Settle();
    if (!lent_) {
        // Copied once per seeding; copying again would repeat draws.
        engine_.CopyTo(lentEngine_);
        lent_ = true;
    }
    return lentEngine_;
}

int Random::Range(int minInclusive, int maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return WithEngine([&](auto& engine) {
        std::uniform_int_distribution<int> pick(minInclusive, maxInclusive);
        return pick(engine);
    });
}

float Random::Value() {
    // One 32-bit draw mapped onto [0, 1] with both ends reachable.
    return WithEngine([](auto& engine) { return static_cast<float>(static_cast<double>(engine()) / 4294967295.0); });
}

float Random::Range(float min, float max) {
    const float t = Value();
    const float v = min + (max - min) * t;
    // Float rounding must not step outside the asked range.
    if (min <= max) return v < min ? min : (v > max ? max : v);
    // A reversed range, such as 5 to 2, is clamped the other way round.
    return v > min ? min : (v < max ? max : v);
}

}  // namespace eng
