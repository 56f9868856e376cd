#include "tools/headless/HeadlessStopSignals.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

THeadlessStopSignals::THeadlessStopSignals()
{
    mQuitFd = eventfd(0, EFD_CLOEXEC);
    mThread = std::thread([this] { Run(); });
}

THeadlessStopSignals::~THeadlessStopSignals()
{
    Quit();
    if (mQuitFd >= 0) ::close(mQuitFd);
}

void THeadlessStopSignals::OnSignal(std::function<void()> stop)
{
    std::lock_guard<std::mutex> lock(mLock);
    mStop = std::move(stop);
}

void THeadlessStopSignals::Run()
{
    // Without either descriptor the signals stay blocked and pending until the end,
    // which then takes the first of them.
    if (mSignals.Fd() < 0 || mQuitFd < 0) return;
    pollfd waits[2] = {{mSignals.Fd(), POLLIN, 0}, {mQuitFd, POLLIN, 0}};
    for (;;) {
        // No time-out: the end wakes this thread itself, so the process never waits
        // for it to look again.
        if (::poll(waits, 2, -1) < 0) continue;
        if ((waits[1].revents & POLLIN) != 0) return;
        const int taken = (waits[0].revents & POLLIN) != 0 ? mSignals.Take() : 0;
        if (taken == 0) continue;
        int none = 0;
        mCaught.compare_exchange_strong(none, taken);
        std::lock_guard<std::mutex> lock(mLock);
        if (mStop) mStop();
    }
}

void THeadlessStopSignals::Quit()
{
    if (!mThread.joinable()) return;
    const uint64_t one = 1;
    // An eventfd's count takes the write unless it is full, when it is set already.
    const ssize_t written = ::write(mQuitFd, &one, sizeof one);
    (void)written;
    mThread.join();
}

void THeadlessStopSignals::EndByCaughtSignal()
{
    Quit();
    const int signal = mCaught.load();
    if (signal != 0) platform::StopSignals::EndBy(signal);
}
