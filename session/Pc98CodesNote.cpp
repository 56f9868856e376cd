/*
 * Builds the note on quoted texts that an old-listings run shows otherwise than the list holds
 * them. The source is walked line by line, and each line holding a quote has its quoted texts
 * joined and handed to pc98_codes_made_geta in the mode's form. Each code that comes back goes to
 * the group with no PC-98 code when its Code is 0, and to the group with no JIS code otherwise. In
 * DOS-BASIC mode, lines whose one-byte codes pair up are collected too. Each group is cut to eight
 * names plus a count, and the groups are joined with "; ".
 */
#include "session/Pc98CodesNote.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "foundation/StringUtils.h"
#include "machine/text/Pc98Text.h"

namespace {

// The most codes and lines the note names; the rest are counted.
constexpr std::size_t CODES_NAMED_AT_MOST = 8;

// The line's number as written at its start, empty when it has none.
std::string written_line_number(std::string_view line)
{
    // Only digits at the very start count, so a line opening with a blank gives an empty number
    // and its entries read "(line )".
    std::size_t end = 0;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
    return std::string(line.substr(0, end));
}

// The texts in double quotes of a line, joined (a text runs to the line's end when it
// is not closed).
std::string quoted_texts(std::string_view line)
{
    // For `10 PRINT "AB";"CD"` the result is "AB\nCD\n", so B and C never meet as a pair.
    std::string texts;
    bool inside = false;
    for (const char c : line) {
        if (c == '"') {
            inside = !inside;
            if (!inside) texts += '\n';  // keeps two texts from pairing up
            continue;
        }
        if (inside) texts += c;
    }
    return texts;
}

std::string geta_code_name(const TPc98GetaCode& code)
{
    // A Code of 0 goes with the "no code on the PC-98" group, so such a code is named by its
    // character, having no bytes to show.
    if (code.Code == 0) return code.Character;
    char name[16];
    // High byte first, then low byte: 0xFA5C is named "FA 5C".
    std::snprintf(name, sizeof name, "%02X %02X", static_cast<unsigned>(code.Code >> 8),
                  static_cast<unsigned>(code.Code & 0xFF));
    return name;
}

std::vector<std::string> codes_named_at_most(const std::vector<std::string>& all)
{
    // With 11 entries this keeps the first eight and adds "3 more", which joined_with_and then
    // treats as the last item.
    std::vector<std::string> named(
        all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), CODES_NAMED_AT_MOST)));
    if (all.size() > CODES_NAMED_AT_MOST) named.push_back(std::to_string(all.size() - CODES_NAMED_AT_MOST) + " more");
    return named;
}

}  // namespace

std::string pc98_codes_note(std::string_view source, bool diskMode)
{
    const TPc98Form form = diskMode ? TPc98Form::DiskJis : TPc98Form::ShiftJis;
    std::vector<std::string> noCode, noJis, paired;
    // After the last line, start passes the size and the loop ends, so a final line feed adds no
    // empty line.
    for (std::size_t start = 0; start < source.size();) {
        std::size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        const std::string_view line = source.substr(start, end - start);
        start = end + 1;
        if (line.find('"') == std::string_view::npos) continue;
        const std::string texts = quoted_texts(line);
        const std::string number = written_line_number(line);
        for (const TPc98GetaCode& code : pc98_codes_made_geta(texts, form))
            (code.Code == 0 ? noCode : noJis).push_back(geta_code_name(code) + " (line " + number + ")");
        // Pairs are looked for only in DOS-BASIC mode, the Shift-JIS form; DISK-BASIC mode never
        // shows them as one character.
        if (!diskMode && pc98_one_byte_codes_pair_up(texts)) paired.push_back(number);
    }
    std::string note;
    // Entries are separated by "; " only from the second one on.
    const auto add = [&note](const std::string& entry) { note += (note.empty() ? "" : "; ") + entry; };
    // The verb and pronoun follow the full count, not the named one: nine codes read "... and 1
    // more have no code ... for them".
    if (!noCode.empty())
        add(joined_with_and(codes_named_at_most(noCode)) + (noCode.size() == 1 ? " has" : " have") +
            " no code on the PC-98: the run holds 〓 for " + (noCode.size() == 1 ? "it" : "them"));
    if (!noJis.empty())
        add(joined_with_and(codes_named_at_most(noJis)) + (noJis.size() == 1 ? " has" : " have") +
            " no JIS code: DISK-BASIC mode holds 〓 for " + (noJis.size() == 1 ? "it" : "them"));
    if (!paired.empty())
        add((paired.size() == 1 ? "Line " : "Lines ") + joined_with_and(codes_named_at_most(paired)) +
            (paired.size() == 1 ? " prints" : " print") +
            " one-byte codes side by side that DOS-BASIC mode shows as one kanji, as the PC-98 did");
    return note;
}
