// Whether Renumber rewrote exactly the jump operands that the compile reads: every
// line number written in digits in a list's statements is taken as it was, but those
// the compile made literal jump operands, which follow their lines. The new number of
// each line is read from the renumbered text's line heads. Used by a test over the
// e2e fixtures and fuzz seeds and by the renumber fuzz target.

#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/DecimalText.h"
#include "language/Compiler.h"
#include "language/MidCode.h"
#include "session/Renumber.h"

namespace renumber_reading {

struct TDigitRun {
    std::size_t Offset = 0;  // in the whole text
    std::string Digits;
};

// The runs of decimal digits of one line that begins at `start` in `text`.
inline std::vector<TDigitRun> digit_runs(std::string_view line, std::size_t start)
{
    std::vector<TDigitRun> runs;
    for (std::size_t at = 0; at < line.size();) {
        if (line[at] < '0' || line[at] > '9') {
            ++at;
            continue;
        }
        TDigitRun run{start + at, {}};
        while (at < line.size() && line[at] >= '0' && line[at] <= '9') run.Digits += line[at++];
        runs.push_back(run);
    }
    return runs;
}

// The number at the head of a line, as Renumber reads it: after a byte-order mark
// and blanks; false for a line without one.
inline bool has_head_number(std::string_view line)
{
    std::size_t at = line.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\v' || line[at] == '\f')) ++at;
    return at < line.size() && line[at] >= '0' && line[at] <= '9';
}

// Whether Renumber leaves the line without a number: empty, or a byte-order mark alone.
inline bool opens_no_line(std::string_view line)
{
    return line.empty() || line == "\xEF\xBB\xBF";
}

inline std::vector<std::string_view> lines_of(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::size_t from = 0;;) {
        const std::size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        if (end == std::string_view::npos) return lines;
        from = end + 1;
    }
}

// Empty when Renumber, given `list` (no Control-Z in it) and the setting, changed the
// digits of its lines' heads and of the compile's literal jump operands alone, each
// operand to the new number of its line when that line moved; else what differs.
inline std::string check(const std::string& list, bool oldListings, int32_t newLine, int32_t step)
{
    TMidCode code;
    TCompiler compiler(&code);
    compiler.SetOldListings(oldListings);
    compiler.SetReadEveryLine(true);
    compiler.Compile(list.c_str(), nullptr);
    std::map<std::size_t, std::size_t> literal;  // offset -> length
    for (const auto& [offset, operand] : compiler.JumpOperands())
        if (operand.Literal) literal[static_cast<std::size_t>(offset)] = static_cast<std::size_t>(operand.Length);

    std::string renumbered = list;
    if (!Renumber(renumbered, newLine, 1, step, false, oldListings).Done) return std::string();
    const std::vector<std::string_view> before = lines_of(list);
    const std::vector<std::string_view> after = lines_of(renumbered);
    if (before.size() != after.size()) return "the count of lines changed";

    // Each line's runs, and the new number of each old one (the last line of a number
    // is the one jumps reach).
    std::vector<std::vector<TDigitRun>> oldRuns, newRuns;
    std::map<int32_t, std::string> moved;
    std::size_t start = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        oldRuns.push_back(digit_runs(before[i], start));
        newRuns.push_back(digit_runs(after[i], 0));
        start += before[i].size() + 1;
        // Line 0 lies below the renumbering, which starts at line 1: it keeps its number,
        // and a jump to it the digits it was written with (RUN 00).
        if (has_head_number(before[i]) && !newRuns[i].empty() && leading_decimal_integer(oldRuns[i][0].Digits) >= 1)
            moved[leading_decimal_integer(oldRuns[i][0].Digits)] = newRuns[i][0].Digits;
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        // A line without a number gets one: the run before its own.
        const std::size_t skipped = !has_head_number(before[i]) && !opens_no_line(before[i]) ? 1 : 0;
        const std::size_t head = has_head_number(before[i]) ? 1 : 0;
        if (newRuns[i].size() != oldRuns[i].size() + skipped)
            return "line " + std::to_string(i + 1) + ": the count of numbers changed";
        for (std::size_t r = head; r < oldRuns[i].size(); ++r) {
            const TDigitRun& run = oldRuns[i][r];
            std::string expected = run.Digits;
            const auto operand = literal.find(run.Offset);
            if (operand != literal.end() && operand->second == run.Digits.size()) {
                const auto target = moved.find(leading_decimal_integer(run.Digits));
                if (target != moved.end()) expected = target->second;
            }
            if (newRuns[i][r + skipped].Digits != expected)
                return "line " + std::to_string(i + 1) + ": " + run.Digits + " became " +
                       newRuns[i][r + skipped].Digits + ", the compile's reading gives " + expected;
        }
    }
    return std::string();
}

}  // namespace renumber_reading
