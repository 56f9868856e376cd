// Find and Replace over a list's text: case, whole words, wrapping both ways, UTF-8
// characters never cut, and Replace All.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/TextSearch.h"

namespace {

// One FindNext case: the search starts at byte offset from, and start is the byte offset where the
// match must begin. The cases show the first option keeping case and the second taking whole words
// only, as {false, true} does.
struct NextCase {
    const char* name;
    std::string text;
    std::string pattern;
    TSearchOptions options;
    // The caret may lie past the text's end: 99 on the six-byte "10 END" still searches, wraps and
    // finds END at 3.
    int32_t from;
    int32_t start;  // -1: not found
    bool wrapped;
};

// clang-format off
const NextCase kNextCases[] = {
    {"finds the first from the caret",            "10 PRINT A\n20 PRINT B", "PRINT", {},            0,  3,  false},
    {"skips a match before the caret",            "10 PRINT A\n20 PRINT B", "PRINT", {},            4,  14, false},
    {"wraps to the top past the last",            "10 PRINT A\n20 PRINT B", "PRINT", {},            15, 3,  true},
    {"wraps onto the only match it stands after", "10 GOTO 10",             "GOTO",  {},            7,  3,  true},
    {"ignores case of ASCII letters",             "10 print a",             "PRINT", {},            0,  3,  false},
    {"keeps case when asked",                     "10 print a\n20 PRINT",   "PRINT", {true, false}, 0,  14, false},
    {"whole words skip a longer name",            "10 AB=1:A=2",            "A",     {false, true}, 0,  8,  false},
    {"whole words skip a digit run",              "100 GOTO 10",            "10",    {false, true}, 0,  9,  false},
    {"whole words take a name before $",          "10 A$=\"\"",             "A",     {false, true}, 0,  3,  false},
    {"whole words count kanji as letters",        "10 PRINT \"漢字A\":A",    "A",     {false, true}, 0,  19, false},
    {"nothing found",                             "10 PRINT",               "GOSUB", {},            0,  -1, false},
    {"an empty pattern finds nothing",            "10 PRINT",               "",      {},            0,  -1, false},
    {"a caret past the end wraps",                "10 END",                 "END",   {},            99, 3,  true},
    {"finds kanji",                               "10 PRINT \"漢字\"",       "字",    {},            0,  13, false},
    {"folds ASCII letters only",                  "10 PRINT \"ａ\"",        "Ａ",    {},            0,  -1, false},
};
// clang-format on

TEST(TextSearch, FindNextFromTheCaret)
{
    for (const NextCase& c : kNextCases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh search, so no state carries over from one case to the next.
        const auto found = TTextSearch(c.pattern, c.options).FindNext(c.text, c.from);
        // A negative start means the search must give nothing, as it does for an empty pattern.
        if (c.start < 0) {
            EXPECT_FALSE(found.has_value());
            continue;
        }
        ASSERT_TRUE(found.has_value());
        // The range ends at start plus the pattern's byte length, since folding touches ASCII
        // letters only and keeps lengths: 字 in "10 PRINT \"漢字\"" follows ten ASCII bytes and the
        // three of 漢, so {13, 16}.
        EXPECT_EQ(found->found, (TTextRange{c.start, c.start + static_cast<int32_t>(c.pattern.size())}));
        EXPECT_EQ(found->wrapped, c.wrapped);
    }
}

// One FindPrevious case: before is the selection's start. A match counts only if it begins before
// it, though it may run past it: in "aaa", "aa" before 1 is found at 0. A match starting exactly
// at before is reached only by wrapping, as "B A" at 2 shows.
struct PreviousCase {
    const char* name;
    std::string text;
    std::string pattern;
    int32_t before;
    int32_t start;  // -1: not found
    bool wrapped;
};

// clang-format off
const PreviousCase kPreviousCases[] = {
    {"finds the nearest before the selection", "A A A", "A",  4,  2,  false},
    {"wraps to the bottom past the first",     "A A A", "A",  0,  4,  true},
    {"an overlapping match before the start",  "aaa",   "aa", 1,  0,  false},
    {"a match at the start is not before it",  "B A",   "A",  2,  2,  true},
    {"nothing found",                          "B B",   "A",  3,  -1, false},
    {"a pattern longer than the text",         "A",     "AA", 1,  -1, false},
};
// clang-format on

TEST(TextSearch, FindPreviousFromTheSelection)
{
    for (const PreviousCase& c : kPreviousCases) {
        SCOPED_TRACE(c.name);
        // Default options fold ASCII case and take a match whether or not it is a whole word.
        const auto found = TTextSearch(c.pattern, {}).FindPrevious(c.text, c.before);
        if (c.start < 0) {
            EXPECT_FALSE(found.has_value());
            continue;
        }
        ASSERT_TRUE(found.has_value());
        // Only the start is checked, since the end follows from the pattern's length.
        EXPECT_EQ(found->found.start, c.start);
        EXPECT_EQ(found->wrapped, c.wrapped);
    }
}

TEST(TextSearch, AMatchNeverCutsACharacter)
{
    // U+3042 is E3 81 82 and U+3082 is E3 82 82: the pattern "\x82" alone is the last
    // byte of both, never a character of its own.
    const std::string text = "\u3042\u3082";
    EXPECT_FALSE(TTextSearch("\x82", {}).FindNext(text, 0).has_value());
    // The whole character E3 82 82, at byte 3, is found where its last byte alone was not.
    EXPECT_TRUE(TTextSearch("\u3082", {}).FindNext(text, 0).has_value());
}

TEST(TextSearch, MatchesTellsWhetherTheSelectionIsAMatch)
{
    // A lower-case pattern with case folded and whole words, so GOTO in the text matches it.
    const TTextSearch search("goto", {false, true});
    const std::string text = "10 GOTO 10:GOTOX";
    EXPECT_TRUE(search.Matches(text, {3, 7}));
    EXPECT_FALSE(search.Matches(text, {11, 15}));  // part of GOTOX
    // The three bytes "GOT" are not a match, though they begin one.
    EXPECT_FALSE(search.Matches(text, {3, 6}));
    // A range with a negative start is refused.
    EXPECT_FALSE(search.Matches(text, {-1, 3}));
}

// One ReplaceAll case: replaced holds the ranges matched in the original text, not in the result,
// so the second "PRINT" is {14, 19} though its ? lands at 10.
struct ReplaceCase {
    const char* name;
    std::string text;
    std::string pattern;
    TSearchOptions options;
    std::string replacement;
    std::string result;
    std::vector<TTextRange> replaced;
};

// clang-format off
const ReplaceCase kReplaceCases[] = {
    {"every match",                    "10 PRINT A\n20 PRINT B", "PRINT", {},            "?",     "10 ? A\n20 ? B",           {{3, 8}, {14, 19}}},
    {"case kept when asked",           "print PRINT",            "PRINT", {true, false}, "LPRINT", "print LPRINT",           {{6, 11}}},
    {"whole words only",               "A AB A",                 "A",     {false, true}, "X",     "X AB X",                   {{0, 1}, {5, 6}}},
    {"a replacement holding the text", "AA",                     "A",     {},            "AA",    "AAAA",                     {{0, 1}, {1, 2}}},
    {"matches do not overlap",         "aaaa",                   "aa",    {},            "b",     "bb",                       {{0, 2}, {2, 4}}},
    {"nothing to replace",             "10 END",                 "STOP",  {},            "X",     "10 END",                   {}},
    {"replaced with nothing",          "10 REM X\n",             "REM ",  {},            "",      "10 X\n",                   {{3, 7}}},
};
// clang-format on

TEST(TextSearch, ReplaceAllReplacesEachMatchOnce)
{
    for (const ReplaceCase& c : kReplaceCases) {
        SCOPED_TRACE(c.name);
        // Matches are taken left to right, none overlaps another and no replacement is searched
        // again: "AA" for each A of "AA" gives "AAAA", and "aaaa" by "aa" gives two replacements,
        // not three.
        const TReplaceAllResult result = TTextSearch(c.pattern, c.options).ReplaceAll(c.text, c.replacement);
        EXPECT_EQ(result.text, c.result);
        EXPECT_EQ(result.replaced, c.replaced);
    }
}

}  // namespace
