#pragma once
// A list's lines as the editor's text and back, code for code: every character read
// is written back as the code it was read from, whatever stands around it. A code the
// encoding gives no character that the list's encoder writes back as that code (see
// ListCodes.h) is read as the private character that stands for it.
//
// In a JIS list the kanji shift carries over from line to line, as it does in the
// file; the shifts are no characters of the text, and an edited line is written with
// the list's own shifts.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "document/ListLineEncoder.h"

struct TCodedLine {
    bool Encoded = false;
    std::string Bytes;  // when encoded, without a line end
    // When not: the first character with no code in the encoding. `StandIn` when it
    // stands for a code of the list's file (its code in `Code`), else `CodePoint`.
    std::string Character;
    uint32_t CodePoint = 0;
    bool StandIn = false;
    uint32_t Code = 0;
};

// The shift sequences a JIS line is written with: into the kanji set (ESC $ B, the
// 1978 set's ESC $ @ or NEC's) and out of it (ESC ( B, JIS Roman's ESC ( J or NEC's).
struct TJisShifts {
    std::string In;
    std::string Out;
};

// The length of the JIS shift sequence that starts `rest` (0 when none does), and in
// `toKanji` whether it shifts into the kanji set.
std::size_t jis_shift_length(std::string_view rest, bool* toKanji);

// The shifts the JIS line `bytes` uses, each that it does not use taken from `usual`.
TJisShifts jis_shifts_of(std::string_view bytes, const TJisShifts& usual);

// A character of a line as read, and the bytes it was read from (in JIS without the
// shifts around it).
struct TReadCharacter {
    std::string Text;
    std::string Bytes;
};

class TListCodec {
public:
    // `ownCodes`: the list codes of the text are this list's (a save in its own
    // encoding); else none of them is written as its code.
    TListCodec(const TListLineEncoder& encoder, bool convertPc98, bool ownCodes = true);

    int32_t Encoding() const { return mEncoder.Encoding(); }
    const TListLineEncoder& Encoder() const { return mEncoder; }

    // One line's bytes (no line end) as text; `kanji` is the JIS shift at its start
    // and receives the one at its end. `characters`, when given, receives each
    // character with its bytes.
    std::string DecodeLine(std::string_view bytes, bool* kanji,
                           std::vector<TReadCharacter>* characters = nullptr) const;
    // One line of text as bytes, starting in the JIS shift `kanji` (left in ASCII); a
    // JIS line with `shifts` instead of the list's own.
    TCodedLine EncodeLine(std::string_view line, bool kanji, const TJisShifts* shifts = nullptr) const;
    // The shifts the list's new lines are written with.
    TJisShifts UsualShifts() const;

    // What a run and the list reader of other programs make of a code: a PC-98
    // character's stand-in 〓 (or its replacement with "Cv98"), U+FFFD for bytes that
    // are not UTF-8, a blank for NUL, nothing for a Control-Z, or the character of a
    // second code.
    std::string ShownForm(uint32_t code) const;
    // Whether ShownForm is a character of its own (the second code of a character,
    // a box-drawing sign "Cv98" gives) rather than a placeholder.
    bool ShowsOwnCharacter(uint32_t code) const;
    // `text` with every code's character replaced by its ShownForm.
    std::string ShownText(std::string_view text) const;

private:
    // The character a code of the encoding reads as, or empty when it is kept as a code.
    const std::string& CharacterOf(uint32_t code, std::string_view bytes) const;
    bool WritesBack(const std::string& character, std::string_view bytes) const;
    std::string CodeBytes(uint32_t code) const;

    TListLineEncoder mEncoder;
    bool mConvertPc98;
    bool mOwnCodes;
    mutable std::map<uint32_t, std::string> mCharacters;
    mutable std::map<uint32_t, std::string> mShown;
};
