#pragma once
// The random numbers of RND and RANDOMIZE: the 32-bit Mersenne twister (MT19937), seeded
// and drawn as std::mt19937 is. std::mt19937 keeps its words in uint_fast32_t, 64 bits
// here; the same engine over 32-bit words draws the same numbers and renews its state
// in half the memory traffic.

#include <atomic>
#include <cstdint>
#include <random>
#include <thread>

using TMersenneTwister = std::mersenne_twister_engine<uint32_t, 32, 624, 397, 31, 0x9908B0DFu, 11, 0xFFFFFFFFu, 7,
                                                      0x9D2C5680u, 15, 0xEFC60000u, 18, 1812433253u>;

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
        mEngine.seed(static_cast<uint32_t>(seed));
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
        mEngine.seed(seed);
        return DrawHeld();
    }
    // RANDOMIZE as the Microsoft family has it: the seed also gives the number RND(0)
    // gives until the next draw, the first of its sequence; that draw gives the next one,
    // never the same again (a game's X=RND(0):Y=RND would get X=Y every time).
    void SeedAndShowFirst(int32_t seed)
    {
        const TGuard guard(mBusy);
        mEngine.seed(static_cast<uint32_t>(seed));
        DrawHeld();
    }
    // The sequence from its start, as the process began it, with no number drawn yet.
    void Restart()
    {
        const TGuard guard(mBusy);
        mEngine.seed(TMersenneTwister::default_seed);
        mLast = 0;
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

    static float Unit(uint32_t word) { return static_cast<float>(word >> 8) * 0x1p-24f; }
    float DrawHeld()
    {
        mLast = Unit(mEngine());
        return mLast;
    }

    std::atomic_flag mBusy;
    TMersenneTwister mEngine;
    float mLast = 0;
};

extern TRandomNumbers gRandomNumbers;
