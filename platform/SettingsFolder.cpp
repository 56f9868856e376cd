/*
 * Finds and creates the user's settings folder, and reads and writes whole files there with POSIX
 * calls. read_file bounds what it holds by a size limit and refuses anything that is not a regular
 * file. write_file_atomically writes a hidden temporary file beside the target and gives it the
 * mode new_file_mode picks. It then flushes the temporary file, renames it over the target and
 * flushes the folder. FdCloser closes a descriptor on every early return.
 */
#include "platform/SettingsFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

bool is_directory(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Closes a file descriptor when it goes out of scope.
struct FdCloser {
    int fd;
    ~FdCloser()
    {
        if (fd >= 0) ::close(fd);
    }
};

// The umask without changing it (which would race with other threads).
mode_t current_umask()
{
    // Where this file cannot be opened or has no Umask line, 022 is assumed.
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (!status) return 022;
    mode_t mask = 022;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        unsigned value;
        if (std::sscanf(line, "Umask: %o", &value) == 1) {
            mask = static_cast<mode_t>(value);
            break;
        }
    }
    std::fclose(status);
    return mask;
}

// A replaced file keeps its permissions; a new one gets what a plain create gives.
mode_t new_file_mode(const std::string& path)
{
    struct stat st;
    // A path that is missing or not a regular file falls through to the new-file mode: with a
    // umask of 027 that is 0640.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    return 0666 & ~current_umask();
}

}  // namespace

status_t create_directory(const std::string& path, unsigned mode)
{
    if (path.empty()) return kBadValue;
    if (is_directory(path)) return kOk;
    // Make every prefix that ends before a "/", then the whole path.
    for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        std::string prefix = at == std::string::npos ? path : path.substr(0, at);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
            return kIoError;
        if (at == std::string::npos) break;
    }
    return is_directory(path) ? kOk : kIoError;
}

status_t user_settings_directory(std::string* path)
{
    std::string dir;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') {
        dir = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return kError;
        dir = std::string(home) + "/.config";
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (create_directory(dir, 0777) != kOk) return kError;
    *path = dir;
    return kOk;
}

status_t read_file(const std::string& path, size_t maxSize, std::string* contents)
{
    return read_file(path, maxSize, contents, {});
}

status_t read_file(const std::string& path, size_t maxSize, std::string* contents,
                   const std::function<void(size_t fileSize)>& eachPiece)
{
    // O_NONBLOCK so that a FIFO put in the file's place cannot hang the open.
    FdCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) return kIoError;
    struct stat st;
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return kIoError;
    // The size only sets the reserve and is passed to eachPiece; the loop reads to end of file, so
    // a file that grows during the read is still held to maxSize by the check below.
    const auto size = static_cast<size_t>(st.st_size);
    if (eachPiece) eachPiece(size);
    std::string data;
    // Room for the whole file at once: grown by doubling, a long file would be held
    // twice over for a moment.
    data.reserve(std::min(size, maxSize));
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        if (eachPiece) eachPiece(size);
        ssize_t n = ::read(file.fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return kIoError;
        }
        if (n == 0) break;
        // Checked before appending, so no more than maxSize bytes are ever held; a file of exactly
        // maxSize bytes passes.
        if (data.size() + static_cast<size_t>(n) > maxSize) return kBadData;
        data.append(buffer.data(), static_cast<size_t>(n));
    }
    *contents = std::move(data);
    return kOk;
}

status_t write_file_atomically(const std::string& path, std::string_view contents)
{
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) return kBadValue;

    // The temporary file sits in the same folder so that the rename stays within one file system;
    // for "d/f" it is "d/.f.XXXXXX", whose X's mkostemp replaces.
    std::string temp =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "." + name + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return kIoError;
    bool ok = true;
    {
        FdCloser file{fd};
        // mkostemp creates the file with mode 0600, so the final mode is set here, before any
        // bytes go in.
        ok = ::fchmod(fd, new_file_mode(path)) == 0;
        size_t written = 0;
        while (ok && written < contents.size()) {
            ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                ok = false;
            else
                written += static_cast<size_t>(n);
        }
        ok = ok && ::fsync(fd) == 0;
        // The descriptor is taken back from FdCloser so that it is closed once, here, where the
        // result of close is checked as part of success.
        file.fd = -1;
        ok = (::close(fd) == 0) && ok;
    }
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return kIoError;
    }
    // Make the rename itself durable.
    FdCloser dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // A failed fsync of the folder is not reported: the file has already been replaced.
    if (dir.fd >= 0) ::fsync(dir.fd);
    return kOk;
}

}  // namespace platform
