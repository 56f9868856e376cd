#pragma once
// Keywords written together with what follows, as published listings crunch them:
// FORI=1TO3, GOTO40, DEFFNX(X)=X*2, LINEINPUT. The PC-98's reader took a name that
// begins with a keyword for that keyword and read on after it; the old-listings
// setting reads them so. Without the setting such a name stays one name, and the
// note before the run names a statement that begins with one.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The length of the longest keyword of the PC-98 that begins `name` (upper case, as
// the tokenizer reads names), the whole name included; 0 when none does. A keyword
// that ends in "#" is not taken before a file number: PRINT#1 is PRINT and #1.
std::size_t keyword_prefix_length(std::string_view name);

// The length of the keyword that begins `rest` among those a statement reads after a
// value (THEN, ELSE, TO, STEP, GOTO, GOSUB and the operators written as words), the
// keywords a crunched statement finds inside a name (AELSEB, XMOD2); 0 when none does.
// Other keywords stay part of the name: LAST$ holds no AS.
std::size_t operand_keyword_prefix_length(std::string_view rest);

// A statement, compiled without the setting, that begins with a name made of a
// keyword and more, and the line it is first written in (empty without a number).
struct TJoinedKeywordUse {
    std::string Name;
    std::string Line;
};

// "GOTO40 (line 10) and DEFFNX (line 20) begin with a keyword; the old-listings
// setting reads a keyword joined to what follows". Empty when nothing is used.
std::string joined_keyword_note(const std::vector<TJoinedKeywordUse>& uses);

// "A (line 10), B (line 20) and 3 more": the first eight uses with their lines.
std::string first_uses_named(const std::vector<TJoinedKeywordUse>& uses);

// Under the setting: "TOTAL (line 10) and COMD$ (line 20) begin with a keyword and are
// read as names". Empty when no name is.
std::string whole_name_note(const std::vector<TJoinedKeywordUse>& uses);

// Under the setting: "Keywords are read inside AELSEB (line 10) and XMOD2 (line 20) in
// 2 crunched statements"; the first eight are named, the others counted. Empty when no
// statement reads otherwise than spaced.
std::string crunched_reading_note(const std::vector<TJoinedKeywordUse>& readings);
