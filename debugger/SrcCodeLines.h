#pragma once
// The source list's lines: the compiler's copy of the program split at line feeds,
// each with the BASIC line number its text begins with (−1 when it begins with none),
// its break-point mark and whether the machine stands on it. A byte-order mark at
// the start of the source belongs to no line and is left out; one at the start of a
// later line stays in its text, and its number is read after it.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct TSrcLine {
    int32_t LineNum = -1;
    std::string Text;
    bool BreakPoint = false;
    bool Breaking = false;
};

// The marks of a number written on more than one row, when not all its rows have one.
struct TRowMarks {
    int32_t Rows = 0;          // how many rows the number has
    std::set<int32_t> Marked;  // the "Later" of each marked row
};
using TPartialMarks = std::map<int32_t, TRowMarks>;  // by number

class TSrcCodeLines {
public:
    void Set(std::string_view source);
    void Clear() { mLines.clear(); }

    const std::vector<TSrcLine>& Lines() const { return mLines; }
    std::vector<TSrcLine>& Lines() { return mLines; }
    // The row of a line number, or −1. A number written on more than one row names
    // the row with `later` rows of that number after it (see DebugProtocol.h, "Later"):
    // 0 the last, the one a jump to the number reaches; past the first, the first.
    int Row(int32_t lineNum, int32_t later = 0) const;
    // The rows of the same number after `row`: what the machine says of its line.
    int32_t LaterRows(int row) const;
    // The text of the line Row names, empty without one.
    std::string Line(int32_t lineNum, int32_t later = 0) const;
    // The row of the first line that begins with a number, or −1: a list may begin
    // with empty lines.
    int FirstNumberedRow() const;
    // The numbers some but not all of whose rows carry a mark; the mark of `ignored`
    // counts as none.
    TPartialMarks PartialMarks(int ignored = -1) const;
    // Whether `partial` has `row` unmarked: its number has as many rows as then, and
    // the row was not among those marked.
    bool LeftUnmarked(const TPartialMarks& partial, int row) const;

private:
    std::vector<TSrcLine> mLines;
};

// The decimal number at the start of `text` (after a byte-order mark and blanks),
// when there is one.
std::optional<int32_t> leading_line_number(std::string_view text);
