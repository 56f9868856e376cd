/*
 * Finds the lines whose jumps only the compile with the other old-listings setting reads, and asks
 * before renumbering. The part before a Control-Z is compiled with the setting as it stands. Only
 * when that leaves a faulty line or stops early is it compiled again the other way, and that
 * compile's jumps are matched to lines by byte offset. renumber_despite_other_setting goes on
 * without asking when no line is found, and otherwise lets the answer decide.
 */
#include "session/RenumberOtherSetting.h"

#include <algorithm>
#include <set>
#include <string>

#include "foundation/ByteOrderMark.h"
#include "platform/Locale.h"
#include "session/ControlZReading.h"
#include "session/ListReading.h"
#include "session/ListTextLines.h"
#include "session/NamedLines.h"

namespace {

const platform::CatalogueText kOtherSettingTexts[] = {
    {"@Ask_Renumber_Other_Setting %Lines% %Now% %Other%@",
     "With the Old Listings setting %Now%, these lines do not compile, so Renumber would leave their jumps as they "
     "are: %Lines%. With the setting %Other% they compile, and the run would then find their jumps pointing at the "
     "old numbers.\n\nCancel leaves the list as it is (turn Run > Old Listings %Other% first to renumber their jumps "
     "too); Renumber Anyway renumbers with the setting %Now%."},
    {"@Setting_On@", "on"},
    {"@Setting_Off@", "off"},
};

std::string other_setting_text(const char* key)
{
    // The static initializer registers the texts once, on the first call, before any key is looked
    // up.
    static const bool registered = (platform::add_catalogue_texts(kOtherSettingTexts), true);
    (void)registered;
    return platform::get_string(key);
}

// The line's number as the compile names the line: its digits after a byte-order mark
// and blanks.
std::string_view number_of(std::string_view line)
{
    line = after_byte_order_mark(line);
    // Taking the minimum with the size turns npos into the line's end, so a line of blanks alone
    // gives an empty view.
    const size_t from = std::min(line.find_first_not_of(" \t\v\f"), line.size());
    // For "  120 PRINT" the view is "120", the form in which FaultyLines names lines.
    const size_t to = std::min(line.find_first_not_of("0123456789", from), line.size());
    return line.substr(from, to - from);
}

struct TReadLine {
    std::string_view Text;
    size_t Start = 0;
};

std::vector<TReadLine> lines_with_starts(std::string_view part)
{
    std::vector<TReadLine> lines;
    size_t start = 0;
    for_each_list_line(part, [&](int32_t, std::string_view line) {
        lines.push_back({line, start});
        // Each line adds its length plus one for its line feed, so Start is the offset that jump
        // Offsets are compared with.
        start += line.size() + 1;
    });
    return lines;
}

// Whether the reading leaves line `index` of `lines` unread: it does not compile, or
// the compile stopped there or before.
bool unread(const TListReading& reading, const std::set<std::string_view>& faulty, const std::vector<TReadLine>& lines,
            size_t index)
{
    // StoppedAtLine is an index from 0: the line it names, and each line after it, counts as
    // unread.
    if (reading.StoppedEarly() && static_cast<size_t>(reading.StoppedAtLine) <= index) return true;
    const std::string_view number = number_of(lines[index].Text);
    return faulty.count(number) > 0;
}

}  // namespace

std::vector<int32_t> lines_read_only_with_other_setting(std::string_view text, bool oldListings)
{
    const TControlZReading reading(text);
    const std::string_view part = reading.Text();
    const TListReading now = read_list_as_compiled(part, oldListings);
    // With nothing faulty and no early stop, every line was read as it stands, so the second
    // compile is skipped.
    if (now.FaultyLines.empty() && !now.StoppedEarly()) return {};
    const TListReading other = read_list_as_compiled(part, !oldListings);
    // The views point into the strings of `now` and `other`, which live until the function
    // returns.
    const std::set<std::string_view> faultyNow(now.FaultyLines.begin(), now.FaultyLines.end());
    const std::set<std::string_view> faultyOther(other.FaultyLines.begin(), other.FaultyLines.end());
    const std::vector<TReadLine> lines = lines_with_starts(part);
    std::vector<int32_t> found;
    // One iterator runs over all lines, which relies on other.Jumps being in offset order.
    auto jump = other.Jumps.begin();
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t end = lines[i].Start + lines[i].Text.size();
        bool jumps = false;
        // Jumps below the line's end are used up; a line with Start 10 and length 15 claims
        // offsets 10 to 24, and offset 25 belongs to the next line.
        for (; jump != other.Jumps.end() && jump->Offset < end; ++jump) jumps = jumps || jump->Offset >= lines[i].Start;
        // Lines after the one the compile stopped at are named by Renumber's note.
        const bool failsNow = faultyNow.count(number_of(lines[i].Text)) > 0 ||
                              (now.StoppedEarly() && static_cast<size_t>(now.StoppedAtLine) == i);
        // A line is named when it holds a jump under the other setting, fails now, and is actually
        // read by the other compile.
        if (jumps && failsNow && !unread(other, faultyOther, lines, i)) found.push_back(static_cast<int32_t>(i));
    }
    return found;
}

TListQuestion other_setting_question(std::string_view text, const std::vector<int32_t>& lines, bool oldListings)
{
    std::vector<std::string_view> all;
    const TControlZReading reading(text);
    for_each_list_line(reading.Text(), [&](int32_t, std::string_view line) { all.push_back(line); });
    std::string asked = other_setting_text("@Ask_Renumber_Other_Setting %Lines% %Now% %Other%@");
    asked = platform::replace_placeholder(asked, "%Lines%", named_lines(all, lines));
    asked = platform::replace_placeholder(asked, "%Now%",
                                          other_setting_text(oldListings ? "@Setting_On@" : "@Setting_Off@"));
    asked = platform::replace_placeholder(asked, "%Other%",
                                          other_setting_text(oldListings ? "@Setting_Off@" : "@Setting_On@"));
    TListQuestion question;
    question.Text = asked;
    question.Buttons = {{platform::get_string("Cancel"), 0}, {platform::get_string("Renumber Anyway"), 'A'}};
    // Escape and Return both cancel, so only a click or key on Renumber Anyway renumbers.
    question.EscapeIndex = OTHER_SETTING_CANCEL;
    question.DefaultIndex = OTHER_SETTING_CANCEL;
    question.Warning = true;
    return question;
}

bool renumber_despite_other_setting(std::string_view text, bool oldListings, TListAsker& asker)
{
    const std::vector<int32_t> lines = lines_read_only_with_other_setting(text, oldListings);
    // Without such lines, renumbering goes on without a question.
    if (lines.empty()) return true;
    // Any answer but Renumber Anyway, Escape included, stops the renumbering.
    return asker.Ask(other_setting_question(text, lines, oldListings)) == OTHER_SETTING_RENUMBER;
}
