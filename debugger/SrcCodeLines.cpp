/*
 * Splits the source into rows, each tagged with the number its text starts with. It maps between
 * BASIC line numbers and rows when one number is written on several rows: a row is named by its
 * number and its "later", the count of rows with that number after it. PartialMarks and
 * LeftUnmarked use that pair to find numbers only some of whose rows carry a mark.
 */
#include "debugger/SrcCodeLines.h"

#include <algorithm>
#include <charconv>

#include "foundation/ByteOrderMark.h"

std::optional<int32_t> leading_line_number(std::string_view text)
{
    // A byte-order mark opens no line: the number follows it.
    size_t start = leading_byte_order_mark(text);
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    int32_t number = 0;
    // from_chars takes a leading minus but no plus, and a number beyond int32_t fails, giving no
    // number.
    const auto result = std::from_chars(text.data() + start, text.data() + text.size(), number);
    if (result.ec != std::errc() || result.ptr == text.data() + start) return std::nullopt;
    return number;
}

void TSrcCodeLines::Set(std::string_view source)
{
    mLines.clear();
    // A byte-order mark opens no line: the first line's number follows it.
    source = after_byte_order_mark(source);
    while (!source.empty()) {
        const size_t end = source.find('\n');
        const std::string_view line = source.substr(0, end);
        TSrcLine entry;
        entry.Text = std::string(line);
        entry.LineNum = leading_line_number(line).value_or(-1);
        mLines.push_back(std::move(entry));
        if (end == std::string_view::npos) break;
        source.remove_prefix(end + 1);
    }
}

int TSrcCodeLines::Row(int32_t lineNum, int32_t later) const
{
    if (lineNum < 0) return -1;
    int found = -1;
    int32_t after = 0;
    // Walks from the last row up, counting rows of the number. With rows 2, 5 and 9 numbered 10,
    // later 0 gives 9 and later 2 gives 2; later 5 runs out and keeps 2, the first.
    for (size_t i = mLines.size(); i > 0; --i) {
        if (mLines[i - 1].LineNum != lineNum) continue;
        found = static_cast<int>(i - 1);
        if (after++ == later) break;
    }
    return found;
}

int32_t TSrcCodeLines::LaterRows(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= mLines.size() || mLines[static_cast<size_t>(row)].LineNum < 0) return 0;
    const int32_t lineNum = mLines[static_cast<size_t>(row)].LineNum;
    int32_t later = 0;
    for (size_t i = static_cast<size_t>(row) + 1; i < mLines.size(); ++i)
        if (mLines[i].LineNum == lineNum) ++later;
    return later;
}

std::string TSrcCodeLines::Line(int32_t lineNum, int32_t later) const
{
    const int row = Row(lineNum, later);
    return row < 0 ? std::string() : mLines[static_cast<size_t>(row)].Text;
}

int TSrcCodeLines::FirstNumberedRow() const
{
    for (size_t i = 0; i < mLines.size(); ++i)
        if (mLines[i].LineNum >= 0) return static_cast<int>(i);
    return -1;
}

TPartialMarks TSrcCodeLines::PartialMarks(int ignored) const
{
    TPartialMarks all;
    for (size_t row = 0; row < mLines.size(); ++row) {
        const TSrcLine& line = mLines[row];
        if (line.LineNum < 0) continue;
        TRowMarks& marks = all[line.LineNum];
        ++marks.Rows;
        // Marked collects each marked row's later. A number enters the result only when at least
        // one, but fewer than all, of its rows are marked.
        if (line.BreakPoint && static_cast<int>(row) != ignored) marks.Marked.insert(LaterRows(static_cast<int>(row)));
    }
    TPartialMarks partial;
    for (auto& [number, marks] : all)
        if (!marks.Marked.empty() && static_cast<int32_t>(marks.Marked.size()) < marks.Rows)
            partial.emplace(number, std::move(marks));
    return partial;
}

bool TSrcCodeLines::LeftUnmarked(const TPartialMarks& partial, int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= mLines.size()) return false;
    const auto found = partial.find(mLines[static_cast<size_t>(row)].LineNum);
    if (found == partial.end()) return false;
    const auto rows =
        std::count_if(mLines.begin(), mLines.end(), [&](const TSrcLine& line) { return line.LineNum == found->first; });
    // The row count must still equal the one PartialMarks recorded; if a row of that number was
    // added or removed since, the recorded laters no longer name the same rows, and the answer is
    // false.
    return rows == found->second.Rows && found->second.Marked.count(LaterRows(row)) == 0;
}
