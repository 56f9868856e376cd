#pragma once
// Time as the machine and the music player see it. Tests replace it so that timing
// code runs without sleeping. Calls come from the machine thread and the music
// player's thread, so an implementation must not block for long.

#include <cstdint>
#include <ctime>

class THostClock {
public:
    virtual ~THostClock() = default;
    // Microseconds of a monotonic clock.
    virtual int64_t NowMicros() const = 0;
    virtual void SleepMicros(int64_t micros) const = 0;
    // The local date and time of day now (DATE$, TIME$); the C library's by default.
    virtual std::tm LocalTime() const
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local;
    }
};
