#pragma once

#include <cstdint>
#include <random>

#include "engine/core/MersenneTwister.h"

namespace eng {

// The one uniform random source of the game. Single-threaded like the game.
class Random {
public:
    static Random& Shared();
    // A second source for what only changes the look (flickering lights, wisps,
    // scattered scenery). Drawn from every frame, these would otherwise make the
    // game's own draws depend on the frame rate. Seeding the shared source seeds
    // this one too, so a seeded run still replays frame for frame.
    static Random& Cosmetic();

    void Seed(std::uint32_t seed);
    // Uniform over [minInclusive, maxInclusive]. An empty range (max < min)
    // gives min without a draw.
    int Range(int minInclusive, int maxInclusive);
    // Uniform over [min, max].
    float Range(float min, float max);
    // Uniform over [0, 1].
    float Value();

    // The source as a library engine, for code that wants one. From here until the next
    // seeding every draw (through it or through this class) comes from that engine.
    std::mt19937& Engine();

private:
    // A seed takes effect at the next draw: the look-only source is reseeded with every
    // seeding of the shared one, often several times before it is drawn from again.
    void Settle() {
        if (!seedPending_) return;
        seedPending_ = false;
        lent_ = false;
        engine_.Seed(pendingSeed_);
    }
    template <class Draw>
    auto WithEngine(Draw&& draw) {
        Settle();
        return lent_ ? draw(lentEngine_) : draw(engine_);
    }

    MersenneTwister engine_{5489u};
    std::mt19937 lentEngine_;
    bool lent_ = false;  // the draws come from lentEngine_
    std::uint32_t pendingSeed_ = 0;
    bool seedPending_ = false;
};

}  // namespace eng
