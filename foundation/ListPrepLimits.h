#pragma once
// What the work on a list before its compile may do when a run asks for it. Reading
// the file, converting its text and making the compiler's copy ask the run's stop
// check between pieces of work, and keep the texts they hold at once within the run's
// memory budget, as the compile itself does: a list of millions of lines is stopped
// or refused before its copies are made. The editor's own opens go without either.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>

// Thrown when the stop check answers true.
struct TListPrepStopped {};
// Thrown when the texts held at once would pass the budget.
struct TListPrepTooLarge {};

class TListPrepLimits {
public:
    // Bytes worked on between two questions to the stop check: a piece takes well
    // under a millisecond.
    static constexpr std::size_t PIECE = std::size_t{1} << 20;

    // No stop check and no limit.
    TListPrepLimits() = default;
    TListPrepLimits(std::function<bool()> stopped, std::size_t limit) : mStopped(std::move(stopped)), mLimit(limit) {}

    // Throws TListPrepStopped when the stop check answers true.
    void Poll() const
    {
        if (mStopped && mStopped()) throw TListPrepStopped{};
    }
    // Throws TListPrepTooLarge when `bytes` held at once would pass the limit. A stop
    // asked for comes first: the run then ends as Break, not with a memory error.
    void Charge(std::size_t bytes) const
    {
        Poll();
        if (bytes > mLimit) throw TListPrepTooLarge{};
    }
    // The same stop check, with `held` bytes already taken from the limit (a text
    // that stays while the work goes on).
    TListPrepLimits Beside(std::size_t held) const { return {mStopped, held < mLimit ? mLimit - held : 0}; }
    // Calls `work(from, to)` on [0, size) a piece at a time, polling before each.
    template <typename TWork>
    void InPieces(std::size_t size, TWork work) const
    {
        for (std::size_t from = 0; from < size; from += PIECE) {
            Poll();
            work(from, std::min(size, from + PIECE));
        }
    }

private:
    std::function<bool()> mStopped;
    std::size_t mLimit = static_cast<std::size_t>(-1);
};
