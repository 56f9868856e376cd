#pragma once
// The compiler's copy of a program list, made as the editor makes it before a run:
// the list ends at its first Control-Z (or NUL), as Renumber's part does; carriage
// returns become line feeds; empty or blank lines before the
// first line with text are left out; a list without line numbers has
// its non-empty lines numbered 1, 2, 3... A list counts as numbered when its first
// line that is not blank begins with a digit, or when any line begins (after blanks)
// with a line number of 1 or more: numbering such a list would break its jumps. A
// line longer than 500 bytes is a compile error naming the line (its number, or
// its text when it has none), and nothing is compiled. A byte-order mark at the
// start of the list, or of any line, is left out of the copy: it opens no line.

#include <cstdint>
#include <string>

#include "foundation/ListPrepLimits.h"

struct TFormattedSource {
    std::string Text;
    std::string Error;  // the compile error alert, or empty
    // The lines of the list left out before the copy's first line: line n of the copy
    // is line FirstLine + n of the list.
    int32_t FirstLine = 0;
    int32_t ErrorLine = -1;  // the copy's line that Error names, or -1
};

// `limits` is the run's: the copy counts beside the list it is made from, and the work
// stops or is refused by throwing (see ListPrepLimits.h).
TFormattedSource format_source_for_compiler(const std::string& text, const TListPrepLimits& limits = {});

// The compile error of a list that with its copies would pass the run's budget.
std::string list_too_large_alert();
