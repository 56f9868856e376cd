#pragma once
// The bytes a save writes for the editor's text: every line the user did not edit
// (its text still one a line was read with, wherever it now stands, found as a diff
// finds the lines two versions share: ListComposerPairs.h) with the bytes it was read
// from and its own line end; new and edited lines written code for code in the list's
// encoding (every character the list read as its own code written as that code), an
// edited line from the line it was made from, every character and shift sequence it
// kept as they were, with that line's line end (ListComposerLine.h), a new line with
// the list's; the list's end mark after the last line. A text that a version written
// or read before held (Undo after a save) is written as that version was.
//
// Nothing is composed that would not read back as the editor shows it, and no code of
// the list that the encoding cannot hold is written as something else unless the
// caller allows it.

#include <cstdint>
#include <string>

#include "document/ListOrigin.h"
#include "listformat/ListSaveFormat.h"

enum class TComposeOutcome {
    Composed,
    CannotEncode,  // a character the encoding has no code for
    StandIn,       // a code of the list the encoding cannot hold, kept as a stand-in
    WouldChange,   // read back, a line would differ from the editor's
};

struct TListComposed {
    TComposeOutcome Outcome = TComposeOutcome::Composed;
    std::string Bytes;   // when composed
    TListOrigin Origin;  // when composed: what the bytes hold, line by line
    // When composed: the text the bytes hold, which is the editor's unless stand-ins
    // were written as their placeholders, or a JIS list's yen signs and overlines as
    // JIS Roman's codes (read back as the backslash and the tilde).
    std::string Text;
    // When not composed: the text line concerned (from 1) and its text.
    std::size_t Line = 0;
    std::string LineText;
    // StandIn: that line as the save would write it, each code that it cannot hold
    // as the mark written in its place.
    std::string LineWritten;
    // CannotEncode and StandIn: the character (StandIn: its stand-in's shown form).
    std::string Character;
    uint32_t CodePoint = 0;
    // StandIn: the code the character stands for, and how many such the text holds.
    uint32_t Code = 0;
    int64_t StandIns = 0;
};

// `placeStandIns`: write the codes of the list that `format` cannot hold as what the
// list reader shows for them (〓, U+FFFD), one mark for each code, as the user agreed
// to. A code of a list read in another encoding is written as itself where `format`
// reads it back so. The codes of a character the list holds in two codes become that
// character without a question.
TListComposed compose_list(const std::string& text, const TListOrigin& origin, const TListSaveFormat& format,
                           bool placeStandIns);
