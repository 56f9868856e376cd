/*
 * Wraps one POSIX descriptor: SetTo, Adopt and Unset replace it, record the outcome in mStatus and
 * call the DescriptorChanged hook. The line readers and writers reach the file only through the
 * virtual Read, Write, Eof and Position, so a derived file's overrides also govern line access.
 * Reading takes one byte per call and stops at LF.
 */
#include "foundation/FileBase.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kNewFileMode = 0666;
constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';

}  // namespace

// Not open: the same state Unset leaves, so InitCheck reports -EBADF.
TBasicFile::TBasicFile() : mFd(-1), mStatus(-EBADF) {}

TBasicFile::TBasicFile(const char* path, int openMode) : TBasicFile()
{
    SetTo(path, openMode);
}

TBasicFile::TBasicFile(int dirFd, const char* path, int openMode) : TBasicFile()
{
    SetTo(dirFd, path, openMode);
}

TBasicFile::~TBasicFile()
{
    Unset();
}

platform::status_t TBasicFile::SetTo(const char* path, int openMode)
{
    return SetTo(AT_FDCWD, path, openMode);
}

platform::status_t TBasicFile::SetTo(int dirFd, const char* path, int openMode)
{
    // Closing first means a failed open leaves the object not open, with the failure's status in
    // place of -EBADF.
    Unset();
    if (path == nullptr) {
        mStatus = -EINVAL;
        return mStatus;
    }
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor out of programs started by exec; the mode applies only
        // when openMode creates the file.
        fd = ::openat(dirFd, path, openMode | O_CLOEXEC, kNewFileMode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Negated so that any errno differs from kOk; InitCheck returns it.
        mStatus = -errno;
        return mStatus;
    }
    mFd = fd;
    mStatus = platform::kOk;
    DescriptorChanged();
    return mStatus;
}

platform::status_t TBasicFile::Adopt(int fd)
{
    Unset();
    // A negative descriptor keeps the -EBADF that Unset set.
    if (fd < 0) return mStatus;
    mFd = fd;
    mStatus = platform::kOk;
    DescriptorChanged();
    return mStatus;
}

void TBasicFile::Unset()
{
    if (mFd >= 0) ::close(mFd);
    mFd = -1;
    mStatus = -EBADF;
    // The hook runs even when nothing was open before.
    DescriptorChanged();
}

platform::status_t TBasicFile::InitCheck() const
{
    return mStatus;
}

ssize_t TBasicFile::Read(void* buffer, size_t size)
{
    if (mFd < 0) return -1;
    ssize_t got;
    do {
        got = ::read(mFd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

ssize_t TBasicFile::Write(const void* buffer, size_t size)
{
    if (mFd < 0) return -1;
    // A short write goes on with the rest; the result is what was written in all,
    // or -1 when nothing could be.
    const auto* bytes = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(mFd, bytes + done, size - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        }
        // A write that makes no progress ends the loop instead of retrying forever.
        if (put == 0) break;
        done += static_cast<size_t>(put);
    }
    return static_cast<ssize_t>(done);
}

off_t TBasicFile::Position() const
{
    if (mFd < 0) return -1;
    return ::lseek(mFd, 0, SEEK_CUR);
}

off_t TBasicFile::Seek(off_t offset, int whence)
{
    if (mFd < 0) return -1;
    return ::lseek(mFd, offset, whence);
}

platform::status_t TBasicFile::GetSize(off_t* size) const
{
    if (mFd < 0) return -EBADF;
    struct stat info;
    if (::fstat(mFd, &info) != 0) return -errno;
    *size = info.st_size;
    return platform::kOk;
}

bool TBasicFile::Eof() const
{
    off_t size = 0;
    // Position is virtual, so a derived file's own position is compared with the size on disk.
    if (GetSize(&size) != platform::kOk) return true;
    const off_t position = Position();
    if (position < 0) return true;
    return static_cast<int64_t>(size) <= static_cast<int64_t>(position);
}

int32_t TBasicFile::ReadLine(char* buffer, int32_t size)
{
    if (buffer == nullptr || size <= 0) return 0;

    int32_t stored = 0;
    // One byte is kept for the NUL: with size 4 and the line "abcdef" followed by LF, "abc" is
    // stored and 3 returned; "def" stays for the next call.
    while (stored < size - 1) {
        if (Eof()) break;
        char byte;
        if (Read(&byte, 1) != 1) break;  // a failed read ends the line rather than spinning on it
        if (byte == kLineFeed) break;
        buffer[stored++] = byte;
    }
    if (stored > 0 && buffer[stored - 1] == kCarriageReturn) --stored;
    buffer[stored] = '\0';
    return stored;
}

int32_t TBasicFile::ReadLine(std::string* line)
{
    if (line == nullptr) return 0;
    line->clear();
    while (!Eof()) {
        char byte;
        if (Read(&byte, 1) != 1) break;
        if (byte == kLineFeed) break;
        line->push_back(byte);
    }
    if (!line->empty() && line->back() == kCarriageReturn) line->pop_back();
    return static_cast<int32_t>(line->size());
}

int32_t TBasicFile::WriteLine(const char* text)
{
    if (text == nullptr) text = "";
    const size_t length = std::strlen(text);
    ssize_t written = 0;
    if (length > 0) written = Write(text, length);
    // The sum takes -1 from a failed write: text that fails and an LF that succeeds give 0.
    written += Write(&kLineFeed, 1);
    return static_cast<int32_t>(written);
}

int32_t TBasicFile::WriteLine(const std::string& text)
{
    ssize_t written = 0;
    if (!text.empty()) written = Write(text.data(), text.size());
    written += Write(&kLineFeed, 1);
    return static_cast<int32_t>(written);
}
