#include "session/RunListCodes.h"

#include <utility>

#include "document/ListOrigin.h"
#include "machine/text/Pc98Text.h"

TListFileRead read_list_codes_for_run(const std::string& path, int32_t encoding, const TListPrepLimits& limits)
{
    TRawListLines raw;
    TListFileRead read = read_list_file(path, encoding, false, limits, &raw);
    if (!read.Loaded || raw.Lines.empty()) return read;
    const int32_t conversion = read.List.LoadedConversion;
    limits.Charge(2 * read.List.Text.size());
    // The reader's notes tell of codes it replaced, which the run keeps.
    read.List.Note.clear();
    if (conversion == LIST_CONVERSION_SHIFT_JIS || conversion == LIST_CONVERSION_JIS) {
        // The list's own bytes, each code as the PC-98's: a character the list holds in
        // two codes keeps the code it was written with.
        std::string text;
        bool kanji = false;
        for (std::size_t k = 0; k < raw.Lines.size(); ++k) {
            if (k > 0) text += '\n';
            text += text_of_pc98_list_line(raw.Lines[k].Content, conversion == LIST_CONVERSION_JIS, &kanji);
        }
        read.List.Text = std::move(text);
        return read;
    }
    const TListOrigin origin = TListOrigin::FromRead(raw, read.List, false);
    if (!origin.Empty()) read.List.Text = origin.Text();
    return read;
}
