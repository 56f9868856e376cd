/*
 * Finds lines that are remarks with no line number, strips them from a listing and words the note
 * that names them. Both passes of without_unnumbered_remarks use the same test,
 * is_unnumbered_remark. Each stripped remark goes into the caller's vector with its leading blanks
 * removed, and unnumbered_remarks_note turns that vector into one sentence.
 */
#include "session/UnnumberedRemarks.h"

#include "foundation/StringUtils.h"
#include "language/ErrorLineText.h"
#include "session/ListTextLines.h"

namespace {

// Remarks named one by one in the note; more are counted.
constexpr size_t REMARKS_NAMED_AT_MOST = 4;

bool is_blank_byte(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

char upper_ascii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

// Leading blanks are skipped first, so "  rem title" counts. "10 REM" does not, because its first
// character is a digit. "RE" is too short to match.
bool is_unnumbered_remark(std::string_view line)
{
    size_t at = 0;
    while (at < line.size() && is_blank_byte(line[at])) ++at;
    const std::string_view rest = line.substr(at);
    if (!rest.empty() && rest[0] == '\'') return true;
    // REM reads as the keyword whatever follows it, as the PC-98 read REMARKS.
    return rest.size() >= 3 && upper_ascii(rest[0]) == 'R' && upper_ascii(rest[1]) == 'E' &&
           upper_ascii(rest[2]) == 'M';
}

TOrderedLines without_unnumbered_remarks(std::string_view text, std::vector<std::string>* passedOver)
{
    bool any = false;
    // The first pass only looks for any remark. With none, an empty result is returned before
    // anything is reserved or copied.
    for_each_list_line(text, [&](int32_t, std::string_view line) { any = any || is_unnumbered_remark(line); });
    TOrderedLines kept;
    if (!any) return kept;
    kept.Text.reserve(text.size());
    for_each_list_line(text, [&](int32_t index, std::string_view line) {
        if (is_unnumbered_remark(line)) {
            size_t from = 0;
            while (from < line.size() && is_blank_byte(line[from])) ++from;
            // The remark is stored without its leading blanks but otherwise as written.
            passedOver->emplace_back(line.substr(from));
            return;
        }
        kept.Text.append(line);
        kept.Text += '\n';
        // SourceLine grows in step with the kept lines, so entry k is the index of kept line k in
        // `text`.
        kept.SourceLine.push_back(index);
    });
    return kept;
}

std::string unnumbered_remarks_note(const std::vector<std::string>& passedOver)
{
    if (passedOver.empty()) return std::string();
    std::vector<std::string> named;
    // At most four remarks are quoted. With six, the note names four and adds "2 more".
    for (size_t i = 0; i < passedOver.size() && i < REMARKS_NAMED_AT_MOST; ++i)
        named.push_back("\"" + error_line_text(passedOver[i]) + "\"");
    if (passedOver.size() > REMARKS_NAMED_AT_MOST)
        named.push_back(std::to_string(passedOver.size() - REMARKS_NAMED_AT_MOST) + " more");
    // Singular and plural wording depend only on the total count, not on how many are quoted.
    const bool one = passedOver.size() == 1;
    return (one ? "Line " : "Lines ") + joined_with_and(named) +
           (one ? " has no number; it is passed over as a remark" : " have no number; they are passed over as remarks");
}
