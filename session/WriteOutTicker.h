#pragma once
// The tick that sends a run's printed bytes to the disk while the run never waits: a
// thread of its own asks, every INTERVAL while a run goes on, that the machine write
// out what its files keep (TVMachine::RequestWriteOut). The machine reads no clock
// for it: the request is a bit of the interrupt word it already reads.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class TWriteOutTicker {
public:
    // Half a second: a byte printed is on the disk within a second.
    static constexpr std::chrono::milliseconds INTERVAL{500};

    // `tick` asks the running machine; it answers false when no run goes on, and the
    // ticks then rest until the next Start.
    explicit TWriteOutTicker(std::function<bool()> tick);
    ~TWriteOutTicker();

    TWriteOutTicker(const TWriteOutTicker&) = delete;
    TWriteOutTicker& operator=(const TWriteOutTicker&) = delete;

    // A run has started: tick until it has ended.
    void Start();
    // Ends the thread; no tick comes afterwards, Start neither starts one.
    void Stop();

private:
    void Run();

    const std::function<bool()> mTick;
    std::mutex mLock;
    std::condition_variable mSignal;
    bool mTicking = false;   // under mLock
    uint64_t mStarts = 0;    // counts Starts, so that a tick's "no run" never undoes one; under mLock
    bool mStopping = false;  // under mLock
    std::thread mThread;
};
