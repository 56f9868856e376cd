#pragma once
// The bytes of a line the user edited or typed, made from the line read it stands for:
// every character it kept is written with the bytes it was read from, found as a diff
// of the two lines finds them, and in a JIS list every shift sequence between them
// stays where it stood (the 1978 or 1983 kanji set, JIS Roman or ASCII, NEC's). A
// character typed is written in the set in force where it stands when that set holds
// it with its code, else in a shift of the line's own that does, else in the list's;
// the set in force after it is the one the line read had there again. Shifts whose
// characters were all deleted go with them.

#include <string>
#include <string_view>

#include "document/ListCodec.h"
#include "document/ListOrigin.h"

// Where a JIS list stands after some of its bytes: in the kanji set or not, and the
// shift sequence that put it there (empty: none yet, ASCII).
struct TJisState {
    bool Kanji = false;
    std::string Shift;
};

// The state after `bytes`, from `state`: the last shift sequence in them decides it.
TJisState jis_state_after(std::string_view bytes, TJisState state);

// The bytes of the text line `line` made from `from` (nullptr: a new line), whose bytes
// were read starting in `fromStart`. `state` is where the list stands before the line
// (JIS) and receives where it stands after.
TCodedLine compose_edited_line(std::string_view line, const TOriginLine* from, const TJisState& fromStart,
                               const TListCodec& codec, TJisState& state);
