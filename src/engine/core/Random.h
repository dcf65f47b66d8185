#pragma once

#include <cstdint>
#include <random>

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

    std::mt19937& Engine() {
        Settle();
        return engine_;
    }

private:
    // A seed takes effect at the next draw: the look-only source is reseeded with every
    // seeding of the shared one, often several times before it is drawn from again.
    void Settle() {
        if (!seedPending_) return;
        seedPending_ = false;
        engine_.seed(pendingSeed_);
    }

    std::mt19937 engine_{5489u};
    std::uint32_t pendingSeed_ = 0;
    bool seedPending_ = false;
};

}  // namespace eng
