#pragma once
// Where the save panel starts and the name it offers: a list with a file starts in
// that file's folder with the file's name, or with the name given the extension
// "bas" when the list was converted on reading (GAME.BAS read from Shift-JIS offers
// GAME.bas, which the save writes as UTF-8). A list without a file starts where the
// user last worked (new_list_panel_folder), with no name.

#include <cstdint>
#include <string>

struct TSaveAsStart {
    std::string Folder;
    std::string Name;
};

// `listPath`: the list's file, empty for a new or restored list; `conversion`: the
// conversion it was read with (0 for none); `lastFolder`: where a list without a file
// starts (new_list_panel_folder), or empty; a folder that is no longer there is
// passed over.
TSaveAsStart save_as_start(const std::string& listPath, int32_t conversion, const std::string& lastFolder,
                           const std::string& home);

// The folder a file panel shows for `folder`: `home` when it is empty or gone.
std::string panel_folder_or_home(const std::string& folder, const std::string& home);

// Where a file panel starts for a list without a file: where the user last worked,
// the folder of the list opened or saved last (`lastListPath`), else the folder the
// panels were left in (`panelFolder`: the other panel's, or the one kept from the last
// run), else `home`. Folders that are no longer there are passed over.
std::string new_list_panel_folder(const std::string& lastListPath, const std::string& panelFolder,
                                  const std::string& home);

// Where the open panel starts when it is first opened in a run: the folder of the
// list being edited (`listPath`), else new_list_panel_folder.
std::string open_panel_start(const std::string& listPath, const std::string& panelFolder,
                             const std::string& lastListPath, const std::string& home);
