// The machine's open files.

#include "machine/files/KivoFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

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

bool TKivoFile::AtFirstMark() const
{
    const off_t position = Position();
    if (!IsOpen() || position < 0) return true;
    char byte;
    ssize_t got;
    do {
        got = ::pread(Descriptor(), &byte, 1, position);
    } while (got < 0 && errno == EINTR);
    return got != 1 || byte == CONTROL_Z;
}

bool TKivoFile::Eof() const
{
    if (mEndMark == TEndMark::None) return TBasicFile::Eof();
    if (mEndMark == TEndMark::First) return AtFirstMark();
    const off_t end = ReadEnd();
    const off_t position = Position();
    return end < 0 || position < 0 || position >= end;
}

ssize_t TKivoFile::ReadData(void* buffer, size_t size)
{
    if (mEndMark == TEndMark::None) return Read(buffer, size);
    if (mEndMark == TEndMark::First) {
        // The bytes past the mark are given back: the position stays on the mark, so
        // every later read ends there too.
        const ssize_t got = Read(buffer, size);
        if (got <= 0) return got;
        const void* mark = std::memchr(buffer, CONTROL_Z, static_cast<size_t>(got));
        if (mark == nullptr) return got;
        const ssize_t kept = static_cast<const char*>(mark) - static_cast<const char*>(buffer);
        Seek(kept - got, SEEK_CUR);
        return kept;
    }
    const off_t end = ReadEnd();
    const off_t position = Position();
    if (end < 0 || position < 0) return -1;
    if (position >= end) return 0;
    return Read(buffer, std::min(size, static_cast<size_t>(end - position)));
}
