/*
 * Picks the folder and the file name a file panel starts with. Each choice tries candidate folders
 * in a fixed order and falls back to `home` when a candidate is empty or is not a directory. A
 * filesystem error is caught in an error_code and counts as "not a directory". open_panel_start
 * tries the list's own folder before the order of new_list_panel_folder. save_as_start pairs a
 * folder with the list file's name, given the extension "bas" for a converted list.
 */
#include "session/SaveAsStart.h"

#include <filesystem>

#include "foundation/StringUtils.h"

namespace fs = std::filesystem;

std::string panel_folder_or_home(const std::string& folder, const std::string& home)
{
    std::error_code ec;
    // Passing an error_code makes is_directory report failure as false instead of throwing, so an
    // unreadable folder falls back to `home` like a missing one.
    if (folder.empty() || !fs::is_directory(folder, ec)) return home;
    return folder;
}

namespace {

std::string folder_of(const std::string& path)
{
    // A bare name such as "GAME.BAS" has an empty parent path. It yields an empty folder, which
    // callers pass over like a missing one.
    return path.empty() ? std::string() : fs::path(path).parent_path().string();
}

}  // namespace

std::string new_list_panel_folder(const std::string& lastListPath, const std::string& panelFolder,
                                  const std::string& home)
{
    std::error_code ec;
    // The candidates are tried in order: the last list's folder first, then the panel folder. The
    // first existing one wins.
    for (const std::string& folder : {folder_of(lastListPath), panelFolder})
        if (!folder.empty() && fs::is_directory(folder, ec)) return folder;
    return home;
}

std::string open_panel_start(const std::string& listPath, const std::string& panelFolder,
                             const std::string& lastListPath, const std::string& home)
{
    std::error_code ec;
    const std::string listFolder = folder_of(listPath);
    if (!listFolder.empty() && fs::is_directory(listFolder, ec)) return listFolder;
    return new_list_panel_folder(lastListPath, panelFolder, home);
}

TSaveAsStart save_as_start(const std::string& listPath, int32_t conversion, const std::string& lastFolder,
                           const std::string& home)
{
    TSaveAsStart start;
    if (listPath.empty()) {
        start.Folder = panel_folder_or_home(lastFolder, home);
        return start;
    }
    const fs::path path(listPath);
    // A folder that is gone falls back to `home`, but the file's name is still offered.
    start.Folder = panel_folder_or_home(path.parent_path().string(), home);
    start.Name = path.filename().string();
    // Any nonzero conversion re-extends the name. For example, "GAME.BAS" becomes "GAME.bas".
    if (conversion != 0) start.Name = reext(start.Name, "bas");
    return start;
}
