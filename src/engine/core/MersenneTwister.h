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
        early_ = EarlyWordsOf(words_[0]);
    }

    result_type operator()() {
        if (early_ != nullptr) {
            if (next_ < kEarly) return Temper(early_[next_++]);
            LeaveEarlyWords();
        }
        if (next_ == kWords) {
            // The block is used up (every word twisted): the next one starts.
            twisted_ = 0;
            next_ = 0;
        }
        if (next_ == twisted_) TwistNext();
        return Temper(words_[next_++]);
    }

    // The same state in a library engine (equal to one seeded and drawn from alike).
    void CopyTo(std::mt19937& engine);

private:
    static constexpr int kWords = 624;
    static constexpr int kShift = 397;
    // The game reseeds from its draw plus the clock's millisecond, so those seeds are
    // all below 2000: for each, the first twisted words are worked out once and kept,
    // and a reseed with it costs nothing until its draws go past them.
    static constexpr std::uint32_t kKeptSeeds = 2048;
    static constexpr int kEarly = 16;

    static std::uint32_t Temper(std::uint32_t y) {
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }

    // The kept words of a seed (filled at its first use), or none past the kept range.
    // Only the game's thread draws from these sources.
    static const std::uint32_t* EarlyWordsOf(std::uint32_t seed) {
        if (seed >= kKeptSeeds) return nullptr;
        std::uint32_t* kept = keptEarly_[seed];
        if (!keptFilled_[seed]) {
            MersenneTwister full(seed, false);
            for (int k = 0; k < kEarly; ++k) full.TwistNext();
            for (int k = 0; k < kEarly; ++k) kept[k] = full.words_[k];
            keptFilled_[seed] = true;
        }
        return kept;
    }

    // Back to the full state, as if the kept words given out so far had been twisted here.
    void LeaveEarlyWords() {
        early_ = nullptr;
        const int given = next_;
        while (twisted_ < given) TwistNext();
    }

    MersenneTwister(std::uint32_t seed, bool /*keptWords*/) {
        words_[0] = seed;
        seeded_ = 1;
    }

    // The chain runs in locals: written through words_, the count and the last word
    // would be read back from memory at every step (an int may share a word's storage).
    void SeedUpTo(int count) {
        int i = seeded_;
        if (i >= count) return;
        std::uint32_t x = words_[i - 1];
        const auto step = [&x](std::uint32_t index) { x = 1812433253u * (x ^ (x >> 30)) + index; return x; };
        for (; i + 4 <= count; i += 4) {
            const auto base = static_cast<std::uint32_t>(i);
            words_[i] = step(base);
            words_[i + 1] = step(base + 1);
            words_[i + 2] = step(base + 2);
            words_[i + 3] = step(base + 3);
        }
        for (; i < count; ++i) words_[i] = step(static_cast<std::uint32_t>(i));
        seeded_ = i;
    }

    // Twists the next word of the block, in place as the library does it: the words
    // past it are still the last block's (or the seed's), those before it are new.
    void TwistNext() {
        const int i = twisted_;
        const int far = i < kWords - kShift ? i + kShift : i + kShift - kWords;
        const int after = i + 1 < kWords ? i + 1 : 0;
        if (seeded_ < kWords) SeedUpTo(i < kWords - kShift ? far + 1 : (i + 2 < kWords ? i + 2 : kWords));
        const std::uint32_t y = (words_[i] & 0x80000000u) | (words_[after] & 0x7fffffffu);
        words_[i] = words_[far] ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908b0dfu);
        twisted_ = i + 1;
    }

    std::uint32_t words_[kWords];
    int seeded_ = 0;   // words of the seed filled in so far (all of them once a block is done)
    int twisted_ = 0;  // words of the current block twisted so far
    int next_ = 0;     // next word of the block to give out
    const std::uint32_t* early_ = nullptr;  // the seed's kept words, while the draws are among them

    static inline std::uint32_t keptEarly_[kKeptSeeds][kEarly];
    static inline bool keptFilled_[kKeptSeeds];
};

}  // namespace eng
