#include "tools/headless/HeadlessStopSignals.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

THeadlessStopSignals::THeadlessStopSignals()
{
    sigemptyset(&mSignals);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&mSignals, signal);
    pthread_sigmask(SIG_BLOCK, &mSignals, nullptr);
    mSignalFd = signalfd(-1, &mSignals, SFD_CLOEXEC);
    mQuitFd = eventfd(0, EFD_CLOEXEC);
    mThread = std::thread([this] { Run(); });
}

THeadlessStopSignals::~THeadlessStopSignals()
{
    Quit();
    for (const int fd : {mSignalFd, mQuitFd}) {
        if (fd >= 0) ::close(fd);
    }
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
    if (mSignalFd < 0 || mQuitFd < 0) return;
    pollfd waits[2] = {{mSignalFd, POLLIN, 0}, {mQuitFd, POLLIN, 0}};
    for (;;) {
        // No time-out: the end wakes this thread itself, so the process never waits
        // for it to look again.
        if (::poll(waits, 2, -1) < 0) continue;
        if ((waits[1].revents & POLLIN) != 0) return;
        signalfd_siginfo taken{};
        if ((waits[0].revents & POLLIN) == 0 || ::read(mSignalFd, &taken, sizeof taken) != sizeof taken) continue;
        int none = 0;
        mCaught.compare_exchange_strong(none, static_cast<int>(taken.ssi_signo));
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
    if (signal == 0) return;
    std::signal(signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::raise(signal);
}
