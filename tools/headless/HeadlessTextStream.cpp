/*
 * Turns the machine's screen events into a stream of printed rows, with mPrinted marking the rows
 * already sent and mPartRow with mPartText marking a cursor row sent without its line end.
 * Scrolling, clearing and waiting each print the rows about to be lost or finished, then move
 * mPrinted to where those rows now stand; Finish sends the rest. ShowWhenStill compares a snapshot
 * of the rows from mPrinted to the cursor across calls and prints only once it has stayed the same
 * for STILL_FOR. Every entry takes mLock, and Finish takes the screen's lock itself first.
 */
#include "tools/headless/HeadlessTextStream.h"

#include <algorithm>

#include "machine/devices/BasicRsrc.h"

namespace {

// A row of blanks only gives the empty string: find_last_not_of returns npos, and npos + 1 erases
// from 0.
std::string row_text(const TBasicRsrc& rsrc, int row)
{
    const int cols = rsrc.TxtCols;
    std::string text = rsrc.DisplayedTxt(static_cast<short>(row * cols), static_cast<short>(row * cols + cols - 1));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The row after the last one from `from` to `to` that holds text, or `from`.
int end_of_text(const TBasicRsrc& rsrc, int from, int to)
{
    // Walks up from `to`: with from 2, to 10 and the last text on row 5 it returns 6; with rows 2
    // to 9 blank it returns 2, and nothing is printed.
    for (int row = to; row > from; --row)
        if (!row_text(rsrc, row - 1).empty()) return row;
    return from;
}

}  // namespace

void THeadlessTextStream::PrintRows(const TBasicRsrc& rsrc, int from, int to)
{
    if (from >= to) return;
    std::string lines;
    for (int row = from; row < to; ++row) {
        std::string text = row_text(rsrc, row);
        if (row == mPartRow) {
            // The part printed already is not printed again: only what was added to
            // it since, and none of a row written over.
            text = text.rfind(mPartText, 0) == 0 ? text.substr(mPartText.size()) : std::string();
            mPartRow = -1;
        }
        lines += text + '\n';
    }
    mOut << lines;
    mOut.flush();
}

void THeadlessTextStream::EndPartRow(int from, int to)
{
    if (mPartRow < from || mPartRow >= to) return;
    mPartRow = -1;
    mOut << '\n';
    mOut.flush();
}

void THeadlessTextStream::RowsScrollingOff(const TBasicRsrc& rsrc, int firstRow, int count)
{
    std::lock_guard<std::mutex> lock(mLock);
    PrintRows(rsrc, std::max(firstRow, mPrinted), firstRow + count);
    // The printed rows left below the leaving ones move up with the rest.
    if (mPrinted > firstRow) mPrinted = firstRow + std::max(0, mPrinted - firstRow - count);
    // A partly printed row below the leaving ones moves up with them.
    if (mPartRow >= firstRow + count) mPartRow -= count;
}

void THeadlessTextStream::RowsClearing(const TBasicRsrc& rsrc, int firstRow, int endRow)
{
    std::lock_guard<std::mutex> lock(mLock);
    // What the clearing takes away is printed first; the cleared rows are new again.
    const int from = std::max(firstRow, mPrinted);
    PrintRows(rsrc, from, end_of_text(rsrc, from, std::min<int>(endRow, rsrc.TxtRows)));
    EndPartRow(firstRow, endRow);
    mPrinted = std::min(mPrinted, firstRow);
}

void THeadlessTextStream::ProgramWaits(const TBasicRsrc& rsrc)
{
    std::lock_guard<std::mutex> lock(mLock);
    // The max keeps a zero column count from dividing by zero.
    const int cursorRow = rsrc.CsrIdx / std::max<int>(rsrc.TxtCols, 1);
    PrintRows(rsrc, mPrinted, cursorRow);
    mPrinted = std::max(mPrinted, cursorRow);
}

void THeadlessTextStream::Finish(const TBasicRsrc& rsrc)
{
    std::lock_guard<std::recursive_mutex> screen(rsrc.ScrLock);
    std::lock_guard<std::mutex> lock(mLock);
    PrintRows(rsrc, mPrinted, end_of_text(rsrc, mPrinted, rsrc.TxtRows));
    EndPartRow(0, rsrc.TxtRows);
    mPrinted = rsrc.TxtRows;
}

void THeadlessTextStream::ShowWhenStill(const TBasicRsrc& rsrc, std::chrono::steady_clock::time_point now)
{
    std::lock_guard<std::mutex> lock(mLock);
    // Clamped to the last row, so a cursor index past the last cell still names a row.
    const int cursorRow = std::min<int>(rsrc.CsrIdx / std::max<int>(rsrc.TxtCols, 1), rsrc.TxtRows - 1);
    if (cursorRow < mPrinted) return;
    // The cursor's index is part of the snapshot, so a cursor that moves restarts the still time.
    std::string looked = std::to_string(rsrc.CsrIdx) + '\n';
    for (int row = mPrinted; row <= cursorRow; ++row) looked += row_text(rsrc, row) + '\n';
    if (looked != mLooked) {
        mLooked = std::move(looked);
        mLookedSince = now;
        return;
    }
    // mShown keeps a screen that stays still from going out again at every later call.
    if (now - mLookedSince < STILL_FOR || mLooked == mShown) return;
    mShown = mLooked;
    PrintRows(rsrc, mPrinted, cursorRow);
    mPrinted = cursorRow;
    const std::string text = row_text(rsrc, cursorRow);
    std::string added;
    if (mPartRow == cursorRow) {
        // Nothing goes out when the row was written over or nothing was added to it.
        if (text.rfind(mPartText, 0) != 0 || text.size() == mPartText.size()) return;
        added = text.substr(mPartText.size());
    } else {
        if (text.empty()) return;
        added = text;
        mPartRow = cursorRow;
    }
    mPartText = text;
    mOut << added;
    mOut.flush();
}
