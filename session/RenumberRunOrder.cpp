#include "session/RenumberRunOrder.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "document/ListQuestions.h"
#include "foundation/ByteOrderMark.h"
#include "foundation/DecimalText.h"
#include "foundation/StringUtils.h"
#include "platform/Locale.h"
#include "session/ControlZReading.h"
#include "session/LineOrder.h"
#include "session/ListTextLines.h"
#include "session/NamedLines.h"
#include "session/RenumberOtherSetting.h"

namespace {

const platform::CatalogueText kRunOrderTexts[] = {
    {"@Ask_Renumber_Run_Order %Findings% %Left%@",
     "Renumbering would change what this list runs under the Old Listings setting. %Findings%: the run takes "
     "the lines in the order of their numbers%Left%; renumbered where they stand, every line would run, in the "
     "order written.\n\nKeep the Run puts the lines in the order they run and leaves out the lines replaced; Keep "
     "Every Line renumbers every line where it stands."},
    {"@Ask_Left_Out %Lines%@", " and leaves out %Lines%, replaced by a later line of the same number"},
    {"@Note_Run_Kept@", "The lines are in the order they run under the Old Listings setting."},
    {"@Note_Run_Kept_Left_Out %Lines%@",
     "The lines are in the order they run under the Old Listings setting, without %Lines%, which a later line of "
     "the same number replaced (Undo brings them back)."},
    {"@Note_Run_Changed %Changes%@", "Every line is kept where it stood, so the run changed: %Changes%."},
    {"@Note_Run_Changed_Revived %Lines%@", "it now takes in %Lines% too"},
    {"@Note_Run_Changed_Order@", "the lines run in the order they are written"},
    {"@Note_Repeated_Numbers %Numbers%@",
     "Numbers written more than once have one for each line now: %Numbers%; a jump to one of them goes to the "
     "last of its lines, as before."},
};

// Numbers named one by one; more are counted.
constexpr size_t NAMED_AT_MOST = 10;

std::string run_order_text(const char* key)
{
    static const bool registered = (platform::add_catalogue_texts(kRunOrderTexts), true);
    (void)registered;
    return platform::get_string(key);
}

std::string run_order_text_with(const char* key, const char* placeholder, const std::string& value)
{
    return platform::replace_placeholder(run_order_text(key), placeholder, value);
}

std::vector<std::string_view> lines_of(std::string_view part)
{
    std::vector<std::string_view> lines;
    for_each_list_line(part, [&](int32_t, std::string_view line) { lines.push_back(line); });
    return lines;
}

// The digits at the head of a line (after a byte-order mark and blanks), or empty.
std::string_view number_digits(std::string_view line)
{
    line = after_byte_order_mark(line);
    size_t from = 0;
    while (from < line.size() && std::string_view(" \t\v\f").find(line[from]) != std::string_view::npos) ++from;
    size_t to = from;
    while (to < line.size() && line[to] >= '0' && line[to] <= '9') ++to;
    return line.substr(from, to - from);
}

// The lines of the list (from 0) in the order the run under the setting takes them.
std::vector<int32_t> run_order(std::string_view text)
{
    return order_lines_by_number(TControlZReading(text).Text()).SourceLine;
}

// The numbered lines that `order` leaves out, in the order of the list.
std::vector<int32_t> numbered_lines_left_out(const std::vector<std::string_view>& lines,
                                             const std::vector<int32_t>& order)
{
    const std::set<int32_t> runs(order.begin(), order.end());
    std::vector<int32_t> left;
    for (size_t i = 0; i < lines.size(); ++i)
        if (runs.count(static_cast<int32_t>(i)) == 0 && !number_digits(lines[i]).empty())
            left.push_back(static_cast<int32_t>(i));
    return left;
}

// "20 as 110 and 120": each number that lines of the renumbered part shared before
// and no longer share, with their numbers now. Renumber keeps the lines where they
// are, so line i before is line i after.
std::string repeated_numbers_note(std::string_view before, std::string_view after)
{
    const TControlZReading readBefore(before);
    const TControlZReading readAfter(after);
    const std::vector<std::string_view> old = lines_of(readBefore.Text());
    const std::vector<std::string_view> now = lines_of(readAfter.Text());
    std::map<int32_t, std::vector<std::string>> shared;  // old number -> its lines' numbers now
    for (size_t i = 0; i < old.size() && i < now.size(); ++i) {
        const std::string_view digits = number_digits(old[i]);
        if (!digits.empty()) shared[leading_decimal_integer(digits)].emplace_back(number_digits(now[i]));
    }
    std::vector<std::string> items;
    size_t more = 0;
    for (const auto& [number, numbers] : shared) {
        // Lines that keep a shared number (below the lowest old number) are not named.
        if (std::count(numbers.begin(), numbers.end(), numbers.front()) == static_cast<std::ptrdiff_t>(numbers.size()))
            continue;
        if (items.size() == NAMED_AT_MOST) {
            ++more;
            continue;
        }
        items.push_back(std::to_string(number) + " as " + joined_with_and(numbers));
    }
    if (items.empty()) return std::string();
    std::string named;
    for (const std::string& item : items) named += (named.empty() ? "" : ", ") + item;
    if (more > 0) named += ", and " + std::to_string(more) + " more";
    return run_order_text_with("@Note_Repeated_Numbers %Numbers%@", "%Numbers%", named);
}

std::string renumber_notes_joined(const std::string& first, const std::string& second)
{
    return first + (first.empty() || second.empty() ? "" : " ") + second;
}

// The list as the run under the setting takes it: its lines in that order, the lines
// replaced left out, each with its Control-Z stand-ins; what follows a pasted Control-Z
// stays.
std::string in_run_order(const std::string& text)
{
    const TControlZReading reading(text);
    const std::vector<std::string_view> lines = lines_of(std::string_view(text).substr(0, reading.PartEnd()));
    std::string ordered;
    ordered.reserve(text.size() + 1);
    // A line of the reading is the same line of the text: a stand-in holds no line feed.
    // A last line of stand-ins alone is no line of the reading, and stays last.
    std::vector<size_t> taken;
    for (const int32_t line : order_lines_by_number(reading.Text()).SourceLine)
        taken.push_back(static_cast<size_t>(line));
    for (size_t line = lines_of(reading.Text()).size(); line < lines.size(); ++line) taken.push_back(line);
    for (const size_t line : taken) {
        ordered.append(lines[line]);
        ordered += '\n';
    }
    // Every line comes with its line feed; the last one keeps the list's own end.
    const size_t end = reading.PartEnd();
    if (end > 0 && text[end - 1] != '\n' && !ordered.empty()) ordered.pop_back();
    return ordered + text.substr(end);
}

TListQuestion run_order_question(const std::vector<std::string_view>& lines, const std::vector<int32_t>& leftOut,
                                 const TLineOrderFindings& findings)
{
    TListQuestion question;
    std::string text = run_order_text_with("@Ask_Renumber_Run_Order %Findings% %Left%@", "%Findings%",
                                           line_order_findings_text(findings));
    text = platform::replace_placeholder(
        text, "%Left%",
        leftOut.empty() ? "" : run_order_text_with("@Ask_Left_Out %Lines%@", "%Lines%", named_lines(lines, leftOut)));
    question.Text = text;
    question.Buttons = {{platform::get_string("Cancel"), 0},
                        {platform::get_string("Keep Every Line"), 'E'},
                        {platform::get_string("Keep the Run"), 'R'}};
    question.EscapeIndex = RUN_ORDER_CANCEL;
    // Return keeps every line: leaving lines out is a choice the user makes.
    question.DefaultIndex = RUN_ORDER_KEEP_EVERY_LINE;
    question.Warning = true;
    return question;
}

// What runs now that did not, and whether the order changed, named after renumbering
// every line where it stands.
std::string run_changed_note(const std::string& renumbered, const std::vector<int32_t>& leftOut,
                             const TLineOrderFindings& findings)
{
    std::vector<std::string> changes;
    if (!leftOut.empty())
        changes.push_back(run_order_text_with("@Note_Run_Changed_Revived %Lines%@", "%Lines%",
                                              named_lines(lines_of(TControlZReading(renumbered).Text()), leftOut)));
    if (!findings.OutOfOrder.empty()) changes.push_back(run_order_text("@Note_Run_Changed_Order@"));
    return run_order_text_with("@Note_Run_Changed %Changes%@", "%Changes%", joined_with_and(changes));
}

}  // namespace

TRenumbered renumber_keeping_run(std::string& text, int32_t newLine, int32_t oldLine, int32_t step, bool oldListings,
                                 TListAsker& asker)
{
    std::string renumbered = text;
    TRenumbered result = Renumber(renumbered, newLine, oldLine, step, false, oldListings);
    if (!result.Done) return result;
    if (!renumber_despite_other_setting(text, oldListings, asker)) return TRenumbered{};
    const std::vector<int32_t> runBefore = oldListings ? run_order(text) : std::vector<int32_t>();
    if (!oldListings || run_order(renumbered) == runBefore) {
        // The run is as it was: the lines run where they stand, or in the same order.
        result.Note = renumber_notes_joined(repeated_numbers_note(text, renumbered), result.Note);
        text = std::move(renumbered);
        return result;
    }

    const TControlZReading reading(text);
    const std::vector<std::string_view> lines = lines_of(reading.Text());
    const std::vector<int32_t> leftOut = numbered_lines_left_out(lines, runBefore);
    const TLineOrderFindings findings = check_line_order(reading.Text());
    switch (asker.Ask(run_order_question(lines, leftOut, findings))) {
    case RUN_ORDER_KEEP_EVERY_LINE:
        result.Note = renumber_notes_joined(run_changed_note(renumbered, leftOut, findings), result.Note);
        text = std::move(renumbered);
        return result;
    case RUN_ORDER_KEEP_THE_RUN: {
        std::string ordered = in_run_order(text);
        TRenumbered kept = Renumber(ordered, newLine, oldLine, step, false, oldListings);
        if (!kept.Done) return kept;
        const std::string keptNote = leftOut.empty() ? run_order_text("@Note_Run_Kept@")
                                                     : run_order_text_with("@Note_Run_Kept_Left_Out %Lines%@",
                                                                           "%Lines%", named_lines(lines, leftOut));
        kept.Note = renumber_notes_joined(keptNote, kept.Note);
        text = std::move(ordered);
        return kept;
    }
    default: return TRenumbered{};
    }
}
