/*
 * Turns the stop signals into readable events: the constructor blocks them in the calling thread
 * and opens a nonblocking signalfd that Take reads. The first construction records in gBlockedHere
 * which of them it newly blocked. MaskForChildren, SetMaskForSpawn and StopSignalsLetThrough undo
 * only that part, so a stop signal that was blocked before stays blocked.
 */
#include "platform/StopSignals.h"

#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <iterator>

namespace platform {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
// mBefore in the header is sized by kStopSignalCount, so the count and this list must stay equal.
static_assert(std::size(kStopSignals) == kStopSignalCount);

// The stop signals the first StopSignals blocked that were not blocked before it.
// Written once, before any other thread starts; only read after.
sigset_t gBlockedHere;
bool gBlockedHereKnown = false;

// The stop signals caught while a StopSignalsLetThrough lived, by their place above.
volatile sig_atomic_t gCaught[std::size(kStopSignals)];

void note_caught(int signal)
{
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        if (kStopSignals[i] == signal) gCaught[i] = 1;
}

}  // namespace

StopSignals::StopSignals()
{
    sigemptyset(&mSignals);
    for (const int signal : kStopSignals) sigaddset(&mSignals, signal);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &mSignals, &before);
    // A later StopSignals finds the signals blocked already, so only the first construction can
    // tell which were newly blocked.
    if (!gBlockedHereKnown) {
        sigemptyset(&gBlockedHere);
        for (const int signal : kStopSignals)
            if (sigismember(&before, signal) == 0) sigaddset(&gBlockedHere, signal);
        gBlockedHereKnown = true;
    }
    mFd = signalfd(-1, &mSignals, SFD_CLOEXEC | SFD_NONBLOCK);
}

StopSignals::~StopSignals()
{
    if (mFd >= 0) ::close(mFd);
}

int StopSignals::Take()
{
    signalfd_siginfo taken{};
    // The descriptor is nonblocking, so with no signal pending the read fails, and that is
    // reported as 0.
    if (mFd < 0 || ::read(mFd, &taken, sizeof taken) != sizeof taken) return 0;
    return static_cast<int>(taken.ssi_signo);
}

void StopSignals::EndBy(int signal)
{
    // The default action is restored first so that raise ends the process rather than reaching a
    // handler; the signal is unblocked in this thread so that raise delivers it at once.
    std::signal(signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::raise(signal);
}

sigset_t StopSignals::MaskForChildren()
{
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    if (gBlockedHereKnown) {
        for (const int signal : kStopSignals)
            if (sigismember(&gBlockedHere, signal) == 1) sigdelset(&mask, signal);
    }
    return mask;
}

void StopSignals::SetMaskForChild()
{
    const sigset_t mask = MaskForChildren();
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
}

StopSignalsLetThrough::StopSignalsLetThrough()
{
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        gCaught[i] = 0;
        struct sigaction catching {};
        // sa_flags stays 0, so the handler only sets a flag and calls are not restarted.
        catching.sa_handler = note_caught;
        sigemptyset(&catching.sa_mask);
        sigaction(kStopSignals[i], &catching, &mBefore[i]);
    }
    if (gBlockedHereKnown) pthread_sigmask(SIG_UNBLOCK, &gBlockedHere, nullptr);
}

StopSignalsLetThrough::~StopSignalsLetThrough()
{
    // Blocked again before the old handlers come back, so a signal that arrives in between stays
    // pending for the descriptor instead of meeting a restored action; a caught one is then sent
    // to the process again, to wait until it is read.
    if (gBlockedHereKnown) pthread_sigmask(SIG_BLOCK, &gBlockedHere, nullptr);
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        sigaction(kStopSignals[i], &mBefore[i], nullptr);
        if (gCaught[i] != 0) ::kill(::getpid(), kStopSignals[i]);
    }
}

bool StopSignals::SetMaskForSpawn(posix_spawnattr_t& attributes)
{
    const sigset_t mask = MaskForChildren();
    return posix_spawnattr_setsigmask(&attributes, &mask) == 0 &&
           posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK) == 0;
}

}  // namespace platform
