#include "session/RunListCodes.h"

#include "document/ListOrigin.h"
#include "session/ListCodesForRun.h"

TListFileRead read_list_codes_for_run(const std::string& path, int32_t encoding, const TListPrepLimits& limits)
{
    TRawListLines raw;
    TListFileRead read = read_list_file(path, encoding, false, limits, &raw);
    if (!read.Loaded || raw.Lines.empty()) return read;
    limits.Charge(2 * read.List.Text.size());
    // The reader's notes tell of codes it replaced, which the run keeps.
    read.List.Note.clear();
    // The list as the editor holds it once opened, every line untouched.
    const TListOrigin origin = TListOrigin::FromRead(raw, read.List, false);
    if (!origin.Empty()) read.List.Text = list_codes_for_run(origin.Text(), origin);
    return read;
}
