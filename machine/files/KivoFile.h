#pragma once
// One of the 15 file slots of the emulated machine: a TBasicFile that remembers the
// index of the drive (0 to 13) it was opened on, for the drive lamp, and whether it
// lets other slots open the same file. The slot is open while its file is open; what
// it remembers means something only then.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <sys/types.h>

#include "foundation/FileBase.h"

class TKivoFile : public TBasicFile {
public:
    TKivoFile() = default;
    ~TKivoFile() override = default;

    void SetDrvIdx(long drvIdx) { mDrvIdx = drvIdx; }
    long DrvIdx() const { return mDrvIdx; }
    // A file written from its start or at its end (FOR OUTPUT, FOR APPEND) is
    // exclusive: while it is open no other slot opens it, and it is not opened so
    // while another slot has it open. Files read (FOR INPUT) or read and written in
    // place (without FOR) share.
    void SetExclusive(bool exclusive) { mExclusive = exclusive; }
    bool Exclusive() const { return mExclusive; }

    // Where a file's Control-Z bytes end what is read of it. Data files of the PC-98
    // end with one as an end mark.
    enum class TEndMark : uint8_t {
        None,        // every byte is read (files not opened FOR INPUT)
        ClosingRun,  // the run of Control-Z bytes that closes the file; one with
                     // anything but Control-Z after it is data
        First,       // the first Control-Z, wherever it stands, as the Microsoft family
                     // reads a data file (old listings)
    };
    // The closing run is looked for each time the file's size or time of change
    // differs from the last look, and the first mark at each read, so a file that
    // another slot writes to while it is read keeps its true end.
    void SetEndMark(TEndMark mark)
    {
        mEndMark = mark;
        mMarkKnown = false;
    }
    // A data file as the PC-98 wrote it (old listings): Shift-JIS text that INPUT # splits
    // at commas and line ends only (DataFileCodec.h). Set at each OPEN.
    void SetShiftJisData(bool on) { mShiftJisData = on; }
    bool ShiftJisData() const { return mShiftJisData; }
    // What the program opened the file for: FOR INPUT reads only, FOR OUTPUT and FOR
    // APPEND write only, a file opened without FOR does both. Set at each OPEN.
    void SetOpenedFor(bool reads, bool writes)
    {
        mOpenedForReading = reads;
        mOpenedForWriting = writes;
    }
    bool OpenedForReading() const { return mOpenedForReading; }
    bool OpenedForWriting() const { return mOpenedForWriting; }
    // True when the position is at or past the end of what is read (see above).
    bool Eof() const override;
    // Reads at most `size` bytes, none past the end mark; 0 at the end.
    ssize_t ReadData(void* buffer, size_t size);

    // Writes every byte of the run, going on after a short write. False when the
    // file refused the rest (disk full, I/O error, not open for writing). A long run
    // goes out a megabyte at a time, and `stopped` (when given) is asked between:
    // once it answers true the rest is left unwritten and the write counts as done.
    bool WriteAll(const void* data, size_t size, const std::function<bool()>& stopped = {});

private:
    // Where reading ends: the offset of the closing run of Control-Z bytes, or the
    // size; -1 when the file cannot be asked.
    off_t ReadEnd() const;
    // Whether the byte at the position is a Control-Z or there is none.
    bool AtFirstMark() const;

    long mDrvIdx = 0;
    bool mExclusive = false;
    TEndMark mEndMark = TEndMark::None;
    bool mShiftJisData = false;
    bool mOpenedForReading = true;
    bool mOpenedForWriting = true;
    // The last look for the end mark, and what the file looked like then.
    mutable bool mMarkKnown = false;
    mutable off_t mMarkedSize = 0;
    mutable int64_t mMarkedChange = 0;
    mutable off_t mMarkedEnd = 0;
};
