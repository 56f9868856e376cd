/*
 * Adds to the pre-run note a sentence naming the PRINT USING formats that hold more than "#"
 * fields. Formats are deduplicated by their text, and only the first use keeps its line. Each is
 * filtered with has_fields_beyond_hashes and shortened for display. Past eight named formats, the
 * rest are only counted.
 */
#include "session/UsingNote.h"

#include <set>
#include <string_view>

#include "foundation/StringUtils.h"
#include "machine/text/UsingFormat.h"

namespace {

// A long format is shown by its beginning, never cut inside a UTF-8 character; a
// listing with many formats has the first few named, and the others counted.
constexpr std::size_t SHOWN_BYTES = 24;
constexpr std::size_t MOST_NAMED = 8;

std::string shown_format(const std::string& format)
{
    if (format.size() <= SHOWN_BYTES) return "\"" + format + "\"";
    std::size_t end = SHOWN_BYTES;
    while (end > 0 && (static_cast<unsigned char>(format[end]) & 0xC0) == 0x80) --end;
    return "\"" + format.substr(0, end) + "...\"";
}

}  // namespace

std::string with_using_note(const std::string& note, const std::vector<TUsingFormatUse>& formats, bool oldListings)
{
    if (oldListings) return note;
    std::vector<std::string> named;
    // The views point into the strings of `formats`, which outlive the loop.
    std::set<std::string_view> seen;
    std::size_t more = 0;
    for (const TUsingFormatUse& use : formats) {
        // A repeated format is skipped before the field test, so a duplicate never adds to the
        // "more" count.
        if (!seen.insert(use.Format).second || !has_fields_beyond_hashes(use.Format)) continue;
        if (named.size() == MOST_NAMED) {
            ++more;
            continue;
        }
        // A use with an empty Line is shown without "(line ...)".
        named.push_back(shown_format(use.Format) + (use.Line.empty() ? "" : " (line " + use.Line + ")"));
    }
    if (named.empty()) return note;
    if (more > 0) named.push_back(std::to_string(more) + (more == 1 ? " more format" : " more formats"));
    std::string part = "PRINT USING " + joined_with_and(named);
    // The count includes the "N more" entry. Eight named plus "1 more format" therefore reads
    // "know".
    part += named.size() == 1 ? " knows" : " know";
    part += " only \"#\" fields here; the old-listings setting reads the whole format";
    return note.empty() ? part : note + "; " + part;
}
