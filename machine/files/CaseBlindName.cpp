#include "machine/files/CaseBlindName.h"

#include <algorithm>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

char ascii_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

struct TDirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

bool equal_ignoring_ascii_case(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

std::vector<std::string> entries_ignoring_case(int dirFd, const std::string& name)
{
    std::vector<std::string> found;
    // A folder of its own to read: readdir moves the position of the descriptor it
    // reads, and the caller's is still to be used.
    const int own = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0) return found;
    std::unique_ptr<DIR, TDirCloser> dir(::fdopendir(own));
    if (!dir) {
        ::close(own);
        return found;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string entryName = entry->d_name;
        if (entryName == "." || entryName == "..") continue;
        if (equal_ignoring_ascii_case(entryName, name)) found.push_back(entryName);
    }
    std::sort(found.begin(), found.end());
    return found;
}
