#pragma once
// Which line of a list as read each line of the editor's text still is, found as a
// diff finds the lines two versions share: first by text, the longest run of lines
// the two have in common in order (the lines the user did not touch), then a line of
// the same text elsewhere (a line moved by cut and paste); only then are the lines
// left over (edited or typed) paired with a line read by their number or place, whose
// line end and shifts they keep.
//
// Lines that show the same text are paired in the order they stand, so equal-looking
// lines with bytes of their own keep them while they are not moved; when one is moved
// past another, the diff cannot tell which of them moved, and each takes the bytes of
// the one that stood at its rank.

#include <cstddef>
#include <string_view>
#include <vector>

inline constexpr std::ptrdiff_t kNoLine = -1;

struct TLinePairs {
    // For each text line: the line read it still is (the same text), or kNoLine.
    std::vector<std::ptrdiff_t> Kept;
    // For a text line not kept: the line read it was made from, or kNoLine for a new one.
    std::vector<std::ptrdiff_t> MadeFrom;
};

// The lines of the editor's text `text`, split at its line feeds (one more line than
// it has line feeds).
std::vector<std::string_view> text_lines(std::string_view text);

// `read` from `current` on are lines of earlier versions: found only by their text,
// after the lines of the version read.
TLinePairs pair_lines(const std::vector<std::string_view>& lines, const std::vector<std::string_view>& read,
                      std::size_t current);

// The pairs (index in `a`, index in `b`) of a longest common subsequence of `a` and
// `b`, in order; equal values compare by value. Exact for small ranges; between lines
// that occur once on each side (patience diff) for large ones.
std::vector<std::pair<std::size_t, std::size_t>> common_subsequence(const std::vector<int>& a,
                                                                    const std::vector<int>& b);
