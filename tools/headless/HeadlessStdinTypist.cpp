#include "tools/headless/HeadlessStdinTypist.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "machine/devices/BasicRsrc.h"

namespace {

// How long a look at the input or at a full key buffer lasts before `ended` is asked.
constexpr int POLL_MILLIS = 20;
// Read no further ahead of the typing than this.
constexpr std::size_t READ_AHEAD = 4096;

}  // namespace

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
        if (mKeys.Ended() || mKeys.Waiting() >= READ_AHEAD) {
            // Waiting for room in the key buffer.
            std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MILLIS));
            continue;
        }
        pollfd input{mFd, POLLIN, 0};
        const int ready = ::poll(&input, 1, POLL_MILLIS);
        if (ready < 0 && errno != EINTR) {
            mKeys.End();
        } else if (ready > 0) {
            char bytes[READ_AHEAD];
            const ssize_t got = ::read(mFd, bytes, sizeof bytes);
            if (got > 0)
                mKeys.Take(bytes, static_cast<std::size_t>(got));
            else if (got == 0 || errno != EINTR)
                mKeys.End();
        }
    }
}
