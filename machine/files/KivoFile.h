#pragma once
// One of the 15 file slots of the emulated machine: a TBasicFile that remembers the
// index of the drive (0 to 13) it was opened on, for the drive lamp, and whether it
// lets other slots open the same file. The slot is open while its file is open; what
// it remembers means something only then.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "foundation/FileBase.h"

// Printed bytes of a file that the disk refused: the file as the program named it, and
// how many bytes were lost.
struct TLostBytes {
    std::string File;
    std::size_t Count = 0;
};

class TKivoFile : public TBasicFile {
public:
    TKivoFile() = default;
    // Writes out what is kept; what no one was told of is told on the error stream.
    ~TKivoFile() override;

    void SetDrvIdx(long drvIdx) { mDrvIdx = drvIdx; }
    long DrvIdx() const { return mDrvIdx; }
    // The name the program opened the file by, to name it where its bytes are lost.
    void SetName(std::string name) { mName = std::move(name); }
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
    // The closing run is looked for when a read ends in Control-Z bytes and the file's
    // size or time of change differs from the last look, and the first mark in every
    // read, so a file that is written to while it is read keeps its true end.
    void SetEndMark(TEndMark mark)
    {
        mEndMark = mark;
        mMarkKnown = false;
        DropReadAhead();
    }
    // A data file as the PC-98 wrote it (old listings): the PC-98's bytes of its texts
    // (machine/text/Pc98Text.h), which INPUT # splits at commas and line ends only. Set
    // at each OPEN.
    void SetShiftJisData(bool on) { mShiftJisData = on; }
    bool ShiftJisData() const { return mShiftJisData; }
    // What the program opened the file for: FOR INPUT reads only, FOR OUTPUT and FOR
    // APPEND write only, a file opened without FOR does both. Set at each OPEN.
    void SetOpenedFor(bool reads, bool writes)
    {
        mOpenedForReading = reads;
        mOpenedForWriting = writes;
        mPrintColumn = 0;
    }
    // A file opened FOR APPEND that ends in a Control-Z: the family writes the first
    // appended byte over that end mark, so what is appended is read as the records
    // before it are. The mark stays until something is written.
    void AppendOverEndMark();
    bool OpenedForReading() const { return mOpenedForReading; }
    bool OpenedForWriting() const { return mOpenedForWriting; }
    // The column PRINT # has reached on the slot's line: the bytes the program wrote
    // since the last line end, from 0 at each OPEN.
    std::size_t PrintColumn() const { return mPrintColumn; }
    void NotePrinted(std::string_view bytes)
    {
        const std::size_t lineEnd = bytes.find_last_of("\r\n");
        mPrintColumn = lineEnd == std::string_view::npos ? mPrintColumn + bytes.size() : bytes.size() - lineEnd - 1;
    }
    // Reading ahead. A read of the file brings up to READ_AHEAD_BYTES from its position,
    // and the readers take them from here one item at a time, so that an item costs no
    // system call of its own, EOF neither. Position is then where the taken bytes end,
    // and a write or a seek of this slot first puts the descriptor's offset there.
    // The bytes read ahead are the file as it was when they were read: a slot that
    // writes to a file drops what the other slots on it read ahead (TBasicRsrc), and
    // another program's change is seen from the next read on, which is made at the
    // latest when the bytes read ahead run out (EOF, at the end, reads every time).
    static constexpr std::size_t READ_AHEAD_BYTES = 64 * 1024;
    // The bytes read ahead and not yet taken; none when none are left.
    std::string_view BytesAhead() const
    {
        return mAheadOn ? std::string_view(mAhead.get() + mAheadNext, mAheadEnd - mAheadNext) : std::string_view();
    }
    // Takes the first `count` of the bytes ahead (at most as many as there are).
    void TakeAhead(std::size_t count) { mAheadNext += count < mAheadEnd - mAheadNext ? count : mAheadEnd - mAheadNext; }
    // Reads the file again from the position, up to its end mark; what BytesAhead then
    // gives, none at the end of the file or when it cannot be read.
    std::string_view ReadAhead() const;
    // Forgets the bytes read ahead, keeping the position: the next read brings them again.
    void DropReadAhead() const
    {
        mAheadFrom += static_cast<off_t>(mAheadNext);
        mAheadNext = mAheadEnd = 0;
    }
    // Whether `other` is open on the same file (the same device and inode).
    bool SameFileAs(const TKivoFile& other) const;

    // True when the position is at or past the end of what is read (see above).
    bool Eof() const override;
    // Reads at most `size` bytes, none past the end mark; 0 at the end.
    ssize_t Read(void* buffer, size_t size) override;
    // Writes at the position (at the end for a file opened FOR APPEND).
    ssize_t Write(const void* buffer, size_t size) override;
    off_t Position() const override;
    off_t Seek(off_t offset, int whence) override;

    // Writes every byte of the run, going on after a short write. False when the
    // file refused the rest (disk full, I/O error, not open for writing). A long run
    // goes out a megabyte at a time, and `stopped` (when given) is asked between:
    // once it answers true the rest is left unwritten and the write counts as done.
    bool WriteAll(const void* data, size_t size, const std::function<bool()>& stopped = {});

    // Writing in blocks. A file written from its start or at its end (exclusive: no
    // other slot has it open) keeps short runs of bytes and writes them together, up to
    // WRITE_BLOCK_BYTES at a time, so that a line of PRINT # costs no system call of its
    // own. Every other use of the slot writes them out first, and so does the machine
    // before anything outside the slot may look at the file (TBasicRsrc::WriteOutFiles).
    static constexpr std::size_t WRITE_BLOCK_BYTES = 64 * 1024;
    // As WriteAll, but a short run to an exclusive file may be kept to write later; a
    // failure to write what was kept before is told here, also one of a write-out
    // that could not tell it (WriteOutToTellLater), and the run is then not written.
    bool WriteInBlocks(const void* data, size_t size, const std::function<bool()>& stopped = {});
    bool HoldsUnwritten() const { return mUnwrittenSize != 0; }
    // Kept bytes were refused where no one could be told; the next WriteOut says so.
    bool HoldsUntoldRefusal() const { return mUnwrittenLost; }
    // Writes the bytes kept; false when the file refused them (they are dropped then),
    // or refused them earlier where no one could be told (WriteOutToTellLater).
    bool WriteOut() const;
    // Writes the bytes kept where a refusal cannot be told at once (a look at the file,
    // the machine's timed write-out): the next WriteOut tells it.
    void WriteOutToTellLater() const;
    // Every kept byte the file refused since the last call, by the file's name: what a
    // run's end tells the user, whether or not the program was told.
    std::vector<TLostBytes> TakeLosses();
    // Bytes written past the kept ones (a record of PUT) that the file refused: told
    // with the others.
    void NoteLoss(std::size_t count) const;
    // Writes out what is kept, then closes; false when that could not be written.
    bool Close();

protected:
    void DescriptorChanged() override;

private:
    // Where reading ends: the offset of the closing run of Control-Z bytes, or the
    // size; -1 when the file cannot be asked.
    off_t ReadEnd() const;
    // How many of the `got` bytes read ahead come before the end mark.
    std::size_t BytesBeforeEndMark(std::size_t got) const;
    // Puts the descriptor's offset at the position and leaves reading ahead.
    void SettleOffset();
    // The device and inode of the file, asked once; false when they cannot be had.
    bool Identify() const;

    long mDrvIdx = 0;
    bool mExclusive = false;
    TEndMark mEndMark = TEndMark::None;
    bool mShiftJisData = false;
    bool mOpenedForReading = true;
    bool mOpenedForWriting = true;
    std::size_t mPrintColumn = 0;
    // The last look for the end mark, and what the file looked like then.
    mutable bool mMarkKnown = false;
    mutable off_t mMarkedSize = 0;
    mutable int64_t mMarkedChange = 0;
    mutable off_t mMarkedEnd = 0;
    // Reading ahead: while mAheadOn, the bytes of the file from offset mAheadFrom, of
    // which [mAheadNext, mAheadEnd) are not yet taken; the position is then
    // mAheadFrom + mAheadNext, and the descriptor's own offset, left at mDescriptorAt
    // (the reads name their offset), is put right before anything else uses it.
    mutable std::unique_ptr<char[]> mAhead;
    mutable bool mAheadOn = false;
    mutable off_t mAheadFrom = 0;
    mutable std::size_t mAheadNext = 0;
    mutable std::size_t mAheadEnd = 0;
    mutable off_t mDescriptorAt = 0;
    // What file this is, asked when another slot first compares itself with it.
    mutable bool mIdentified = false;
    mutable dev_t mDevice = 0;
    mutable ino_t mInode = 0;
    // Writing in blocks: the first mUnwrittenSize bytes of mUnwritten go to the
    // descriptor's offset, which was settled when the first of them was kept.
    mutable std::unique_ptr<char[]> mUnwritten;
    mutable std::size_t mUnwrittenSize = 0;
    // Kept bytes the file refused while the slot was only looked at (its position, its
    // end, what it reads next) or written out on time, told by the next WriteOut.
    mutable bool mUnwrittenLost = false;
    // Where the lines the disk took whole end, for a file written at its end (-1 before
    // it is known): a write the disk refuses leaves the file ending there, or after a
    // line end of its own (`KeepWholeLines`).
    mutable off_t mWholeLinesEnd = -1;
    // After a write of `size` bytes of which the file took `took`, at the descriptor's
    // offset: notes where its lines end, or, when the disk refused the rest, cuts off the
    // unfinished line at the file's end. Gives how many bytes that took from the file.
    off_t KeepWholeLines(const char* bytes, std::size_t size, std::size_t took) const;
    // The offset of the end mark AppendOverEndMark found, -1 when none is left to take.
    mutable off_t mAppendMarkAt = -1;
    // Takes that end mark off the file before the first byte is appended.
    void TakeOffAppendMark() const;
    // Writes the first `count` bytes kept and keeps the rest, as WriteOut.
    bool WriteOutFirst(std::size_t count) const;
    // What the program named the file, and the kept bytes refused, not yet taken.
    std::string mName;
    mutable std::vector<TLostBytes> mLosses;
};
