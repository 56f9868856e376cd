#pragma once
// SIGTERM, SIGINT and SIGHUP (a `kill`, Ctrl+C, a closed terminal or a logout) taken
// as a request to stop, read from a descriptor rather than in a handler, so that what
// a program then does need not be safe in a handler: it stops its run between two
// statements, writes what its files keep, and ends its own way.
//
// The signals are blocked in the thread that makes the object, and every thread
// started after inherits the mask: make it first in main(), before any other thread.

#include <spawn.h>

#include <csignal>

namespace platform {

// SIGTERM, SIGINT and SIGHUP.
inline constexpr int kStopSignalCount = 3;

class StopSignals {
public:
    // Blocks the signals and opens the descriptor that reads them.
    StopSignals();
    // Closes the descriptor; the signals stay blocked, so one that comes later waits
    // unread until the process ends.
    ~StopSignals();

    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Readable while a signal waits; -1 when none could be opened (the signals then
    // wait, blocked, until the process ends).
    int Fd() const { return mFd; }
    // The signal waiting, taken; 0 when none waits. Never blocks.
    int Take();

    // Ends the process by `signal`, the way it ends with no handler.
    static void EndBy(int signal);

    // The signal mask a program this process starts must begin with: the calling
    // thread's, less the stop signals that were not blocked before the first
    // StopSignals blocked them. The blocking is this process's own way of reading
    // them; a program it starts must still end by them.
    static sigset_t MaskForChildren();
    // Sets the calling thread's mask to MaskForChildren(): for a child made by fork,
    // before it runs another program (safe there, between fork and exec).
    static void SetMaskForChild();
    // Has posix_spawn start its program with MaskForChildren(); false when it cannot.
    static bool SetMaskForSpawn(posix_spawnattr_t& attributes);

private:
    sigset_t mSignals;
    int mFd = -1;
};

// While it lives, the calling thread lets through the stop signals StopSignals blocked,
// so that a program started meanwhile by a means that takes no setting for its child
// (QDesktopServices) begins with them as before. One that comes meanwhile is caught and
// sent again once they are blocked again, to be read from the descriptor as any other.
class StopSignalsLetThrough {
public:
    StopSignalsLetThrough();
    ~StopSignalsLetThrough();

    StopSignalsLetThrough(const StopSignalsLetThrough&) = delete;
    StopSignalsLetThrough& operator=(const StopSignalsLetThrough&) = delete;

private:
    struct sigaction mBefore[kStopSignalCount];
};

}  // namespace platform
