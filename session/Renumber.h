#pragma once
// Line numbers in the list text: where a line stands, and renumbering.
//
// Renumber gives every non-empty line from the lowest old number on a new number,
// counting from the first new number by the step; a line numbered below the lowest
// old number keeps its number, and an empty line stays empty and uncounted. The list
// is read as the run reads it at a Control-Z (ControlZReading.h): one the list file
// holds is read as nothing and stays where it is, so a line of it alone stays without
// a number; a pasted one ends the part that is renumbered, as it ends the run's. The
// new number replaces the digits at the head of the line and is followed by one blank
// unless the rest begins with one. Jumps to renumbered lines (GOTO, GOSUB, THEN, ELSE, ON lists, RETURN,
// RESTORE, RESUME, RUN) are rewritten with them: exactly the jump operands that the
// compile with the old-listings setting as given reads (GOTO20 and IFA=BTHEN40 are
// jumps under the setting, names without it), so Renumber and the run never read a
// line two ways; so is a line number compared with ERL alone (ERL=20, 20<>ERL). A
// target that is no plain line number is left and named in the note, and so is a
// line that does not compile; where an error stops the compile early, the note names
// the lines from there on, whose jumps were not read. A renumbering that would put the
// lines out of order, give a kept line's number to another line or pass the largest
// line number is refused and the text is left exactly as it was.
//
// With the only-if-unnumbered flag (the compiler's copy of a list that has no line
// numbers) a text that begins with a digit is left alone, and only the heads of the
// lines are numbered: such a list has no line numbers for its jumps to refer to.
//
// A line's number is read as the compiler reads it: a byte-order mark at the start
// of a line stays there, and the number is read, and written, after it; blanks
// before a line's digits stay before its new number.

#include <cstdint>
#include <string>
#include <string_view>

struct TRenumbered {
    bool Done = false;    // false: left alone because of the flag, or refused
    std::string Refusal;  // the alert of a refused renumbering
    std::string Note;     // the status-bar note naming the targets left, each with its line
};

TRenumbered Renumber(std::string& text, int32_t newLine, int32_t oldLine, int32_t step, bool onlyIfUnnumbered,
                     bool oldListings = false);

// The byte offset of the head of the line whose number is exactly `lineNum` (no
// blank before it, no leading zero, no further digit after it; a line's head follows
// a byte-order mark at its start), or -1. The text counts up to its first NUL.
int64_t OffsetFromLineNum(std::string_view text, int64_t lineNum);
