#include "document/ListLineEncoder.h"

#include <algorithm>
#include <utility>

#include "document/ListCodec.h"
#include "foundation/StringUtils.h"
#include "listfiles/KanjiShift.h"
#include "listfiles/ListEncoder.h"
#include "listfiles/ListLoader.h"
#include "platform/TextEncoding.h"

namespace {

std::size_t utf8_length(unsigned char lead)
{
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    return lead < 0xF0 ? 3 : 4;
}

// The two signs JIS Roman holds where ASCII has the backslash and the tilde: in a JIS
// or Shift-JIS list they are written as those codes in JIS Roman, which is also how the
// PC-98 shows them; read, the codes are the backslash and the tilde, as a run takes them.
struct TRomanSign {
    std::string_view Character;
    std::string_view Bytes;
    std::string_view Read;
};
constexpr TRomanSign kRomanSigns[] = {
    {"\u00A5", "\x1B(J\\\x1B(B", "\\"},  // yen sign
    {"\u203E", "\x1B(J~\x1B(B", "~"},    // overline
};

const TRomanSign* roman_sign_at(std::string_view text, std::size_t at)
{
    for (const TRomanSign& sign : kRomanSigns)
        if (text.substr(at).starts_with(sign.Character)) return &sign;
    return nullptr;
}

// `bytes` without a shift that another follows at once, nor one to the set already
// shifted to; with `necShifts`, in and out of kanji by NEC's ESC K and ESC H (JIS
// Roman is left by ESC ( B, as NEC's reader knows ESC H only after kanji).
std::string with_list_shifts(std::string_view bytes, bool necShifts)
{
    std::string kept;
    kept.reserve(bytes.size());
    std::string_view current;
    const auto shift_at = [&](std::size_t at) {
        bool toKanji = false;
        return at < bytes.size() && bytes[at] == '\x1B' ? jis_shift_length(bytes.substr(at), &toKanji) : 0;
    };
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = shift_at(at);
        if (length == 0) {
            kept += bytes[at++];
            continue;
        }
        const std::string_view shift = bytes.substr(at, length);
        at += length;
        if (shift_at(at) > 0 || shift == current) continue;
        if (necShifts && shift == ZARO_KI_CODE)
            kept += BAS_KI_CODE;
        else if (necShifts && shift == "\x1B(B" && current == ZARO_KI_CODE)
            kept += BAS_KO_CODE;
        else
            kept += shift;
        current = shift;
    }
    return kept;
}

}  // namespace

bool writes_jis_roman_signs(int32_t encoding)
{
    return encoding == LIST_ENCODING_JIS || encoding == LIST_ENCODING_SHIFT_JIS;
}

std::string jis_roman_signs_as_read(std::string_view text)
{
    std::string read;
    read.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const TRomanSign* sign = roman_sign_at(text, at);
        read += sign ? sign->Read : text.substr(at, 1);
        at += sign ? sign->Character.size() : 1;
    }
    return read;
}

void TListLineEncoder::LearnFrom(std::string_view lineBytes, bool convertPc98)
{
    const bool plain = std::all_of(lineBytes.begin(), lineBytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\x1B'; });
    if (plain) return;
    mLearnt.emplace_back(lineBytes);
    if (mEncoding == LIST_ENCODING_SHIFT_JIS) LearnShiftJis(lineBytes);
    if (mEncoding != LIST_ENCODING_JIS) return;
    if (lineBytes.find(BAS_KI_CODE) != std::string_view::npos) mNecShifts = true;
    LearnJis(lineBytes, convertPc98);
}

void TListLineEncoder::Learn(std::string character, std::string code, const std::string& usual)
{
    const auto known = mOwnCodes.find(character);
    if (known != mOwnCodes.end()) {
        if (known->second.Code != code) known->second.Ambiguous = true;
        return;
    }
    // The usual code is kept too: a character read from it and from another code is
    // written the usual way.
    const bool isUsual = usual == code;
    mOwnCodes.emplace(std::move(character), TOwnCode{std::move(code), isUsual, false});
}

void TListLineEncoder::LearnShiftJis(std::string_view lineBytes)
{
    for (std::size_t at = 0; at + 1 < lineBytes.size(); ++at) {
        const auto lead = static_cast<unsigned char>(lineBytes[at]);
        if (!platform::is_sjis_lead(lead) || !platform::is_sjis_trail(static_cast<unsigned char>(lineBytes[at + 1])))
            continue;
        const std::string code(lineBytes.substr(at, 2));
        ++at;
        if (!mSeenCodes.insert(code).second) continue;
        std::size_t substitutions = 0;
        std::string character =
            platform::convert_to_utf8(platform::TextEncoding::ShiftJIS, code, '\x1A', &substitutions);
        if (substitutions != 0) continue;
        const std::string usual =
            platform::convert_from_utf8(platform::TextEncoding::ShiftJIS, character, '\x1A', &substitutions);
        Learn(std::move(character), code, usual);
    }
}

void TListLineEncoder::LearnJis(std::string_view lineBytes, bool convertPc98)
{
    const auto graphic = [](char c) { return c >= 0x21 && c <= 0x7E; };
    bool kanji = false;
    for (std::size_t at = 0; at < lineBytes.size(); ++at) {
        const std::string_view rest = lineBytes.substr(at);
        if (rest.starts_with(BAS_KI_CODE) || rest.starts_with("\x1B$B") || rest.starts_with("\x1B$@")) {
            kanji = true;
            at += rest[1] == '$' ? 2 : 1;
            continue;
        }
        if (rest.starts_with(BAS_KO_CODE) || rest.starts_with("\x1B(")) {
            kanji = false;
            at += rest[1] == '(' ? 2 : 1;
            continue;
        }
        if (!kanji || rest.size() < 2 || !graphic(rest[0]) || !graphic(rest[1])) continue;
        ++at;
        const std::string code = std::string(ZARO_KI_CODE) + std::string(rest.substr(0, 2)) + "\x1B(B";
        if (!mSeenCodes.insert(code).second) continue;
        // Read as the list was: a PC-98 character read as a stand-in has no code of its own.
        TLoadedList read = LoadListText(code, LIST_ENCODING_JIS, convertPc98);
        if (!read.Note.empty()) continue;
        std::size_t substitutions = 0;
        const std::string usual =
            platform::convert_from_utf8(platform::TextEncoding::JIS, read.Text, '\x1A', &substitutions);
        Learn(std::move(read.Text), code, usual);
    }
}

TLineEncoded TListLineEncoder::EncodeRun(std::string_view run) const
{
    if (writes_jis_roman_signs(mEncoding)) {
        for (std::size_t at = 0; at < run.size(); ++at) {
            const TRomanSign* sign = roman_sign_at(run, at);
            if (sign == nullptr) continue;
            TLineEncoded result = EncodeRun(run.substr(0, at));
            if (!result.Encoded) return result;
            TLineEncoded rest = EncodeRun(run.substr(at + sign->Character.size()));
            if (!rest.Encoded) return rest;
            // Shift-JIS's one-byte half is JIS Roman itself: no shift is needed.
            result.Bytes += std::string(mEncoding == LIST_ENCODING_JIS ? sign->Bytes : sign->Read) + rest.Bytes;
            return result;
        }
    }
    TLineEncoded result;
    const TListEncoded encoded = encode_list_text(run, TListSaveFormat{mEncoding, false});
    if (!encoded.Encoded) {
        result.Character = encoded.Character;
        result.CodePoint = encoded.CodePoint;
        return result;
    }
    result.Encoded = true;
    result.Bytes = encoded.Bytes;
    return result;
}

TLineEncoded TListLineEncoder::Encode(std::string_view line) const
{
    TLineEncoded result = EncodeWithOwnCodes(line);
    if (!result.Encoded || mEncoding != LIST_ENCODING_JIS) return result;
    // The runs, the own codes and JIS Roman's signs each shift in and out; one shift
    // does between them.
    result.Bytes = with_list_shifts(result.Bytes, mNecShifts);
    return result;
}

TLineEncoded TListLineEncoder::EncodeWithOwnCodes(std::string_view line) const
{
    if (mOwnCodes.empty()) return EncodeRun(line);
    TLineEncoded result;
    result.Encoded = true;
    std::size_t runStart = 0;
    const auto flushRun = [&](std::size_t runEnd) {
        if (!result.Encoded || runEnd == runStart) return;
        TLineEncoded run = EncodeRun(line.substr(runStart, runEnd - runStart));
        if (!run.Encoded) {
            result = std::move(run);
            return;
        }
        result.Bytes += run.Bytes;
    };
    for (std::size_t at = 0; at < line.size() && result.Encoded;) {
        const std::size_t length = std::min(utf8_length(static_cast<unsigned char>(line[at])), line.size() - at);
        const auto own = mOwnCodes.find(line.substr(at, length));
        if (own != mOwnCodes.end() && !own->second.Usual && !own->second.Ambiguous) {
            flushRun(at);
            if (!result.Encoded) break;
            result.Bytes += own->second.Code;
            runStart = at + length;
        }
        at += length;
    }
    flushRun(line.size());
    if (!result.Encoded) result.Bytes.clear();
    return result;
}
