// Feeds arbitrary list files to the reader under every encoding request, with and
// without the PC-98 character replacements, and saves them: with no edit a save gives
// back the file byte for byte; with a new first line it gives that line (its line end
// the list's, or CR LF where a lone CR would run into the file's first LF) and then the
// file byte for byte, or refuses and names a line. A binary-saved list keeps no lines
// (its Save goes through the save panel). Never a silent change.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/ListComposer.h"
#include "document/ListOrigin.h"
#include "listfiles/ListLoader.h"

namespace {

void check_refusal(const TListComposed& composed, const std::string& text)
{
    // A refusal names a line of the text, and writes nothing.
    std::size_t lines = 1;
    for (const char c : text) lines += c == '\n';
    if (composed.Line == 0 || composed.Line > lines || !composed.Bytes.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string file(reinterpret_cast<const char*>(data), size);
    const bool binarySaved = size > 0 && data[0] == 0xFE;
    for (const int32_t encoding : {0, 2, 3, 4}) {
        for (const bool convertPc98 : {false, true}) {
            TRawListLines raw;
            const TLoadedList loaded = LoadListText(file, encoding, convertPc98, {}, &raw);
            const TListOrigin origin = TListOrigin::FromRead(raw, loaded, convertPc98);
            if (origin.Empty()) {
                if (!binarySaved) std::abort();  // a text list always keeps its lines
                continue;
            }
            const TListSaveFormat format{origin.Encoding(), !origin.EndMark().empty()};

            const TListComposed same = compose_list(origin.Text(), origin, format, false);
            if (same.Outcome != TComposeOutcome::Composed || same.Bytes != file) std::abort();

            const std::string text = "1 REM NEW\n" + origin.Text();
            const TListComposed added = compose_list(text, origin, format, false);
            if (added.Outcome == TComposeOutcome::Composed) {
                // A lone CR before an empty line's LF would make one line end of the two.
                const std::string end =
                    origin.LineEnd() == "\r" && file.starts_with('\n') ? std::string("\r\n") : origin.LineEnd();
                if (added.Bytes != "1 REM NEW" + end + file) std::abort();
            } else {
                check_refusal(added, text);
            }
        }
    }
    return 0;
}
