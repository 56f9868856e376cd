#pragma once
// The text screen printed as a stream of lines (--pipe): a row is printed when it
// scrolls off the top of the console window, when it is cleared, or, for the rows above
// the cursor, when the program starts to wait (for a key, or in SLEEP); at the end the
// rows not printed yet follow. Each row is printed once, as it stood then: a row the
// program writes over after it was printed is not printed again. Rows lose their
// trailing blanks, as the screen printed at the end does.
//
// The calls come on the machine thread with the screen's lock held (HostInterfaces.h);
// every line goes out at once, so a reader of the pipe sees it while the run goes on.

#include <mutex>
#include <ostream>
#include <string>

#include "machine/host/HostInterfaces.h"

class THeadlessTextStream : public TTextStreamSink {
public:
    explicit THeadlessTextStream(std::ostream& out) : mOut(out) {}

    void RowsScrollingOff(const TBasicRsrc& rsrc, int firstRow, int count) override;
    void RowsClearing(const TBasicRsrc& rsrc, int firstRow, int endRow) override;
    void ProgramWaits(const TBasicRsrc& rsrc) override;
    // After the last run: the rows not printed yet, up to the last that holds text.
    void Finish(const TBasicRsrc& rsrc);

private:
    void PrintRows(const TBasicRsrc& rsrc, int from, int to);

    std::mutex mLock;
    std::ostream& mOut;
    int mPrinted = 0;  // the screen's rows 0 up to this one are printed
};
