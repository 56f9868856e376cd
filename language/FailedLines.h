#pragma once
// Lines an old listing holds that do not compile. Under the old-listings setting the
// faulty statement of such a line is compiled as one that raises its error when the
// run reaches it, as the Microsoft family finds a typo only in a statement it runs;
// the rest of the listing runs.

#include <cstdint>
#include <string>
#include <vector>

// A statement compiled so: its line's number (its text, empty for a line without one),
// the error number it raises (an ERROR n number) and the compile error's key.
struct TFailedLine {
    std::string Line;
    int32_t ErrorNumber = 0;
    const char* Key = nullptr;
    // What the error is found at, when the note names it: "TOTAL, which begins with
    // the keyword TO".
    std::string Detail;
    // Where the line's number was read: the line's place in the text.
    int64_t LineAt = -1;
};

namespace failed_lines {

// The run-time error number a compile error stands for in a line that is run, or 0
// for a compile error that still refuses the whole program (a list too large, too
// deep a nesting).
int32_t RunErrorNumber(const char* compileErrorKey);

// The error of such a statement as the note names it: "Syntax error at THN".
std::string ErrorText(const TFailedLine& line);

// The note before the run that names such lines with their errors, each line once
// ("Line 40 (Syntax error) and line 60 (Type mismatch) do not compile; ..."), empty
// for none.
std::string Note(const std::vector<TFailedLine>& lines);

}  // namespace failed_lines
