#include "listfiles/ListSaver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "platform/FileType.h"
#include "platform/SettingsFolder.h"

namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows before it gives up (ELOOP).
constexpr int kMaxLinkDepth = 40;

// The file a write through `path` lands in: `path` with every symbolic link along
// its last component followed, the target of a dangling link included.
bool resolve_link_target(const fs::path& path, fs::path* target)
{
    fs::path at = path;
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) {
            *target = at;
            return true;
        }
        const fs::path next = fs::read_symlink(at, ec);
        if (ec) return false;
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return false;
}

// Writes all of `bytes` at the start of `fd`, cuts the file there and flushes it.
bool write_whole(int fd, std::string_view bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + written, bytes.size() - written, static_cast<off_t>(written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// A file with other names (hard links) is written in place, so that every name keeps
// showing the same file; a rename would leave the others on the old text. The room is
// taken first, so that a full disk stops the write before a byte changes, and a write
// that fails all the same puts the old bytes back.
bool write_in_place(const std::string& path, std::string_view text)
{
    std::string old;
    if (platform::read_file(path, SIZE_MAX, &old) != platform::kOk) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const int room = text.size() > old.size() ? ::posix_fallocate(fd, 0, static_cast<off_t>(text.size())) : 0;
    // A file system that cannot reserve room is written all the same.
    bool ok = room == 0 || room == EOPNOTSUPP || room == EINVAL;
    ok = ok && write_whole(fd, text);
    if (!ok) write_whole(fd, old);
    return ::close(fd) == 0 && ok;
}

// Whether the file at `path` has names besides this one.
bool has_other_names(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1;
}

}  // namespace

TListSaveResult save_list_file(const std::string& path, std::string_view text)
{
    TListSaveResult result;
    fs::path target;
    if (path.empty() || !resolve_link_target(path, &target)) return result;
    result.WrittenPath = target.lexically_normal().string();
    // The new file replaces the old one's inode and with it its attributes: a type
    // the old file had is carried over.
    const std::string oldType = platform::file_type(result.WrittenPath);
    if (has_other_names(result.WrittenPath)) {
        result.Saved = write_in_place(result.WrittenPath, text);
        return result;
    }
    if (platform::write_file_atomically(result.WrittenPath, text) != platform::kOk) return result;
    platform::set_file_type_if_missing(result.WrittenPath, oldType.empty() ? kListFileType : oldType);
    result.Saved = true;
    return result;
}
