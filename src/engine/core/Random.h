#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The one uniform random source of the game. Single-threaded like the game.
class Random {
public:
    static Random& Shared();

    void Seed(std::uint32_t seed);
    // Uniform over [minInclusive, maxInclusive]. An empty range (max < min)
    // gives min without a draw.
    int Range(int minInclusive, int maxInclusive);
    // Uniform over [min, max].
    float Range(float min, float max);
    // Uniform over [0, 1].
    float Value();

    std::mt19937& Engine() { return engine_; }

private:
    std::mt19937 engine_{5489u};
};

}  // namespace eng
