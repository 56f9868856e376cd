#pragma once
// The BASIC lines at which a debugged run stops. A list may write one number on more
// than one line, and each of those lines runs: a break point names its line by the
// number and by how many lines of that number the program has after it (see
// DebugProtocol.h, "Later"), or by the number alone for every line of it. The debug
// window's thread changes the set while the machine thread looks lines up in it, so
// every access takes the set's lock.

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

class TBreakPointSet {
public:
    // `later` for every line of the number.
    static constexpr int32_t EVERY_LINE = -1;

    // Adding a line already in the set, and removing one that is not, change nothing.
    void Add(int32_t line, int32_t later = EVERY_LINE);
    void Remove(int32_t line, int32_t later = EVERY_LINE);
    // Whether the line of `line` with `later` lines of its number after it stops.
    bool Contains(int32_t line, int32_t later) const;
    // The numbers that carry a break point, ascending, each once.
    std::vector<int32_t> Lines() const;

private:
    mutable std::mutex mLock;
    std::vector<std::pair<int32_t, int32_t>> mLines;  // (number, later), ascending
};
