#pragma once
// The text screen as a stream of lines (the headless driver's --pipe). Called on the
// machine thread with the screen's lock held, so the receiver reads the screen without
// waiting: rows of the console window about to scroll off its top, rows about to be
// cleared, and each moment the program starts to wait (for a key, or in SLEEP).

class TBasicRsrc;

class TTextStreamSink {
public:
    virtual ~TTextStreamSink() = default;
    virtual void RowsScrollingOff(const TBasicRsrc& rsrc, int firstRow, int count) = 0;
    virtual void RowsClearing(const TBasicRsrc& rsrc, int firstRow, int endRow) = 0;
    virtual void ProgramWaits(const TBasicRsrc& rsrc) = 0;
};
