#pragma once
// A list as the run reads it at a Control-Z, for the commands that change line numbers.
//
// A Control-Z the list file holds (an end mark written inside a line, alone on a line of
// its own, or at the list's end) stays in the editor as the stand-in of its code; the
// run reads it as the list reader does, as nothing, and reads on past it. A Control-Z
// pasted into the list (the byte itself) ends the list for the run. Renumber reads the
// list so: up to a pasted Control-Z, the stand-ins left out. Its edits, made on that
// reading, are then put back into the editor's text with every stand-in kept: one
// within a replaced number goes after the new number, one beside it stays beside it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One change to the text as the run reads it.
struct TReadEdit {
    size_t At = 0;      // in the reading
    size_t Length = 0;  // the bytes replaced
    std::string With;
};

class TControlZReading {
public:
    // The reading holds a view of `text`, which must outlive it.
    explicit TControlZReading(std::string_view text);

    // The part the run reads, its Control-Z stand-ins left out.
    const std::string& Text() const { return mText; }
    // Where the part ends in the editor's text: at a pasted Control-Z, or at the end.
    size_t PartEnd() const { return mPartEnd; }
    // The part of the editor's text with `edits` (in the order of the reading, none
    // overlapping another) made, its stand-ins kept; what follows the part is not in it.
    std::string Apply(const std::vector<TReadEdit>& edits) const;

private:
    std::string_view mPart;
    std::string mText;
    size_t mPartEnd = 0;
    std::vector<size_t> mHeld;  // where each stand-in begins in the editor's text
};
