#include "platform/StopSignals.h"

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace platform {

StopSignals::StopSignals()
{
    sigemptyset(&mSignals);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&mSignals, signal);
    pthread_sigmask(SIG_BLOCK, &mSignals, nullptr);
    mFd = signalfd(-1, &mSignals, SFD_CLOEXEC | SFD_NONBLOCK);
}

StopSignals::~StopSignals()
{
    if (mFd >= 0) ::close(mFd);
}

int StopSignals::Take()
{
    signalfd_siginfo taken{};
    if (mFd < 0 || ::read(mFd, &taken, sizeof taken) != sizeof taken) return 0;
    return static_cast<int>(taken.ssi_signo);
}

void StopSignals::EndBy(int signal)
{
    std::signal(signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::raise(signal);
}

}  // namespace platform
