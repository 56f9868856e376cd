/*
 * Searches UTF-8 text byte by byte, and every search goes through MatchesAt. MatchesAt folds case
 * only for A to Z, requires both ends of a match to fall on character starts, and applies the
 * whole-word test. FindNext and FindPrevious scan from the given offset and then wrap to the other
 * end. ReplaceAll rebuilds the text from FindAll's ordered, non-overlapping ranges.
 */
#include "document/TextSearch.h"

#include <algorithm>

namespace {

char ascii_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_word_byte(unsigned char c)
{
    // Every byte from 0x80 up, both lead and continuation bytes, counts as a word byte.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

// A UTF-8 continuation byte: no character starts there.
bool is_continuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

bool starts_character(const std::string& text, size_t at)
{
    // The end of the text counts as a character start, so a match may end there.
    return at >= text.size() || !is_continuation(static_cast<unsigned char>(text[at]));
}

int32_t clamp_offset(const std::string& text, int32_t offset)
{
    // A negative offset becomes 0, and one past the end becomes the text's size.
    return std::clamp(offset, int32_t{0}, static_cast<int32_t>(text.size()));
}

}  // namespace

TTextSearch::TTextSearch(std::string pattern, TSearchOptions options) : mPattern(std::move(pattern)), mOptions(options)
{}

bool TTextSearch::MatchesAt(const std::string& text, size_t at) const
{
    const size_t end = at + mPattern.size();
    if (mPattern.empty() || end > text.size()) return false;
    if (!starts_character(text, at) || !starts_character(text, end)) return false;
    for (size_t i = 0; i < mPattern.size(); ++i) {
        const char a = text[at + i];
        const char b = mPattern[i];
        // Bytes of characters outside ASCII never fold, so they must be equal.
        if (mOptions.matchCase ? a != b : ascii_lower(a) != ascii_lower(b)) return false;
    }
    if (!mOptions.wholeWords) return true;
    // The byte before a multi-byte character is its last one, which counts as a word
    // byte as the character does.
    if (at > 0 && is_word_byte(static_cast<unsigned char>(text[at - 1])) &&
        is_word_byte(static_cast<unsigned char>(text[at])))
        return false;
    if (end < text.size() && is_word_byte(static_cast<unsigned char>(text[end])) &&
        is_word_byte(static_cast<unsigned char>(text[end - 1])))
        return false;
    return true;
}

TSearchResult TTextSearch::Result(size_t at, bool wrapped) const
{
    return {{static_cast<int32_t>(at), static_cast<int32_t>(at + mPattern.size())}, wrapped};
}

bool TTextSearch::Matches(const std::string& text, TTextRange range) const
{
    // A negative start, or a length other than the pattern's, is never a match.
    return range.start >= 0 && range.end - range.start == static_cast<int32_t>(mPattern.size()) &&
           MatchesAt(text, static_cast<size_t>(range.start));
}

std::optional<TSearchResult> TTextSearch::FindNext(const std::string& text, int32_t from) const
{
    if (mPattern.empty()) return std::nullopt;
    const auto start = static_cast<size_t>(clamp_offset(text, from));
    for (size_t at = start; at + mPattern.size() <= text.size(); ++at)
        if (MatchesAt(text, at)) return Result(at, false);
    // A match that starts before `from` but reaches past it is found only here, as wrapped.
    for (size_t at = 0; at < start && at + mPattern.size() <= text.size(); ++at)
        if (MatchesAt(text, at)) return Result(at, true);
    return std::nullopt;
}

std::optional<TSearchResult> TTextSearch::FindPrevious(const std::string& text, int32_t before) const
{
    // This check also keeps `last` from underflowing when the pattern is longer than the text.
    if (mPattern.empty() || mPattern.size() > text.size()) return std::nullopt;
    const auto limit = static_cast<size_t>(clamp_offset(text, before));
    const size_t last = text.size() - mPattern.size();
    // Matches that start before `before`, from the nearest back; then from the end of
    // the text back to `before`.
    for (size_t at = std::min(limit, last + 1); at-- > 0;)
        if (MatchesAt(text, at)) return Result(at, false);
    // Starts from `last` down to `limit` itself are tried here, so a match that starts exactly at
    // `before` counts as wrapped.
    for (size_t at = last + 1; at-- > limit;)
        if (MatchesAt(text, at)) return Result(at, true);
    return std::nullopt;
}

std::vector<TTextRange> TTextSearch::FindAll(const std::string& text) const
{
    std::vector<TTextRange> found;
    if (mPattern.empty()) return found;
    size_t at = 0;
    while (at + mPattern.size() <= text.size()) {
        if (MatchesAt(text, at)) {
            found.push_back({static_cast<int32_t>(at), static_cast<int32_t>(at + mPattern.size())});
            // Jumping past the match keeps matches from overlapping: "aaa" with "aa" gives only
            // 0..2.
            at += mPattern.size();
        } else {
            ++at;
        }
    }
    return found;
}

TReplaceAllResult TTextSearch::ReplaceAll(const std::string& text, const std::string& replacement) const
{
    TReplaceAllResult result;
    result.replaced = FindAll(text);
    size_t copied = 0;
    for (const TTextRange& range : result.replaced) {
        // The ranges are in order and do not overlap, so `copied` never passes the next start.
        result.text.append(text, copied, static_cast<size_t>(range.start) - copied);
        result.text += replacement;
        copied = static_cast<size_t>(range.end);
    }
    // This appends the tail after the last match, or the whole text when nothing matched.
    result.text.append(text, copied, std::string::npos);
    return result;
}
