#pragma once
// Reading a program-list file into the editor's UTF-8 text, as every load does it
// (open, insert, merge, the backup, RUN "file" and CHAIN).

#include <cstdint>
#include <string>

#include "listfiles/ListLoader.h"

struct TListFileRead {
    bool Loaded = false;
    TLoadedList List;   // when loaded
    std::string Alert;  // why not: the file cannot be read, is a Unicode text the reader does not
                        // read (UTF-16, UTF-32), or a corrupt binary-saved list
    // When loaded: what the file is when it is no text (a program, a picture, a text
    // of two bytes a character without its mark), for the caller to ask before it
    // takes it as a list; empty for a list.
    std::string NotText;
};

// Why a list file cannot be read, from the error its opening or reading met.
enum class TListReadFailure {
    NotFound,      // no file by that name, or a part of the path is no folder
    Folder,        // a folder
    NoPermission,  // the user may not read it
    NotAFile,      // a device, a pipe or a socket
    Unreadable,    // another error of the system, named by its own text
};

// The failure for `error` (an errno value) met by opening or reading `path`; a folder
// or a special file is told by what `path` is.
TListReadFailure list_read_failure(const std::string& path, int error);

// The alert for a list at `path` that cannot be read, saying why.
std::string list_read_failure_alert(const std::string& path, TListReadFailure failure, int error);

// The sentence that says the file at `path` is no program list but `what` (a read's
// NotText): the window asks with it before it opens the file; where nobody can be
// asked (the headless driver), the file is refused with it.
std::string not_text_reason(const std::string& path, const std::string& what);

// `encoding` is the encoding request, `convertPc98` the preference "Cv98". For a run,
// `limits` stops the read and the conversion or refuses a file too large for the
// budget, by throwing (see ListPrepLimits.h).
// `rawLines`, when given, receives the lines of a text list as read (see LoadListText).
TListFileRead read_list_file(const std::string& path, int32_t encoding, bool convertPc98,
                             const TListPrepLimits& limits = {}, TRawListLines* rawLines = nullptr);
