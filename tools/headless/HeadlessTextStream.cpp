#include "tools/headless/HeadlessTextStream.h"

#include <algorithm>

#include "machine/devices/BasicRsrc.h"

namespace {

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
    for (int row = to; row > from; --row)
        if (!row_text(rsrc, row - 1).empty()) return row;
    return from;
}

}  // namespace

void THeadlessTextStream::PrintRows(const TBasicRsrc& rsrc, int from, int to)
{
    if (from >= to) return;
    std::string lines;
    for (int row = from; row < to; ++row) lines += row_text(rsrc, row) + '\n';
    mOut << lines;
    mOut.flush();
}

void THeadlessTextStream::RowsScrollingOff(const TBasicRsrc& rsrc, int firstRow, int count)
{
    std::lock_guard<std::mutex> lock(mLock);
    PrintRows(rsrc, std::max(firstRow, mPrinted), firstRow + count);
    // The printed rows left below the leaving ones move up with the rest.
    if (mPrinted > firstRow) mPrinted = firstRow + std::max(0, mPrinted - firstRow - count);
}

void THeadlessTextStream::RowsClearing(const TBasicRsrc& rsrc, int firstRow, int endRow)
{
    std::lock_guard<std::mutex> lock(mLock);
    // What the clearing takes away is printed first; the cleared rows are new again.
    const int from = std::max(firstRow, mPrinted);
    PrintRows(rsrc, from, end_of_text(rsrc, from, std::min<int>(endRow, rsrc.TxtRows)));
    mPrinted = std::min(mPrinted, firstRow);
}

void THeadlessTextStream::ProgramWaits(const TBasicRsrc& rsrc)
{
    std::lock_guard<std::mutex> lock(mLock);
    const int cursorRow = rsrc.CsrIdx / std::max<int>(rsrc.TxtCols, 1);
    PrintRows(rsrc, mPrinted, cursorRow);
    mPrinted = std::max(mPrinted, cursorRow);
}

void THeadlessTextStream::Finish(const TBasicRsrc& rsrc)
{
    std::lock_guard<std::recursive_mutex> screen(rsrc.ScrLock);
    std::lock_guard<std::mutex> lock(mLock);
    PrintRows(rsrc, mPrinted, end_of_text(rsrc, mPrinted, rsrc.TxtRows));
    mPrinted = rsrc.TxtRows;
}
