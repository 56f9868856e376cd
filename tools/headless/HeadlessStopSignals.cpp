#include "tools/headless/HeadlessStopSignals.h"

#include <pthread.h>

#include <ctime>
#include <utility>

namespace {

// How long the signals' thread waits before it asks whether it should end.
constexpr long WAKE_NANOS = 100'000'000;

}  // namespace

THeadlessStopSignals::THeadlessStopSignals()
{
    sigemptyset(&mSignals);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&mSignals, signal);
    pthread_sigmask(SIG_BLOCK, &mSignals, nullptr);
    mThread = std::thread([this] { Run(); });
}

THeadlessStopSignals::~THeadlessStopSignals()
{
    mQuitting = true;
    if (mThread.joinable()) mThread.join();
}

void THeadlessStopSignals::OnSignal(std::function<void()> stop)
{
    std::lock_guard<std::mutex> lock(mLock);
    mStop = std::move(stop);
}

void THeadlessStopSignals::Run()
{
    const timespec wake{0, WAKE_NANOS};
    while (!mQuitting.load()) {
        const int signal = sigtimedwait(&mSignals, nullptr, &wake);
        if (signal <= 0) continue;
        int none = 0;
        mCaught.compare_exchange_strong(none, signal);
        std::lock_guard<std::mutex> lock(mLock);
        if (mStop) mStop();
    }
}

void THeadlessStopSignals::EndByCaughtSignal()
{
    mQuitting = true;
    if (mThread.joinable()) mThread.join();
    const int signal = mCaught.load();
    if (signal == 0) return;
    std::signal(signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::raise(signal);
}
