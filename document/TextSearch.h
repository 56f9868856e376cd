#pragma once
// Finding and replacing in a text, as Find, Find Next, Find Previous, Replace and
// Replace All do in the editor and the help window.
//
// Positions are UTF-8 byte offsets. A match never starts or ends inside a character.
// Without match case, the ASCII letters A to Z match their lower-case forms; every
// other character matches itself only. With whole words, a match must not have a word
// character right before it or right after it: a word character is an ASCII letter
// or digit, "_", or any character outside ASCII (kanji and kana are written without
// blanks between words).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TSearchOptions {
    bool matchCase = false;
    bool wholeWords = false;
};

struct TTextRange {
    int32_t start = 0;
    int32_t end = 0;
    bool operator==(const TTextRange&) const = default;
};

struct TSearchResult {
    TTextRange found;
    // The search went past the end of the text (or before its start, backwards) and
    // went on from the other end.
    bool wrapped = false;
};

struct TReplaceAllResult {
    std::string text;                  // the text with every match replaced
    std::vector<TTextRange> replaced;  // the matches in the original text, in order
};

class TTextSearch {
public:
    TTextSearch(std::string pattern, TSearchOptions options);

    const std::string& Pattern() const { return mPattern; }
    const TSearchOptions& Options() const { return mOptions; }

    // Whether the text between `range` is a match of its own (as Replace checks the
    // selection before it replaces it).
    bool Matches(const std::string& text, TTextRange range) const;

    // The first match that starts at `from` or later; when there is none, the first
    // from the start of the text (wrapped). Nothing when the text has no match, or the
    // pattern is empty.
    std::optional<TSearchResult> FindNext(const std::string& text, int32_t from) const;
    // The last match that starts before `before`; when there is none, the last of the
    // text (wrapped).
    std::optional<TSearchResult> FindPrevious(const std::string& text, int32_t before) const;

    // Every match, from the start, none overlapping another.
    std::vector<TTextRange> FindAll(const std::string& text) const;
    TReplaceAllResult ReplaceAll(const std::string& text, const std::string& replacement) const;

private:
    bool MatchesAt(const std::string& text, size_t at) const;
    TSearchResult Result(size_t at, bool wrapped) const;

    std::string mPattern;
    TSearchOptions mOptions;
};
