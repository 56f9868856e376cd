/*
 * Keeps break points as a sorted vector of (number, later) pairs, so Add and Remove find their
 * place by binary search and Contains can match either the number's every-line entry or the exact
 * line.
 */
#include "debugger/BreakPointSet.h"

#include <algorithm>

void TBreakPointSet::Add(int32_t line, int32_t later)
{
    std::lock_guard lock(mLock);
    const std::pair key{line, later};
    const auto at = std::lower_bound(mLines.begin(), mLines.end(), key);
    if (at == mLines.end() || *at != key) mLines.insert(at, key);
}

void TBreakPointSet::Remove(int32_t line, int32_t later)
{
    std::lock_guard lock(mLock);
    const std::pair key{line, later};
    const auto at = std::lower_bound(mLines.begin(), mLines.end(), key);
    if (at != mLines.end() && *at == key) mLines.erase(at);
}

bool TBreakPointSet::Contains(int32_t line, int32_t later) const
{
    std::lock_guard lock(mLock);
    // A line stops if its number has an every-line entry or an entry for exactly this count of
    // later lines.
    return std::binary_search(mLines.begin(), mLines.end(), std::pair{line, EVERY_LINE}) ||
           std::binary_search(mLines.begin(), mLines.end(), std::pair{line, later});
}

std::vector<int32_t> TBreakPointSet::Lines() const
{
    std::lock_guard lock(mLock);
    std::vector<int32_t> lines;
    // Pairs of one number sit next to each other in the sorted vector, so comparing with the last
    // number pushed drops repeats.
    for (const auto& [line, later] : mLines)
        if (lines.empty() || lines.back() != line) lines.push_back(line);
    return lines;
}
