#pragma once
// SIGTERM, SIGINT and SIGHUP end kivo-headless as the time-out ends a run: the run
// stops, what its files keep is written (or the file that refused it named), the
// screen is printed, and then the process ends by the signal, as it would have.
//
// No handler runs: the signals are blocked in every thread, this object's first, and
// a thread of its own reads them (platform/StopSignals.h), so what it then does need
// not be safe in a handler. The thread sleeps until a signal comes or the object ends it:
// the process's end never waits for it to wake.

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/StopSignals.h"

class THeadlessStopSignals {
public:
    // Blocks the signals in the calling thread, which every later thread inherits: make
    // it before any other thread starts.
    THeadlessStopSignals();
    ~THeadlessStopSignals();

    THeadlessStopSignals(const THeadlessStopSignals&) = delete;
    THeadlessStopSignals& operator=(const THeadlessStopSignals&) = delete;

    // What a signal does, on the signals' thread; empty for nothing.
    void OnSignal(std::function<void()> stop);
    // The first signal taken; 0 when none came.
    int Caught() const { return mCaught.load(); }
    // Ends the process by the signal taken, its usual way; returns when none came.
    void EndByCaughtSignal();

private:
    void Run();
    // Wakes the thread and waits until it has ended.
    void Quit();

    platform::StopSignals mSignals;
    int mQuitFd = -1;  // an eventfd: written once, to end the thread
    std::atomic<int> mCaught{0};
    std::mutex mLock;
    std::function<void()> mStop;  // under mLock
    std::thread mThread;
};
