#pragma once
// The automatic backup of a list: the editor's text as it stands (its codes kept as
// their characters) and, after it, what the list needs to be saved byte for byte as
// the list itself would have been: its file and the file's state when last read or
// written, the save format, and the lines it was read from.
//
// The state follows the text after a NUL byte, which the text never holds, and ends
// in a check of all that goes before it, so that a backup damaged anywhere is told
// from a whole one. A backup without the state (written before the backup kept it) is
// the text alone.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "listformat/ListSaveFormat.h"
#include "listformat/RawListLines.h"

struct TBackupState {
    std::string Text;
    std::string FilePath;  // empty for a new list
    bool FileExisted = false;
    std::size_t FileSize = 0;
    std::size_t FileHash = 0;
    TListSaveFormat Format;
    int32_t Conversion = 0;
    // The lines the list was read from (none for a new or binary-saved list), their
    // encoding, and the lines the encoder learnt its codes from.
    TRawListLines Origin;
    int32_t OriginEncoding = LIST_ENCODING_UTF8;
    bool ConvertPc98 = false;
    std::vector<std::string> Learnt;
};

std::string write_backup(const TBackupState& state);
// False for a backup without the state, or whose state cannot be read whole (Text is
// then not set).
bool read_backup(const std::string& bytes, TBackupState* state);
// What a backup that read_backup refuses still holds: the editor's text (before the
// NUL, or before the state's first line where the NUL itself was damaged; the whole
// file where neither is there), every byte that is no UTF-8 kept as its code; and the
// list's file and save format where their lines can be read. The rest of the state is
// left as a new list has it: no lines read, no file's state known.
TBackupState read_damaged_backup(const std::string& bytes);
