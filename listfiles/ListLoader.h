#pragma once
// Turning the bytes of a program-list file into the editor's UTF-8 text: a
// binary-saved list (first byte 0xFE) is decoded first; a text list has its line
// ends (CR LF, a lone CR) made line feeds and loses its Control-Z bytes; then the list is converted from the encoding
// that was asked for, or that detection chooses, to UTF-8.

#include <cstdint>
#include <string>

#include "foundation/ListPrepLimits.h"
#include "listformat/ListEncoding.h"
#include "listformat/RawListLines.h"

// Stands for every character that has no UTF-8 form (U+3013 GETA MARK): a visible
// character that survives the compiler's copy and a save, unlike Control-Z.
inline constexpr char kUnconvertibleMark[] = "\xE3\x80\x93";

struct TLoadedList {
    bool BadBinSave = false;  // a binary-saved list the decoder rejected: nothing else is set
    std::string Text;         // well-formed UTF-8, lines ended by line feeds; holds no NUL byte
    int32_t LoadedConversion = LIST_CONVERSION_NONE;
    std::string Note;          // the status-bar notes of the conversion, or empty
    bool EndMark = false;      // a text file whose last byte was a Control-Z
    bool BinarySaved = false;  // decoded from a binary-saved list
};

// The text of the list file whose whole content is `bytes`, read with the
// encoding request `encoding` (an unknown value reads as UTF-8). `convertPc98`
// is the preference "Cv98", read once by the caller. For a run, `limits` stops the
// work (TListPrepStopped) or refuses a text that with its copies would pass the
// budget (TListPrepTooLarge). `rawLines`, when given, receives the lines of a text
// list as they were read (no lines for a binary-saved list); the text has exactly as
// many lines, in the same order.
TLoadedList LoadListText(std::string bytes, int32_t encoding, bool convertPc98, const TListPrepLimits& limits = {},
                         TRawListLines* rawLines = nullptr);
