/*
 * Keeps a sequential file to whole records after a partial write. whole_lines_end finds where the
 * complete lines stop, and cut_back_at_end truncates the file there only when its size still
 * equals the end of the write.
 */
#include "foundation/WholeRecords.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

off_t whole_lines_end(off_t at, std::string_view took, off_t linesEnd)
{
    const std::size_t lineEnd = took.rfind('\n');
    if (lineEnd != std::string_view::npos) return at + static_cast<off_t>(lineEnd) + 1;
    return linesEnd >= 0 && linesEnd <= at ? linesEnd : at;
}

off_t cut_back_at_end(int fd, off_t end, off_t keep)
{
    struct stat st {};
    // Nothing is cut when the file's size differs from `end` or the fstat call fails.
    if (keep >= end || ::fstat(fd, &st) != 0 || st.st_size != end) return 0;
    while (::ftruncate(fd, keep) != 0)
        if (errno != EINTR) return 0;
    ::lseek(fd, keep, SEEK_SET);
    return end - keep;
}
