#include "tools/headless/HeadlessStdinTypist.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "machine/devices/BasicRsrc.h"

namespace {

// How long a look at the input or at a full key buffer lasts before `ended` is asked,
// unless a wake ends it.
constexpr int POLL_MILLIS = 20;
// Read no further ahead of the typing than this.
constexpr std::size_t READ_AHEAD = 4096;

}  // namespace

THeadlessStdinTypist::THeadlessStdinTypist(int fd) : mFd(fd), mWakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

THeadlessStdinTypist::~THeadlessStdinTypist()
{
    if (mWakeFd >= 0) ::close(mWakeFd);
}

void THeadlessStdinTypist::Wake()
{
    const uint64_t one = 1;
    // An eventfd's count takes the write unless it is full, when it is set already.
    const ssize_t written = ::write(mWakeFd, &one, sizeof one);
    (void)written;
}

void THeadlessStdinTypist::Sleep(bool forInput)
{
    pollfd waits[2] = {{mWakeFd, POLLIN, 0}, {mFd, POLLIN, 0}};
    const int ready = ::poll(waits, forInput ? 2 : 1, POLL_MILLIS);
    if (ready < 0 && errno != EINTR && forInput) mKeys.End();
    if (ready <= 0) return;
    if ((waits[0].revents & POLLIN) != 0) {
        // Taken back, so that a wake left from a run before does not keep the next awake.
        uint64_t count = 0;
        const ssize_t got = ::read(mWakeFd, &count, sizeof count);
        (void)got;
    }
    if (!forInput || (waits[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) return;
    char bytes[READ_AHEAD];
    const ssize_t got = ::read(mFd, bytes, sizeof bytes);
    if (got > 0)
        mKeys.Take(bytes, static_cast<std::size_t>(got));
    else if (got == 0 || errno != EINTR)
        mKeys.End();
}

void THeadlessStdinTypist::TypeInto(TBasicRsrc& rsrc)
{
    while (rsrc.KeyBuffer.Size() < TKeyBuffer::CAPACITY && (!mHeld.empty() || mKeys.Next(mHeld))) {
        rsrc.PushToKeyBuf(mHeld.data(), static_cast<long>(mHeld.size()));
        mHeld.clear();
    }
}

void THeadlessStdinTypist::Run(TBasicRsrc& rsrc, const std::function<bool()>& ended)
{
    while (!ended()) {
        TypeInto(rsrc);
        if (mKeys.Ended() && mHeld.empty() && mKeys.Waiting() == 0) return;
        // Else waiting for room in the key buffer, or for input too.
        Sleep(!mKeys.Ended() && mKeys.Waiting() < READ_AHEAD);
    }
}
