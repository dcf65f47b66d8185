#include "engine/core/MersenneTwister.h"

#include <sstream>

namespace eng {

void MersenneTwister::CopyTo(std::mt19937& engine) {
    if (early_ != nullptr) LeaveEarlyWords();
    SeedUpTo(kWords);
    // The library twists a whole block at its first draw; a freshly seeded one has
    // not yet, and says so by pointing past its last word.
    int at = next_;
    if (twisted_ == 0) {
        at = kWords;
    } else {
        while (twisted_ < kWords) TwistNext();
    }
    std::ostringstream out;
    for (std::uint32_t w : words_) out << w << ' ';
    out << at;
    std::istringstream in(out.str());
    in >> engine;
}

}  // namespace eng
