#pragma once
// Reads an open file a byte at a time through the bytes it reads ahead (TKivoFile), up
// to its end mark, for the readers that take a file's text a byte at a time (INPUT #,
// LINE INPUT # and INPUT$): one system call brings many bytes instead of one, and the
// bytes the reader leaves stay read ahead for the next one. When the reader goes, the
// file's position is behind the last byte taken, so that a later INPUT #, EOF or LOC of
// the same file, or a write, goes on from there as if the bytes had been read one by one.

#include <cstddef>
#include <functional>
#include <string_view>

class TKivoFile;

class TFileReadAhead {
public:
    // Asked before each read of the file but the first; true ends the reading as the
    // end of the file would (the run is being stopped). The first read is always
    // made, so that a short item is read whole even then.
    using TStopCheck = std::function<bool()>;

    TFileReadAhead(TKivoFile& file, TStopCheck stopped);
    ~TFileReadAhead();
    TFileReadAhead(const TFileReadAhead&) = delete;
    TFileReadAhead& operator=(const TFileReadAhead&) = delete;

    // The next byte; false at the end of the file, when reading fails or when the
    // stop check answered true.
    bool Next(char* byte)
    {
        if (mNext == mBytes.size() && !Fill()) return false;
        *byte = mBytes[mNext++];
        return true;
    }
    // Gives back the byte that the last Next took.
    void Unread()
    {
        if (mNext > 0) --mNext;
    }
    // Takes the bytes read ahead from the next one on while `plain` accepts them (no
    // more than are read ahead: the caller goes on with Next).
    template <typename TPlain>
    std::string_view TakeWhile(TPlain plain)
    {
        const std::size_t from = mNext;
        while (mNext < mBytes.size() && plain(mBytes[mNext])) ++mNext;
        return mBytes.substr(from, mNext - from);
    }
    // True when no byte is left to take.
    bool AtEnd() { return mNext == mBytes.size() && !Fill(); }
    // True once the stop check has ended the reading: the bytes taken are then only
    // part of what the reader was after.
    bool Stopped() const { return mStoppedReading; }

private:
    bool Fill();

    TKivoFile& mFile;
    TStopCheck mStopped;
    // The file's bytes read ahead when the reader began or last read; the first mNext
    // of them are taken.
    std::string_view mBytes;
    std::size_t mNext = 0;
    bool mFilled = false;
    bool mStoppedReading = false;
};
