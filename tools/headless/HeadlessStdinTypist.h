#pragma once
// The typing of --pipe when no --keys is given and standard input is not a terminal:
// what arrives on standard input is typed into the running machine's key buffer as
// keys (TypedInputKeys.h), as fast as the buffer takes them. The end of the input is
// the end of the typing, as after the last key of --keys. Input read but not typed
// when a run ends waits for the next run.

#include <functional>

#include "tools/headless/TypedInputKeys.h"

class TBasicRsrc;

class THeadlessStdinTypist {
public:
    // `fd`: the input to read (standard input in the driver).
    explicit THeadlessStdinTypist(int fd);
    ~THeadlessStdinTypist();

    THeadlessStdinTypist(const THeadlessStdinTypist&) = delete;
    THeadlessStdinTypist& operator=(const THeadlessStdinTypist&) = delete;

    // Reads and types until the input ends or `ended` says the run is over; never
    // blocks for long without looking at `ended`, and not at all once Wake is called.
    void Run(TBasicRsrc& rsrc, const std::function<bool()>& ended);
    // Wakes Run to ask `ended` again (any thread): the run's end calls it once `ended`
    // holds.
    void Wake();

private:
    // Types the keys waiting while the key buffer has room.
    void TypeInto(TBasicRsrc& rsrc);

    // Sleeps until there is input, room in the key buffer, or a wake.
    void Sleep(bool forInput);

    int mFd;
    int mWakeFd;  // an eventfd, readable after Wake; -1 when none could be made
    TTypedInputKeys mKeys;
    std::string mHeld;  // a key read that found the buffer full
};
