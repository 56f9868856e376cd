#pragma once
// The text screen printed as a stream of lines (--pipe): a row is printed when it
// scrolls off the top of the console window, when it is cleared, or, for the rows above
// the cursor, when the program starts to wait (for a key, or in SLEEP); at the end the
// rows not printed yet follow. Each row is printed once, as it stood then: a row the
// program writes over after it was printed is not printed again. Rows lose their
// trailing blanks, as the screen printed at the end does.
//
// A program that polls INKEY$, or computes for long, never waits: once the screen has
// been still for a moment the rows above the cursor and the cursor's own row go out
// too, the cursor's row without its line end, so that a script waiting for a prompt
// sees it. What is added to that row later goes out after it, never the row again.
//
// The calls come on the machine thread with the screen's lock held (TextStreamSink.h);
// every line goes out at once, so a reader of the pipe sees it while the run goes on.

#include <chrono>
#include <mutex>
#include <ostream>
#include <string>

#include "machine/host/TextStreamSink.h"

class THeadlessTextStream : public TTextStreamSink {
public:
    explicit THeadlessTextStream(std::ostream& out) : mOut(out) {}

    void RowsScrollingOff(const TBasicRsrc& rsrc, int firstRow, int count) override;
    void RowsClearing(const TBasicRsrc& rsrc, int firstRow, int endRow) override;
    void ProgramWaits(const TBasicRsrc& rsrc) override;
    // After the last run: the rows not printed yet, up to the last that holds text.
    void Finish(const TBasicRsrc& rsrc);

    // How long the screen stays as it is before the cursor's row goes out.
    static constexpr std::chrono::milliseconds STILL_FOR{100};
    // Asked now and then while a program runs, with the screen's lock held: prints the
    // rows up to the cursor's once they have been still for STILL_FOR at `now`.
    void ShowWhenStill(const TBasicRsrc& rsrc, std::chrono::steady_clock::time_point now);

private:
    void PrintRows(const TBasicRsrc& rsrc, int from, int to);
    // Ends the partly printed row with a line end, when there is one in [from, to).
    void EndPartRow(int from, int to);

    std::mutex mLock;
    std::ostream& mOut;
    int mPrinted = 0;  // the screen's rows 0 up to this one are printed
    // The cursor's row printed without its line end, and the text it had then; -1
    // when there is none.
    int mPartRow = -1;
    std::string mPartText;
    // What the rows from mPrinted to the cursor held at the last look, and since when.
    std::string mLooked;
    std::chrono::steady_clock::time_point mLookedSince;
    std::string mShown;  // what they held when they last went out
};
