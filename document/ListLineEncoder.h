#pragma once
// Encoding one line of the editor's text in a list's encoding, the way the list
// itself writes its characters: a character the list read from a code of its own
// (NEC's selection of the IBM kanji, NEC's row 13 where JIS has the same sign) is
// written with that code (for JIS, between shifts of its own), and a JIS list that
// shifts with NEC's ESC K / ESC H shifts so again.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "listformat/ListEncoding.h"

struct TLineEncoded {
    bool Encoded = false;
    std::string Bytes;  // when encoded, without a line end
    // When not: the first character the encoding has no code for.
    std::string Character;
    uint32_t CodePoint = 0;
};

// A JIS or Shift-JIS list writes the yen sign and the overline as JIS Roman's codes,
// which read back as the backslash and the tilde: `text` as a read of its bytes shows it.
bool writes_jis_roman_signs(int32_t encoding);
std::string jis_roman_signs_as_read(std::string_view text);

class TListLineEncoder {
public:
    explicit TListLineEncoder(int32_t encoding = LIST_ENCODING_UTF8) : mEncoding(encoding) {}

    int32_t Encoding() const { return mEncoding; }
    // A JIS list that shifts with NEC's ESC K / ESC H.
    bool NecShifts() const { return mNecShifts; }
    // Learns how the list writes its characters from the bytes of one of its lines;
    // `convertPc98` is "Cv98" as the list was read with.
    void LearnFrom(std::string_view lineBytes, bool convertPc98);
    TLineEncoded Encode(std::string_view line) const;
    // The lines it learnt from that taught it anything to learn (bytes past ASCII or
    // shifts), for a copy to learn the same again.
    const std::vector<std::string>& Learnt() const { return mLearnt; }

private:
    void Learn(std::string character, std::string code, const std::string& usual);
    void LearnShiftJis(std::string_view lineBytes);
    void LearnJis(std::string_view lineBytes, bool convertPc98);
    TLineEncoded EncodeWithOwnCodes(std::string_view line) const;
    TLineEncoded EncodeRun(std::string_view run) const;

    int32_t mEncoding;
    bool mNecShifts = false;
    // The code each two-byte character was read from; written so when it is not the
    // encoding's usual code for it, unless the list holds the character in two codes.
    struct TOwnCode {
        std::string Code;
        bool Usual = false;
        bool Ambiguous = false;
    };
    std::map<std::string, TOwnCode, std::less<>> mOwnCodes;
    std::set<std::string> mSeenCodes;  // the codes learnt from already
    std::vector<std::string> mLearnt;
};
