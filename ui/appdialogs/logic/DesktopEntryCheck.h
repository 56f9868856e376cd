#pragma once
// Why the desktop may not open a type with the menu entry the user chose: the checks
// the desktop (GLib's GIO, as file managers ask it) makes before it takes an entry,
// made again on that entry, and the desktop's own lists that come before the user's.

#include <string>
#include <vector>

// The folders the desktop reads menu entries from, first first: $XDG_DATA_HOME (else
// ~/.local/share) then each folder of $XDG_DATA_DIRS (else /usr/local/share and
// /usr/share).
std::vector<std::string> desktop_data_folders();

// The program a desktop entry starts: the first argument of the Exec key of its
// [Desktop Entry] group, with the entry's and the key's quoting and escapes undone;
// empty when there is none.
std::string desktop_entry_program(const std::string& entryText);

// True when the desktop can start `program`: a path (with a '/') of an executable
// file, or a name found as one in a folder of `searchPath` (a PATH value).
bool program_can_start(const std::string& program, const std::string& searchPath);

enum class TEntryProblem {
    None,            // the desktop finds the entry and can start its program
    NotFound,        // no folder the desktop reads holds the entry
    ProgramMissing,  // the entry's program cannot be started: the desktop skips it
};

struct TEntryCheck {
    TEntryProblem Problem = TEntryProblem::None;
    std::string EntryPath;  // the entry the desktop reads (ProgramMissing, None)
    std::string Program;    // its program (ProgramMissing, None)
};

// Looks for the entry `entryId` where the desktop does (desktop_data_folders) and
// checks its program against the PATH.
TEntryCheck check_desktop_entry(const std::string& entryId);

// A list of a desktop's own, $XDG_CONFIG_HOME/<desktop>-mimeapps.list for each desktop
// of $XDG_CURRENT_DESKTOP, which the desktops read before
// $XDG_CONFIG_HOME/mimeapps.list, and that names another default application than
// `entryId` for `type`: its path, or empty when there is none.
std::string list_naming_another_default(const std::string& configHome, const std::string& type,
                                        const std::string& entryId);
