// The machine's open files.

#include "machine/files/KivoFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "foundation/WholeRecords.h"
#include "machine/files/LostBytesText.h"

namespace {

constexpr char CONTROL_Z = '\x1A';

// The offset where the run of Control-Z bytes that closes the first `size` bytes of
// the file begins; `size` when the file does not end in one, or cannot be read.
off_t start_of_closing_marks(int fd, off_t size)
{
    constexpr off_t PIECE = 4096;
    char piece[PIECE];
    off_t end = size;
    while (end > 0) {
        const off_t from = std::max<off_t>(0, end - PIECE);
        const ssize_t got = ::pread(fd, piece, static_cast<size_t>(end - from), from);
        if (got < 0 && errno == EINTR) continue;
        if (got != end - from) return size;
        for (off_t k = got; k > 0; --k) {
            if (piece[k - 1] != CONTROL_Z) return from + k;
        }
        end = from;
    }
    return 0;
}

// Writes every byte, going on after a short write; how many were written, fewer when
// the file refuses some.
std::size_t write_every_byte(int fd, const char* bytes, std::size_t size)
{
    std::size_t written = 0;
    while (written < size) {
        const ssize_t done = ::write(fd, bytes + written, size - written);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) break;
        written += static_cast<std::size_t>(done);
    }
    return written;
}

}  // namespace

bool TKivoFile::WriteAll(const void* data, size_t size, const std::function<bool()>& stopped)
{
    if (size == 0) return IsOpen();
    constexpr size_t CHUNK = size_t{1} << 20;
    const char* bytes = static_cast<const char*>(data);
    for (size_t done = 0; done < size;) {
        if (done != 0 && stopped && stopped()) return true;
        const size_t part = std::min(CHUNK, size - done);
        // TBasicFile::Write already goes on after a short write; less than all is a failure.
        if (Write(bytes + done, part) != static_cast<ssize_t>(part)) return false;
        done += part;
    }
    return true;
}

bool TKivoFile::WriteInBlocks(const void* data, size_t size, const std::function<bool()>& stopped)
{
    if (!mExclusive || size >= WRITE_BLOCK_BYTES) return WriteAll(data, size, stopped);
    if (!IsOpen()) return false;
    // Bytes the file refused at a write-out the program could not be told of are told
    // now, at the next write to the file.
    if (mUnwrittenLost && !WriteOut()) return false;
    if (mUnwrittenSize + size > WRITE_BLOCK_BYTES) {
        // A full block goes out through its last line end, so that the file never holds
        // part of a line, even to a process killed now; a line longer than the block
        // cannot be kept whole.
        const std::size_t lineEnd = std::string_view(mUnwritten.get(), mUnwrittenSize).rfind('\n');
        if (!WriteOutFirst(lineEnd == std::string_view::npos ? 0 : lineEnd + 1)) return false;
        if (mUnwrittenSize + size > WRITE_BLOCK_BYTES && !WriteOut()) return false;
    }
    SettleOffset();
    if (!mUnwritten) mUnwritten = std::make_unique<char[]>(WRITE_BLOCK_BYTES);
    std::memcpy(mUnwritten.get() + mUnwrittenSize, data, size);
    mUnwrittenSize += size;
    return true;
}

TKivoFile::~TKivoFile()
{
    WriteOut();
    for (const TLostBytes& lost : TakeLosses()) std::cerr << lost_bytes_text(lost) << std::endl;
}

bool TKivoFile::WriteOut() const
{
    return WriteOutFirst(mUnwrittenSize);
}

bool TKivoFile::WriteOutFirst(std::size_t count) const
{
    const bool lostBefore = std::exchange(mUnwrittenLost, false);
    if (count == 0) return !lostBefore;
    TakeOffAppendMark();
    const std::size_t written = IsOpen() ? write_every_byte(Descriptor(), mUnwritten.get(), count) : 0;
    const off_t cut = KeepWholeLines(mUnwritten.get(), count, written);
    if (written < count) {
        // What the file refused goes, and the kept bytes after it with it.
        NoteLoss(std::exchange(mUnwrittenSize, 0) - written + static_cast<std::size_t>(cut));
        return false;
    }
    mUnwrittenSize -= count;
    std::memmove(mUnwritten.get(), mUnwritten.get() + count, mUnwrittenSize);
    return !lostBefore;
}

off_t TKivoFile::KeepWholeLines(const char* bytes, std::size_t size, std::size_t took) const
{
    if (!IsOpen()) return 0;
    const off_t end = ::lseek(Descriptor(), 0, SEEK_CUR);
    if (end < 0) return 0;
    const off_t at = end - static_cast<off_t>(took);
    mWholeLinesEnd = whole_lines_end(at, std::string_view(bytes, took), mWholeLinesEnd);
    return took == size ? 0 : cut_back_at_end(Descriptor(), end, mWholeLinesEnd);
}

void TKivoFile::AppendOverEndMark()
{
    mAppendMarkAt = -1;
    struct stat st;
    if (!IsOpen() || ::fstat(Descriptor(), &st) != 0 || st.st_size == 0) return;
    char last = 0;
    if (::pread(Descriptor(), &last, 1, st.st_size - 1) == 1 && last == CONTROL_Z) mAppendMarkAt = st.st_size - 1;
}

void TKivoFile::TakeOffAppendMark() const
{
    if (mAppendMarkAt < 0 || !IsOpen()) return;
    // Only one mark is taken, as the family takes it: a run of them keeps the others.
    if (::ftruncate(Descriptor(), mAppendMarkAt) == 0) mWholeLinesEnd = std::min(mWholeLinesEnd, mAppendMarkAt);
    mAppendMarkAt = -1;
}

void TKivoFile::WriteOutToTellLater() const
{
    if (!WriteOut()) mUnwrittenLost = true;
}

void TKivoFile::NoteLoss(std::size_t count) const
{
    if (!mLosses.empty() && mLosses.back().File == mName)
        mLosses.back().Count += count;
    else
        mLosses.push_back(TLostBytes{mName, count});
}

std::vector<TLostBytes> TKivoFile::TakeLosses()
{
    return std::exchange(mLosses, {});
}

bool TKivoFile::Close()
{
    const bool written = WriteOut();
    Unset();
    return written;
}

off_t TKivoFile::ReadEnd() const
{
    struct stat st;
    if (!IsOpen() || ::fstat(Descriptor(), &st) != 0) return -1;
    if (mEndMark != TEndMark::ClosingRun) return st.st_size;
    const int64_t change = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    if (!mMarkKnown || mMarkedSize != st.st_size || mMarkedChange != change) {
        mMarkedEnd = start_of_closing_marks(Descriptor(), st.st_size);
        mMarkedSize = st.st_size;
        mMarkedChange = change;
        mMarkKnown = true;
    }
    return mMarkedEnd;
}

std::size_t TKivoFile::BytesBeforeEndMark(std::size_t got) const
{
    const char* bytes = mAhead.get();
    switch (mEndMark) {
    case TEndMark::None: return got;
    case TEndMark::First: {
        const void* mark = std::memchr(bytes, CONTROL_Z, got);
        return mark == nullptr ? got : static_cast<std::size_t>(static_cast<const char*>(mark) - bytes);
    }
    case TEndMark::ClosingRun: break;
    }
    // Control-Z bytes with anything else after them are data; only a run the read ends
    // in may close the file, and the file's end says whether it does.
    std::size_t data = got;
    while (data > 0 && bytes[data - 1] == CONTROL_Z) --data;
    if (data == got) return got;
    const off_t end = ReadEnd();
    if (end < 0) return data;
    const off_t before = std::max<off_t>(end - mAheadFrom, 0);
    return std::clamp(static_cast<std::size_t>(before), data, got);
}

std::string_view TKivoFile::ReadAhead() const
{
    if (!IsOpen()) return {};
    WriteOutToTellLater();
    if (!mAheadOn) {
        const off_t at = TBasicFile::Position();
        if (at < 0) return {};
        mAheadOn = true;
        mAheadFrom = at;
        mDescriptorAt = at;
        mAheadNext = mAheadEnd = 0;
    }
    DropReadAhead();
    if (!mAhead) mAhead = std::make_unique<char[]>(READ_AHEAD_BYTES);
    ssize_t got;
    do {
        got = ::pread(Descriptor(), mAhead.get(), READ_AHEAD_BYTES, mAheadFrom);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return {};
    mAheadEnd = BytesBeforeEndMark(static_cast<std::size_t>(got));
    return BytesAhead();
}

void TKivoFile::SettleOffset()
{
    if (!mAheadOn) return;
    const off_t position = mAheadFrom + static_cast<off_t>(mAheadNext);
    mAheadOn = false;
    mAheadNext = mAheadEnd = 0;
    if (position != mDescriptorAt) TBasicFile::Seek(position, SEEK_SET);
}

void TKivoFile::DescriptorChanged()
{
    mAheadOn = false;
    mAheadNext = mAheadEnd = 0;
    mAhead.reset();
    mUnwritten.reset();
    mUnwrittenSize = 0;
    mUnwrittenLost = false;
    mIdentified = false;
    mMarkKnown = false;
    mAppendMarkAt = -1;
    struct stat st {};
    mWholeLinesEnd = IsOpen() && ::fstat(Descriptor(), &st) == 0 ? st.st_size : -1;
}

bool TKivoFile::Identify() const
{
    if (mIdentified) return true;
    struct stat st;
    if (!IsOpen() || ::fstat(Descriptor(), &st) != 0) return false;
    mDevice = st.st_dev;
    mInode = st.st_ino;
    mIdentified = true;
    return true;
}

bool TKivoFile::SameFileAs(const TKivoFile& other) const
{
    return Identify() && other.Identify() && mDevice == other.mDevice && mInode == other.mInode;
}

bool TKivoFile::Eof() const
{
    WriteOutToTellLater();
    if (!BytesAhead().empty()) return false;
    return ReadAhead().empty();
}

ssize_t TKivoFile::Read(void* buffer, size_t size)
{
    if (!IsOpen()) return -1;
    std::string_view ahead = BytesAhead();
    if (ahead.empty()) ahead = ReadAhead();
    const std::size_t count = std::min(size, ahead.size());
    if (count == 0) return 0;
    std::memcpy(buffer, ahead.data(), count);
    TakeAhead(count);
    return static_cast<ssize_t>(count);
}

ssize_t TKivoFile::Write(const void* buffer, size_t size)
{
    if (!WriteOut()) return -1;
    SettleOffset();
    if (size != 0) TakeOffAppendMark();
    const ssize_t written = TBasicFile::Write(buffer, size);
    const off_t cut = KeepWholeLines(static_cast<const char*>(buffer), size, written < 0 ? 0 : written);
    // The program is told of the refusal; the end of the run tells of the bytes it had
    // printed before that the cut took.
    if (cut > 0) NoteLoss(static_cast<std::size_t>(cut));
    return written;
}

off_t TKivoFile::Position() const
{
    WriteOutToTellLater();
    if (mAheadOn && IsOpen()) return mAheadFrom + static_cast<off_t>(mAheadNext);
    return TBasicFile::Position();
}

off_t TKivoFile::Seek(off_t offset, int whence)
{
    if (!WriteOut()) return -1;
    SettleOffset();
    return TBasicFile::Seek(offset, whence);
}
