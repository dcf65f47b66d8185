#pragma once

#include <cstdint>
#include <random>

namespace eng {

// std::mt19937, output for output, with its seeding and its block twist done only as
// far as the draws reach. The game reseeds its shared source from itself before many
// single draws (each treasure, each enemy); the library engine fills all 624 words of
// the seed and twists them all at the next draw, where one draw needs 398 seed words
// and one twisted word.
class MersenneTwister {
public:
    using result_type = std::uint_fast32_t;  // as std::mt19937's, so distributions do the same sums
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xffffffffu; }

    explicit MersenneTwister(result_type seed = std::mt19937::default_seed) { Seed(seed); }

    void Seed(result_type seed) {
        words_[0] = static_cast<std::uint32_t>(seed);
        seeded_ = 1;
        twisted_ = 0;
        next_ = 0;
    }

    result_type operator()() {
        if (next_ == kWords) {
            // The block is used up (every word twisted): the next one starts.
            twisted_ = 0;
            next_ = 0;
        }
        if (next_ == twisted_) TwistNext();
        std::uint32_t y = words_[next_++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }

    // The same state in a library engine (equal to one seeded and drawn from alike).
    void CopyTo(std::mt19937& engine);

private:
    static constexpr int kWords = 624;
    static constexpr int kShift = 397;

    void SeedUpTo(int count) {
        for (; seeded_ < count; ++seeded_) {
            const std::uint32_t prev = words_[seeded_ - 1];
            words_[seeded_] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<std::uint32_t>(seeded_);
        }
    }

    // Twists the next word of the block, in place as the library does it: the words
    // past it are still the last block's (or the seed's), those before it are new.
    void TwistNext() {
        const int i = twisted_;
        const int far = (i + kShift) % kWords;
        if (seeded_ < kWords) SeedUpTo(i < kWords - kShift ? far + 1 : (i + 2 < kWords ? i + 2 : kWords));
        const std::uint32_t y = (words_[i] & 0x80000000u) | (words_[(i + 1) % kWords] & 0x7fffffffu);
        words_[i] = words_[far] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
        ++twisted_;
    }

    std::uint32_t words_[kWords];
    int seeded_ = 0;   // words of the seed filled in so far (all of them once a block is done)
    int twisted_ = 0;  // words of the current block twisted so far
    int next_ = 0;     // next word of the block to give out
};

}  // namespace eng
