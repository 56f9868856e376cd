#pragma once
// Installing the program-list document type in the user's own folders: the type, the
// desktop entry and the icons in the data folder ($XDG_DATA_HOME, else
// ~/.local/share), the preferred application in the configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), where the desktops read it first. The files are
// written all or none, and the desktop's type database is then rebuilt from them.
// Nothing is written to a system folder.

#include <string>
#include <vector>

#include "platform/Status.h"

// One file, its absolute path.
struct TTypeFile {
    std::string Path;
    std::string Contents;
};

enum class TTypeInstall {
    OnlyMissing,  // at start-up: a file that exists is kept as it is
    Everything,   // the Register MIME command: every file is written anew
};

struct TTypeInstallResult {
    platform::status_t Status = platform::kOk;  // kIoError: a file or folder could not be written
    std::string FailedPath;                     // the file or folder that failed
    bool Written = false;                       // at least one file was written
    bool DatabaseUpdated = false;               // the type database is up to date: rebuilt after the
                                                // type's package was written, or none of it written
};

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share; kError when
// neither gives one. The folder is not created here.
platform::status_t user_data_directory(std::string* path);
// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config.
platform::status_t user_config_directory(std::string* path);

// The user's folders the document type is written to.
struct TUserFolders {
    std::string DataHome;
    std::string ConfigHome;
};

// Writes `files`, making the folders they need. When one cannot be written, those
// written before it get back what they held (or go, when they are new), so the files
// are all new or all as they were.
TTypeInstallResult write_type_files(const std::vector<TTypeFile>& files, TTypeInstall how);

// Runs `command` (update-mime-database) on `dataHome`/mime and waits for it. kOk when
// it ran and succeeded; kError when it could not be started or failed.
platform::status_t update_mime_database(const std::string& dataHome, const std::string& command);

// What the application gives for its document type.
struct TBasicListApp {
    std::string Executable;  // absolute path of the program that opens the lists
    std::string AppName;
    std::string LargeIconPng;  // 32 by 32; empty: no icon of this size
    std::string MiniIconPng;   // 16 by 16
    bool Installed = false;    // an installation's: its menu entry and types are the system's
};

// The data folder ("share") of the installation that `executable` (an absolute path)
// would be part of: its menu entry lies in the folder's applications folder.
std::string installation_data_folder(const std::string& executable);

// True when `executable` (an absolute path) is an installed application's: the menu
// entry that the installation puts in its data folder is there. One started from a
// build folder has none.
bool runs_installed(const std::string& executable);

// The id of the desktop entry that opens lists with `app`: the menu entry of an
// installation, or the build folder's own.
std::string desktop_entry_id(const TBasicListApp& app);

// The path of the user's list of preferred applications, the one the desktops read
// first.
std::string preferred_applications_path(const TUserFolders& folders);

// The files of the document type: with OnlyMissing the type's package alone (the
// preferred application and the icons are the command's), with Everything also the
// desktop entry, the preferred-application line of the configuration folder's
// mimeapps.list (its other lines kept) and the icons. An installed application writes
// no type of its own: nothing with OnlyMissing, and with Everything only the line that
// makes its menu entry the preferred application.
std::vector<TTypeFile> basic_list_type_files(const TUserFolders& folders, TTypeInstall how, const TBasicListApp& app);

// Takes away what earlier versions wrote from a build folder under the installation's
// names (is_old_build_mime_package and is_old_build_desktop_entry) and an earlier
// build package under the build's own name (is_earlier_build_mime_package). True when
// a type's package went, so that the type database needs rebuilding.
bool remove_old_build_files(const std::string& dataHome);

// Takes away the old build files, writes the files and, when a type's package was
// written or taken away, rebuilds the type database with `command`.
TTypeInstallResult install_basic_list_type(const TUserFolders& folders, TTypeInstall how, const TBasicListApp& app,
                                           const std::string& command = "update-mime-database");

// What the desktop answers when asked which application opens a type.
struct TDesktopDefault {
    bool Asked = false;   // the query ran and answered
    std::string EntryId;  // the default application's desktop entry id; empty: none
};

// Asks the desktop, as a file manager does, which application opens `type`:
// `command` ("gio") is run as `command mime type` and the desktop entry id read
// from the first line of its answer.
TDesktopDefault desktop_default_application(const std::string& type, const std::string& command = "gio");
