#pragma once
// The line numbers that the statements of one list line refer to: the targets of
// GOTO, GO TO and GOSUB (also in ON ... GOTO/GOSUB lists and the event traps'
// GOSUB lists), of THEN and ELSE, and of RETURN, RESTORE, RESUME and RUN. The line
// is read with the compiler's token rules and keyword tables, so that strings, REM,
// ' comments and DATA are passed over as the compiler passes over them. The start
// line of CHAIN belongs to another list and is left out.
//
// Keywords written together with what follows are read as an old listing's reader
// read them, whatever the old-listings setting: GOTO20, GOSUB30, RESTORE60,
// RESUME60, RUN60 and RETURN70 where a statement begins; IFA=1THEN40ELSE50 and
// ONAGOTO10,20, whose THEN, ELSE, GOTO and GOSUB may stand inside a name when a
// line number follows them. A name that a statement assigns to (GOTO20=5, RUNS=1)
// stays a name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A target written as a plain decimal number.
struct TLineReference {
    size_t Offset = 0;    // where its digits begin in the statement text
    size_t Length = 0;    // how many digits
    int32_t Number = 0;   // their value; past the 32-bit range the largest value
    std::string Keyword;  // the word it follows as read: "GOTO", "THEN"
};

struct TLineReferences {
    std::vector<TLineReference> Literal;
    // The targets that are no plain number (GOTO A*10): their line is known only
    // when the jump runs. Each as it was read, its keyword and its text:
    // "GOTO A*10", "GOSUB 10+A".
    std::vector<std::string> Unread;
};

// `statements`: one list line after its line number, without the line feed.
TLineReferences find_line_references(std::string_view statements);
