#pragma once
// The MID$ statement's write of a new text over a span of a text, in the byte
// measure of TextMeasure.h.
//
// The emulated machine writes the bytes of the new text over the text's own bytes
// in place: a kanji is two bytes, a kana or ASCII character one and, in DISK-BASIC
// mode, a shift code of two bytes opens and closes each run of kanji. Where that
// write leaves whole characters, the result is the machine's. Where it would cut a
// character in two, or leave a kanji outside its run or ASCII inside one, the new
// text is cut back to the whole characters that fit and the text keeps its own
// characters for the rest. So no character outside the span changes, no character
// is cut, and the text's measure stays what it was.

#include <cstddef>
#include <string>
#include <string_view>

namespace text_measure {

// Writes at most `count` units of newText over text from unit `start` (0-based) on,
// never past the text's end; a start at or past the end changes nothing.
void mid_replace(std::string& text, std::size_t start, std::size_t count, std::string_view newText, bool diskMode);

}  // namespace text_measure
