#pragma once
// Crunched words that the listing's own names and the keywords cut two ways. With
// NOTE and E both given values, `A=7-NOTE` may be 7 minus the name NOTE or 7 minus
// NOT E; with X and MODE, `PRINTXMODE` may be X and MODE or X MOD E. No rule can know
// which the author meant, so the note before the run names each such word with the
// reading the run takes and the other one.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A part of a word read one way where it reads another too: "NOTE" read "NOTE", not
// "NOT E"; "TOTAL" read "TO TAL", not "TOTAL". The readings are words parted by a blank.
struct TTwoWayReading {
    std::string Span;
    std::string Taken;
    std::string Other;
    std::string Line;
    // The column of its line the word begins at, from 1; the note names it where the
    // line holds the word more than once, read two ways apart.
    int Column = 0;
};

// `reading` of the first letters of `word` made a reading of the whole word as written
// (XOR12 read XOR 12, not XOR1 2, where XOR1 is a name), the rest of the word after its
// span (digits) joined to the reading's last part where the reading took less than
// the span.
void widen_to_the_word(TTwoWayReading* reading, std::string_view word, std::size_t piece);

// The other reading of the first `piece` letters of `word` (upper case, as the
// tokenizer reads it), which the reading took as a keyword or as a name; `listed`
// says whether the listing gives a name a value. Another reading counts where each of
// its parts is a keyword, a listed name or a number: NOTE as NOT E where E is listed,
// BAND as B AND where B is, XORH's XOR as X OR where X is, TOTAL's TO as TOTAL.
std::optional<TTwoWayReading> other_reading(std::string_view word, std::size_t piece, bool keyword,
                                            const std::function<bool(const std::string&)>& listed);

// "Words read two ways: NOTE (line 10) is read as NOTE, not NOT E; MODE (line 20) is
// read as MODE, not MOD E". Each word with its readings once, at its first line; where
// one line reads a word two ways apart, each with its column (line 50, column 12).
std::string two_way_note(const std::vector<TTwoWayReading>& readings);
