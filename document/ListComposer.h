#pragma once
// The bytes a save writes for the editor's text: every line the user did not edit
// (its text still the one it was read as, wherever it now stands) with the bytes it
// was read from and its own line end; new and edited lines encoded in the list's
// encoding with its line end; the list's end mark after the last line.
//
// Nothing is composed that would not read back as the editor shows it, and an edited
// line that was read from bytes its text cannot give back is not written unless the
// caller allows the loss.

#include <cstdint>
#include <string>

#include "document/ListOrigin.h"
#include "listformat/ListSaveFormat.h"

enum class TComposeOutcome {
    Composed,
    CannotEncode,  // a character the encoding has no code for
    WouldLose,     // an edited line was read from bytes its text cannot give back
    WouldChange,   // read back, a line would differ from the editor's
};

struct TListComposed {
    TComposeOutcome Outcome = TComposeOutcome::Composed;
    std::string Bytes;   // when composed
    TListOrigin Origin;  // when composed: what the bytes hold, line by line
    // When not composed: the text line concerned (from 1) and its text.
    std::size_t Line = 0;
    std::string LineText;
    // CannotEncode: the character.
    std::string Character;
    uint32_t CodePoint = 0;
    // WouldLose: the line as it was read and shown.
    std::string LostLineShown;
};

// `placeholdersLost`: besides the list's own lossy lines, text inserted from another
// file showed such characters, so a 〓 or U+FFFD in a new line stands for one.
// `allowLoss`: write edited lossy lines with what their text says (a save to another
// file, which leaves the one read as it was).
TListComposed compose_list(const std::string& text, const TListOrigin& origin, const TListSaveFormat& format,
                           bool placeholdersLost, bool allowLoss);
