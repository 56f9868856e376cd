#include "foundation/AppPrivacy.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "foundation/StringUtils.h"

namespace {

// The file that a name without a folder was started as: the first executable of
// that name in the folders of PATH, as the shell and the desktop look for it.
std::string found_in_search_path(const std::string& name)
{
    const char* path = std::getenv("PATH");
    if (!path) return std::string();
    const std::string folders = path;
    size_t from = 0;
    while (from <= folders.size()) {
        size_t end = folders.find(':', from);
        if (end == std::string::npos) end = folders.size();
        // An empty entry is the current folder.
        const std::string folder = end > from ? folders.substr(from, end - from) : ".";
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        from = end + 1;
    }
    return std::string();
}

}  // namespace

void TAppPrivacy::AnalyzeExePath(const char* path)
{
    mExeName.clear();
    mExeFolder.clear();
    if (!path || !*path) return;
    std::string started(path);
    if (started.find('/') == std::string::npos) started = found_in_search_path(started);
    if (started.empty()) return;
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(started.c_str(), nullptr), &std::free);
    if (!resolved) return;
    std::string full(resolved.get());
    mExeName = extract_file_name(full);
    mExeFolder = extract_file_folder_path_kernel(full, 1);
}
