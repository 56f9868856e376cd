#include "session/LineOrder.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <set>
#include <utility>

#include "foundation/ByteOrderMark.h"
#include "foundation/StringUtils.h"
#include "session/ListTextLines.h"

namespace {

// Lines named one by one in the note; more are counted.
constexpr size_t NAMED_AT_MOST = 10;

constexpr uint64_t NO_NUMBER = std::numeric_limits<uint64_t>::max();

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The line's number, or NO_NUMBER. A number too long for 64 bits stands as the
// greatest one: no program has such a line, and it still sorts last. A byte-order
// mark that opens the line is passed over, as the compiler's copy leaves it out.
uint64_t number_of_line(std::string_view line)
{
    size_t at = leading_byte_order_mark(line);
    while (at < line.size() && is_blank(line[at])) ++at;
    if (at == line.size() || line[at] < '0' || line[at] > '9') return NO_NUMBER;
    uint64_t number = 0;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
        const auto digit = static_cast<uint64_t>(line[at] - '0');
        if (number > (NO_NUMBER - 1 - digit) / 10) return NO_NUMBER - 1;
        number = number * 10 + digit;
    }
    return number;
}

struct TNumbered {
    uint64_t Number;
    int32_t Index;
};

std::vector<TNumbered> numbered_lines(std::string_view text)
{
    std::vector<TNumbered> lines;
    for_each_list_line(text, [&](int32_t index, std::string_view line) {
        const uint64_t number = number_of_line(line);
        if (number != NO_NUMBER) lines.push_back({number, index});
    });
    return lines;
}

// "line 20 stands after line 30", the first few of them and a count of the rest.
std::vector<std::string> named_items(const TLineOrderFindings& findings)
{
    std::vector<std::string> items;
    size_t left = 0;
    // A number written twice after a greater one is named once, as one line.
    std::set<std::pair<uint64_t, uint64_t>> seen;
    for (const TLineOrderFindings::TOutOfOrder& line : findings.OutOfOrder) {
        if (!seen.insert({line.Number, line.After}).second) continue;
        if (items.size() == NAMED_AT_MOST) {
            ++left;
            continue;
        }
        items.push_back("line " + std::to_string(line.Number) + " stands after line " + std::to_string(line.After));
    }
    if (left > 0) items.push_back(std::to_string(left) + " more lines stand after greater numbers");
    left = 0;
    size_t named = 0;
    for (const uint64_t number : findings.Repeated) {
        if (named == NAMED_AT_MOST) {
            ++left;
            continue;
        }
        items.push_back("line " + std::to_string(number) + " is written more than once");
        ++named;
    }
    if (left > 0) items.push_back(std::to_string(left) + " more numbers are written more than once");
    return items;
}

}  // namespace

TLineOrderFindings check_line_order(std::string_view text)
{
    TLineOrderFindings findings;
    bool increasing = true;
    uint64_t greatest = 0;
    bool seen = false;
    for_each_list_line(text, [&](int32_t, std::string_view line) {
        const uint64_t number = number_of_line(line);
        if (number == NO_NUMBER) return;
        if (seen && number < greatest) findings.OutOfOrder.push_back({number, greatest});
        if (seen && number <= greatest) increasing = false;
        if (!seen || number > greatest) greatest = number;
        seen = true;
    });
    if (increasing) return findings;
    // Only a list out of order is looked at again for its repeated numbers.
    std::vector<TNumbered> lines = numbered_lines(text);
    std::sort(lines.begin(), lines.end(), [](const TNumbered& a, const TNumbered& b) { return a.Number < b.Number; });
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].Number == lines[i - 1].Number &&
            (findings.Repeated.empty() || findings.Repeated.back() != lines[i].Number))
            findings.Repeated.push_back(lines[i].Number);
    }
    return findings;
}

int32_t lines_in(std::string_view text)
{
    const auto feeds = static_cast<int32_t>(std::count(text.begin(), text.end(), '\n'));
    return feeds + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

TLineOrderFindings merged_line_order(std::string_view text, int32_t mergedFrom)
{
    size_t split = 0;
    for (int32_t line = 0; line < mergedFrom && split < text.size(); ++line) {
        const size_t feed = text.find('\n', split);
        split = feed == std::string_view::npos ? text.size() : feed + 1;
    }
    TLineOrderFindings findings = check_line_order(text.substr(0, split));
    const TLineOrderFindings merged = check_line_order(text.substr(split));
    findings.OutOfOrder.insert(findings.OutOfOrder.end(), merged.OutOfOrder.begin(), merged.OutOfOrder.end());
    std::vector<uint64_t> repeated;
    std::set_union(findings.Repeated.begin(), findings.Repeated.end(), merged.Repeated.begin(), merged.Repeated.end(),
                   std::back_inserter(repeated));
    findings.Repeated = std::move(repeated);
    return findings;
}

TOrderedLines order_lines_by_number(std::string_view text)
{
    // Each group is a numbered line and the lines without a number after it; the
    // lines before the first number are a group that stays first.
    struct TGroup {
        uint64_t Number;
        int32_t First;
        int32_t Last;  // one past
    };
    std::vector<std::string_view> lines;
    std::vector<TGroup> groups;
    for_each_list_line(text, [&](int32_t index, std::string_view line) {
        lines.push_back(line);
        const uint64_t number = number_of_line(line);
        if (number != NO_NUMBER || groups.empty())
            groups.push_back({number == NO_NUMBER ? 0 : number, index, index + 1});
        else
            groups.back().Last = index + 1;
    });
    const bool leadingGroup = !groups.empty() && number_of_line(lines[0]) == NO_NUMBER;
    std::stable_sort(groups.begin() + (leadingGroup ? 1 : 0), groups.end(),
                     [](const TGroup& a, const TGroup& b) { return a.Number < b.Number; });
    TOrderedLines ordered;
    ordered.Text.reserve(text.size() + 1);
    for (size_t g = 0; g < groups.size(); ++g) {
        // Of the groups of one number the last written wins; stable sorting kept them
        // in the order they were written.
        const bool numbered = g > 0 || !leadingGroup;
        if (numbered && g + 1 < groups.size() && groups[g + 1].Number == groups[g].Number) continue;
        for (int32_t k = groups[g].First; k < groups[g].Last; ++k) {
            ordered.Text.append(lines[static_cast<size_t>(k)]);
            ordered.Text += '\n';
            ordered.SourceLine.push_back(k);
        }
    }
    return ordered;
}

std::string line_order_findings_text(const TLineOrderFindings& findings)
{
    if (!findings.Any()) return std::string();
    std::string text = joined_with_and(named_items(findings));
    text[0] = 'L';  // the first entry: "Line 20 stands after ..."
    return text;
}

std::string line_order_note(const TLineOrderFindings& findings, bool oldListings)
{
    if (!findings.Any()) return std::string();
    std::string note = line_order_findings_text(findings);
    if (oldListings)
        note += "; they run in the order of their numbers, the last line of a number in place of the others";
    else
        note += "; every line runs where it is written; the old-listings setting runs them in the order of their "
                "numbers, the last line of a number in place of the others";
    return note;
}
