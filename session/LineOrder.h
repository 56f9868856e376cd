#pragma once
// The order of a list's line numbers. A listing typed on the PC-98 was kept in the
// order of its numbers, and a line typed again with a number already there replaced
// the old one: that was how a line was corrected. A list read from a file runs in the
// order it is written, every line of it; the old-listings setting runs it as the PC-98
// kept it. Both settings name, in the note before the run, each line that stands
// after a greater number and each number written more than once.
//
// A line's number is the digits at its start, after blanks. A line without one (a
// label line, a blank line) belongs to the numbered line before it; lines before the
// first numbered line stay first.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TLineOrderFindings {
    struct TOutOfOrder {
        uint64_t Number;
        uint64_t After;  // the greatest number before it
    };
    std::vector<TOutOfOrder> OutOfOrder;  // in the order of the list
    std::vector<uint64_t> Repeated;       // each number once, in increasing order
    bool Any() const { return !OutOfOrder.empty() || !Repeated.empty(); }
};

// Looks once through the list; a list in increasing order costs no memory.
TLineOrderFindings check_line_order(std::string_view text);

// The lines of a list (a last line without its line feed counts).
int32_t lines_in(std::string_view text);

// The findings of a list that CHAIN MERGE made, its merged lines beginning at line
// `mergedFrom` (from 0): the list and the merged lines are each looked at alone, so a
// merged line that replaces a line of the list, or stands before one, is not named.
TLineOrderFindings merged_line_order(std::string_view text, int32_t mergedFrom);

struct TOrderedLines {
    std::string Text;
    // Line k of Text is line SourceLine[k] of the list (both counted from 0).
    std::vector<int32_t> SourceLine;
};

// The list as the PC-98 kept it: its lines in the order of their numbers, the last
// line of a number written more than once in place of the others.
TOrderedLines order_lines_by_number(std::string_view text);

// The findings named, as a sentence without its full stop ("Line 20 stands after line
// 30 and line 40 is written more than once"); empty when there is nothing to name.
std::string line_order_findings_text(const TLineOrderFindings& findings);

// The note's entry on the line order ("line 20 stands after line 30 and line 40 is
// written twice; ..."); empty when there is nothing to name.
std::string line_order_note(const TLineOrderFindings& findings, bool oldListings);
