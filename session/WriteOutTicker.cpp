/*
 * Ticks with one thread, started at the first Start. The thread waits until ticking is on, then
 * calls mTick every INTERVAL with the lock released, until a tick answers false or Stop sets
 * mStopping. mStarts keeps a Start that comes during a tick from being undone by that tick's
 * answer.
 */
#include "session/WriteOutTicker.h"

#include <utility>

TWriteOutTicker::TWriteOutTicker(std::function<bool()> tick) : mTick(std::move(tick)) {}

TWriteOutTicker::~TWriteOutTicker()
{
    Stop();
}

void TWriteOutTicker::Start()
{
    std::lock_guard<std::mutex> lock(mLock);
    // After Stop no Start counts, so no new thread can be made once the old one is joined.
    if (mStopping) return;
    ++mStarts;
    mTicking = true;
    // The thread comes with the first run: a session that runs nothing has none.
    if (!mThread.joinable()) mThread = std::thread([this] { Run(); });
    mSignal.notify_all();
}

void TWriteOutTicker::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        mStopping = true;
    }
    mSignal.notify_all();
    if (mThread.joinable()) mThread.join();
}

void TWriteOutTicker::Run()
{
    std::unique_lock<std::mutex> lock(mLock);
    for (;;) {
        mSignal.wait(lock, [this] { return mTicking || mStopping; });
        // wait_for returns true only when stopping. A timeout means a full INTERVAL has passed,
        // and a tick is due.
        if (mSignal.wait_for(lock, INTERVAL, [this] { return mStopping; })) return;
        const uint64_t starts = mStarts;
        lock.unlock();
        const bool running = mTick();
        lock.lock();
        // A Start that came during the tick changes mStarts, so ticking stays on even though the
        // tick answered false.
        if (!running && starts == mStarts) mTicking = false;
    }
}
