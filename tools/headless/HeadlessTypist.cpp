/*
 * Types a key string into the key buffer, moving mNext over characters, function-key steps and
 * wait steps. TypeInto pushes until the buffer is full or a wait step is reached; Run repeats it,
 * waiting on the clock either a short while for room or until a wait step is due. Begin comes
 * before Run, so that waits count from the run's start and a simulated clock counts the typist in
 * until End.
 */
#include "tools/headless/HeadlessTypist.h"

#include <charconv>

#include "machine/devices/BasicRsrc.h"
#include "machine/music/MusicClock.h"
#include "machine/music/SimulatedMusicClock.h"
#include "machine/text/TextMeasure.h"

namespace {

// How long typing waits before it looks for room in a full key buffer again.
constexpr int64_t ROOM_POLL_MICROS = 2000;

}  // namespace

int64_t THeadlessTypist::PendingWait() const
{
    // A wait step starts with a zero byte and 'w'; digits that do not parse give 0, so such a step
    // passes at once. Example: "\0w250;" gives 250.
    if (mNext + 1 >= mKeys.size() || mKeys[mNext] != '\0' || mKeys[mNext + 1] != 'w') return -1;
    const std::size_t end = mKeys.find(';', mNext + 2);
    int64_t millis = 0;
    const char* first = mKeys.data() + mNext + 2;
    const char* last = mKeys.data() + (end == std::string::npos ? mKeys.size() : end);
    if (std::from_chars(first, last, millis).ec != std::errc()) return 0;
    return millis;
}

void THeadlessTypist::PassWait()
{
    const std::size_t end = mKeys.find(';', mNext + 2);
    mNext = end == std::string::npos ? mKeys.size() : end + 1;
}

void THeadlessTypist::TypeInto(TBasicRsrc& rsrc)
{
    while (!Done() && PendingWait() < 0 && rsrc.KeyBuffer.Size() < TKeyBuffer::CAPACITY) {
        const int funcKey = mNext + 1 < mKeys.size() && mKeys[mNext] == '\0' ? mKeys[mNext + 1] : 0;
        if (funcKey >= 1 && funcKey <= TKeyBuffer::FUNC_KEY_COUNT) {
            // The key is pressed only into an empty buffer; returning lets Run wait for room and
            // look again.
            if (rsrc.KeyBuffer.Size() != 0) return;
            if (mPress) mPress(funcKey);
            mNext += 2;
            continue;
        }
        // One character a key; the buffer drops one it cannot hold whole.
        const std::size_t n = text_measure::utf8_sequence_length(mKeys, mNext);
        rsrc.PushToKeyBuf(mKeys.data() + mNext, static_cast<long>(n));
        mNext += n;
    }
}

void THeadlessTypist::Begin(const TMusicClock& clock, TSimulatedMusicClock* simulated)
{
    mClock = &clock;
    mWaitsFrom = clock.NowMicros();
    if (simulated != nullptr && !Done()) {
        simulated->AddParticipant();
        mSimulated = simulated;
    }
}

void THeadlessTypist::Run(TBasicRsrc& rsrc, const std::function<bool()>& ended)
{
    const TMusicClock& clock = mClock != nullptr ? *mClock : TSystemMusicClock::Instance();
    std::unique_lock<std::mutex> lock(mWaitLock);
    while (!Done() && !ended()) {
        TypeInto(rsrc);
        if (Done()) break;
        int64_t until = clock.NowMicros() + ROOM_POLL_MICROS;
        const int64_t wait = PendingWait();
        if (wait >= 0) {
            // Counted from mWaitsFrom, not from now: waits of 100 and 200 end 100 and 300 ms after
            // Begin, however long the typing between them took.
            until = mWaitsFrom + wait * 1000;
            if (clock.NowMicros() >= until) {
                // The next wait counts from when this one was due, not from when it was noticed.
                mWaitsFrom = until;
                PassWait();
                continue;
            }
        }
        clock.WaitUntil(lock, mWaitSignal, until, ended);
    }
    // Also reached when the run ended early, so a simulated clock never keeps waiting on this
    // typist.
    End();
}

void THeadlessTypist::Wake()
{
    // Under the lock: Run asks `ended` under it before each wait, so the wake cannot
    // fall between its look and its sleep.
    std::lock_guard<std::mutex> lock(mWaitLock);
    mWaitSignal.notify_all();
}

void THeadlessTypist::End()
{
    // Does nothing after the first call; the destructor calls it too.
    if (mSimulated == nullptr) return;
    mSimulated->RemoveParticipant();
    mSimulated = nullptr;
}
