#pragma once
// The random numbers of RND and RANDOMIZE: the 32-bit Mersenne twister (MT19937), seeded
// and drawn as std::mt19937 is, in state that is set before the program starts, so that
// the run loop's RND draws inline without asking whether it was made yet.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

// The 32-bit Mersenne twister: the same numbers as std::mt19937 from the same seed.
class TMersenneTwister {
public:
    static constexpr uint32_t DEFAULT_SEED = 5489;

    constexpr TMersenneTwister() { Seed(DEFAULT_SEED); }

    constexpr void Seed(uint32_t seed)
    {
        mWords[0] = seed;
        for (uint32_t i = 1; i < SIZE; ++i) mWords[i] = 1812433253u * (mWords[i - 1] ^ (mWords[i - 1] >> 30)) + i;
        mNext = SIZE;
    }

    uint32_t operator()()
    {
        if (mNext >= SIZE) [[unlikely]]
            Twist();
        uint32_t y = mWords[mNext++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        return y ^ (y >> 18);
    }

private:
    static constexpr uint32_t SIZE = 624;
    static constexpr uint32_t SHIFT = 397;

    static constexpr uint32_t Mixed(uint32_t upper, uint32_t lower, uint32_t far)
    {
        const uint32_t y = (upper & 0x80000000u) | (lower & 0x7FFFFFFFu);
        return far ^ (y >> 1) ^ ((y & 1u) != 0 ? 0x9908B0DFu : 0u);
    }
    // All the words anew. Split where the word SHIFT on wraps to the front, so that each
    // part reads its words at a fixed distance and the compiler may take several at once.
    [[gnu::noinline]] void Twist()
    {
        uint32_t i = 0;
        for (; i < SIZE - SHIFT; ++i) mWords[i] = Mixed(mWords[i], mWords[i + 1], mWords[i + SHIFT]);
        for (; i < SIZE - 1; ++i) mWords[i] = Mixed(mWords[i], mWords[i + 1], mWords[i + SHIFT - SIZE]);
        mWords[SIZE - 1] = Mixed(mWords[SIZE - 1], mWords[0], mWords[SHIFT - 1]);
        mNext = 0;
    }

    uint32_t mWords[SIZE]{};
    uint32_t mNext = SIZE;
};

// The numbers of the whole process: every run continues the sequence where the previous
// one left it unless RANDOMIZE seeds it anew, and RND(0) repeats the last number drawn
// (0 before the first draw). Machines of different runs may overlap for a moment, so the
// state is guarded; by a spin lock, since the lock is all but never contended and RND is
// called in tight loops, where a mutex's lock and unlock calls cost more than the draw.
class TRandomNumbers {
public:
    void Seed(int32_t seed)
    {
        const TGuard guard(mBusy);
        mEngine.Seed(static_cast<uint32_t>(seed));
    }
    // A new number in [0, 1): 24 random bits, so that rounding to single precision can
    // never make it 1.
    float Draw()
    {
        const TGuard guard(mBusy);
        return DrawHeld();
    }
    // The first number of the sequence that `seed` starts.
    float DrawFirst(uint32_t seed)
    {
        const TGuard guard(mBusy);
        mEngine.Seed(seed);
        return DrawHeld();
    }
    float Last()
    {
        const TGuard guard(mBusy);
        return mLast;
    }

private:
    class TGuard {
    public:
        explicit TGuard(std::atomic_flag& busy) : mFlag(busy)
        {
            while (mFlag.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
        }
        ~TGuard() { mFlag.clear(std::memory_order_release); }
        TGuard(const TGuard&) = delete;
        TGuard& operator=(const TGuard&) = delete;

    private:
        std::atomic_flag& mFlag;
    };

    float DrawHeld()
    {
        mLast = static_cast<float>(mEngine() >> 8) * 0x1p-24f;
        return mLast;
    }

    std::atomic_flag mBusy;
    TMersenneTwister mEngine;
    float mLast = 0;
};

extern constinit TRandomNumbers gRandomNumbers;
