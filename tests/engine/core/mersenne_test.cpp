#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/core/MersenneTwister.h"
#include "engine/core/Random.h"

namespace eng {
namespace {

// The lazy engine must give the library's outputs whatever the draw count: a few after
// a seed (the usual case), past the words kept for the small seeds the game reseeds
// with, exactly up to the block's end, and across several blocks; and its copy into a
// library engine must go on (and compare) as the library's would. Every seed is used
// many times over, so the small ones are drawn both as first filled and as kept.
TEST(MersenneTwisterTest, DrawsAndCopiesAsTheLibraryEngine) {
    const std::uint32_t seeds[] = {0u, 1u, 999u, 1998u, 2047u, 2048u, 5489u, 0x9e3779b9u, 0xffffffffu};
    const int draws[] = {0, 1, 3, 15, 16, 17, 226, 227, 228, 623, 624, 625, 1300};
    for (std::uint32_t seed : seeds) {
        for (int count : draws) {
            std::mt19937 library(seed);
            MersenneTwister lazy(0);
            lazy.Seed(seed);
            for (int i = 0; i < count; ++i) ASSERT_EQ(lazy(), library()) << "seed " << seed << " draw " << i;
            std::mt19937 copy;
            lazy.CopyTo(copy);
            EXPECT_TRUE(copy == library) << "seed " << seed << " after " << count << " draws";
            std::uniform_int_distribution<int> pick(0, 99);
            for (int i = 0; i < 700; ++i) ASSERT_EQ(pick(copy), pick(library)) << "seed " << seed << " after copy " << i;
        }
    }
}

// Through the game's source: draws before and after handing out the library engine,
// and a reseed that takes the draws back, follow one library engine seeded alike.
TEST(MersenneTwisterTest, SharedSourceFollowsTheLibraryAcrossEngineLoans) {
    Random& shared = Random::Shared();
    std::mt19937 library(77);
    shared.Seed(77);
    auto same = [&](int n) {
        for (int i = 0; i < n; ++i) {
            std::uniform_int_distribution<int> pick(-5, 5000);
            ASSERT_EQ(shared.Range(-5, 5000), pick(library));
            ASSERT_EQ(shared.Value(), static_cast<float>(static_cast<double>(library()) / 4294967295.0));
        }
    };
    same(10);
    EXPECT_TRUE(shared.Engine() == library);
    shared.Engine()();
    library();
    same(400);
    shared.Seed(78);
    library.seed(78);
    same(5);
    EXPECT_TRUE(shared.Engine() == library);
    // A seed the game's own reseeding uses, lent out while its draws are still kept ones.
    shared.Seed(1234);
    library.seed(1234);
    same(2);
    EXPECT_TRUE(shared.Engine() == library);
    same(20);
}

}  // namespace
}  // namespace eng
