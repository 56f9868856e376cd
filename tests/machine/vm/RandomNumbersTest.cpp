// The machine's Mersenne twister draws what std::mt19937 draws from the same seed,
// across several renewals of its state, and its default seed is the standard one.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "machine/vm/RandomNumbers.h"

namespace {

TEST(MersenneTwister, DrawsTheStandardSequenceFromEverySeed)
{
    // Past three renewals of the 624 words; seeds at the ends of the range, the default,
    // and ones RANDOMIZE and RND(-n) give (a negative whole number, a single's bits).
    const uint32_t seeds[] = {0u, 1u, 5489u, 7u, 0xFFFF8000u, 0xC0A00000u, 0xFFFFFFFFu};
    for (const uint32_t seed : seeds) {
        TMersenneTwister ours;
        ours.seed(seed);
        std::mt19937 standard(seed);
        for (int n = 0; n < 2000; ++n) {
            const uint32_t expected = standard();
            ASSERT_EQ(ours(), expected) << "seed " << seed << ", draw " << n;
        }
    }
}

TEST(MersenneTwister, StartsFromTheStandardDefaultSeed)
{
    TMersenneTwister ours;
    std::mt19937 standard;
    for (int n = 0; n < 700; ++n) ASSERT_EQ(ours(), standard()) << "draw " << n;
}

}  // namespace
