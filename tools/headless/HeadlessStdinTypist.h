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
    explicit THeadlessStdinTypist(int fd) : mFd(fd) {}

    // Reads and types until the input ends or `ended` says the run is over; never
    // blocks for long without looking at `ended`.
    void Run(TBasicRsrc& rsrc, const std::function<bool()>& ended);

private:
    // Types the keys waiting while the key buffer has room.
    void TypeInto(TBasicRsrc& rsrc);

    int mFd;
    TTypedInputKeys mKeys;
    std::string mHeld;  // a key read that found the buffer full
};
