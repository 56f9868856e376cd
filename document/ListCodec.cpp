#include "document/ListCodec.h"

#include <vector>

#include "document/ListCodes.h"
#include "foundation/StringUtils.h"
#include "listfiles/KanjiShift.h"
#include "listfiles/ListLoader.h"
#include "listfiles/Utf8Repair.h"
#include "platform/TextEncoding.h"

namespace {

// Given to the converter for bytes it cannot convert. CharacterOf counts the substitutions rather
// than searching its output for this byte.
constexpr char kSubstitute = '\x1A';
constexpr char kGeta[] = "\u3013";
constexpr std::string_view kKanaShift = "\x1B(I";

// The 94 byte values a JIS two-byte kanji may be made of.
bool is_jis_graphic(unsigned char byte)
{
    return byte >= 0x21 && byte <= 0x7E;
}

// Shift JIS single-byte half-width kana. DecodeLine reads these as one-byte characters in either
// JIS shift.
bool is_half_width_kana(unsigned char byte)
{
    return byte >= 0xA1 && byte <= 0xDF;
}

// The JIS shift sequence at the start of `rest`: its length, and whether it shifts
// to kanji. 0 when none starts there.
std::size_t jis_shift_at(std::string_view rest, bool* toKanji)
{
    // Shifts into the kanji set are tried first, then shifts out. The first sequence that matches
    // decides the length.
    for (const std::string_view in :
         {std::string_view("\x1B$B"), std::string_view("\x1B$@"), std::string_view(BAS_KI_CODE)}) {
        if (rest.starts_with(in)) {
            *toKanji = true;
            return in.size();
        }
    }
    for (const std::string_view out :
         {std::string_view("\x1B(B"), std::string_view("\x1B(J"), std::string_view(BAS_KO_CODE)}) {
        if (rest.starts_with(out)) {
            *toKanji = false;
            return out.size();
        }
    }
    return 0;
}

// Removes each shift out that is directly followed by a shift in. For example, kanji ESC ( B ESC $
// B kanji becomes kanji kanji.
void collapse_shifts(std::string& bytes, std::string_view out, std::string_view in)
{
    bytes = replaced_every(bytes, std::string(out) + std::string(in), "");
}

// `bytes` with every shift sequence written as `in` or `out`.
std::string with_shifts(std::string_view bytes, std::string_view in, std::string_view out)
{
    std::string shifted;
    shifted.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        bool toKanji = false;
        const std::size_t length = bytes[at] == '\x1B' ? jis_shift_at(bytes.substr(at), &toKanji) : 0;
        if (length == 0) {
            shifted += bytes[at++];
            continue;
        }
        shifted += toKanji ? in : out;
        at += length;
    }
    return shifted;
}

// The length comes from the lead byte alone, without checking the continuation bytes. A stray
// continuation byte counts as 1. The result is clamped, so a cut-off character at the end of the
// line cannot step past it.
std::size_t utf8_length_at(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    return std::min(length, text.size() - at);
}

}  // namespace

std::size_t jis_shift_length(std::string_view rest, bool* toKanji)
{
    return jis_shift_at(rest, toKanji);
}

TJisShifts jis_shifts_of(std::string_view bytes, const TJisShifts& usual)
{
    TJisShifts shifts;
    // The search stops once both kinds are found. After an ESC that starts no known shift, it
    // resumes one byte later.
    for (std::size_t at = bytes.find('\x1B'); at != std::string_view::npos && (shifts.In.empty() || shifts.Out.empty());
         at = bytes.find('\x1B', at + 1)) {
        bool toKanji = false;
        const std::size_t length = jis_shift_at(bytes.substr(at), &toKanji);
        if (length == 0) continue;
        std::string& shift = toKanji ? shifts.In : shifts.Out;
        // The first sequence of each kind wins. A line holding ESC $ @ and then ESC $ B keeps ESC
        // $ @ as its shift in.
        if (shift.empty()) shift = std::string(bytes.substr(at, length));
    }
    if (shifts.In.empty()) shifts.In = usual.In;
    if (shifts.Out.empty()) shifts.Out = usual.Out;
    return shifts;
}

TListCodec::TListCodec(const TListLineEncoder& encoder, bool convertPc98, bool ownCodes)
    : mEncoder(encoder), mConvertPc98(convertPc98), mOwnCodes(ownCodes)
{}

bool TListCodec::WritesBack(const std::string& character, std::string_view bytes) const
{
    if (character.empty() || list_code_at(character, 0) || character == std::string(1, '\0') || character == "\x1A")
        return false;
    TLineEncoded encoded = mEncoder.Encode(character);
    if (!encoded.Encoded) return false;
    // CharacterOf passes a JIS pair's bytes without their shifts, while the encoder's output
    // includes them.
    if (Encoding() == LIST_ENCODING_JIS) {
        // The shifts around a kanji are no part of its code.
        bool kanji = false;
        std::string plain;
        for (std::size_t at = 0; at < encoded.Bytes.size();) {
            const std::size_t shift = jis_shift_at(std::string_view(encoded.Bytes).substr(at), &kanji);
            if (shift > 0) {
                at += shift;
                continue;
            }
            plain += encoded.Bytes[at++];
        }
        encoded.Bytes = std::move(plain);
    }
    return encoded.Bytes == bytes;
}

// Codes are cached even when the result is empty, so each code is converted and checked once.
const std::string& TListCodec::CharacterOf(uint32_t code, std::string_view bytes) const
{
    const auto known = mCharacters.find(code);
    if (known != mCharacters.end()) return known->second;
    std::string character;
    std::size_t substitutions = 0;
    if (Encoding() == LIST_ENCODING_JIS) {
        // A two-byte JIS code is framed in ESC $ B … ESC ( B so the converter reads it as a kanji
        // pair. Single bytes are converted bare, in the ASCII set.
        const std::string framed = bytes.size() == 2 ? "\x1B$B" + std::string(bytes) + "\x1B(B" : std::string(bytes);
        character = platform::convert_to_utf8(platform::TextEncoding::JIS, framed, kSubstitute, &substitutions);
    } else {
        character = platform::convert_to_utf8(platform::TextEncoding::ShiftJIS, bytes, kSubstitute, &substitutions);
    }
    if (substitutions != 0 || well_formed_utf8_length(character, 0) != character.size() ||
        !WritesBack(character, bytes))
        character.clear();
    // The returned reference points into a std::map node, which stays valid when later codes are
    // added.
    return mCharacters.emplace(code, std::move(character)).first->second;
}

std::string TListCodec::DecodeLine(std::string_view bytes, bool* kanji, std::vector<TReadCharacter>* characters) const
{
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    // Each character with the bytes it was read from.
    const auto put = [&](std::string_view character, std::size_t at, std::size_t length) {
        text.append(character);
        if (characters) characters->push_back({std::string(character), std::string(bytes.substr(at, length))});
    };
    const auto keepByte = [&](std::size_t at) { put(list_code_text(static_cast<unsigned char>(bytes[at])), at, 1); };
    const auto byteAt = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    bool kana = false;
    for (std::size_t at = 0; at < bytes.size();) {
        const unsigned char byte = byteAt(at);
        // NUL and Control-Z stay codes in every encoding. EncodeLine refuses them as text, so this
        // keeps both directions in step.
        if (byte == 0 || byte == 0x1A) {
            keepByte(at);
            ++at;
            continue;
        }
        if (Encoding() == LIST_ENCODING_UTF8) {
            const std::size_t length = well_formed_utf8_length(bytes, at);
            if (length == 0) {
                keepByte(at);
                ++at;
                continue;
            }
            // A plane-15 character the file holds is text (ListCodes.h).
            put(length == 4 ? text_from_outside(bytes.substr(at, length)) : std::string(bytes.substr(at, length)), at,
                length);
            at += length;
            continue;
        }
        if (Encoding() == LIST_ENCODING_SHIFT_JIS) {
            // A lead byte counts as a pair only when a valid trail byte follows it. A lead byte at
            // the end of the line is read alone as a one-byte code.
            if (platform::is_sjis_lead(byte) && at + 1 < bytes.size() && platform::is_sjis_trail(byteAt(at + 1))) {
                const uint32_t code = (uint32_t{byte} << 8) | byteAt(at + 1);
                const std::string& character = CharacterOf(code, bytes.substr(at, 2));
                put(character.empty() ? list_code_text(code) : character, at, 2);
                at += 2;
                continue;
            }
            const std::string& character = CharacterOf(byte, bytes.substr(at, 1));
            put(character.empty() ? list_code_text(byte) : character, at, 1);
            ++at;
            continue;
        }
        // JIS.
        if (byte == 0x1B) {
            // After ESC ( I the bytes 0x21 to 0x5F are half-width kana, up to the next
            // shift or the line's end: written back, they are the kana's 8-bit bytes.
            if (bytes.substr(at).starts_with(kKanaShift)) {
                // `kana` is local to this call, so the kana shift never carries over to the next
                // line, while `kanji` does.
                kana = true;
                *kanji = false;
                at += kKanaShift.size();
                continue;
            }
            // jis_shift_at writes the new shift straight into the caller's `kanji`.
            const std::size_t shift = jis_shift_at(bytes.substr(at), kanji);
            if (shift > 0) {
                kana = false;
                at += shift;
                continue;
            }
        }
        if (kana && byte >= 0x21 && byte <= 0x5F) {
            const std::string kanaByte(1, static_cast<char>(byte | 0x80));
            const std::string& character = CharacterOf(byte | 0x80, kanaByte);
            put(character.empty() ? list_code_text(byte | 0x80) : character, at, 1);
            ++at;
            continue;
        }
        // A graphic byte in the kanji set without a graphic partner after it falls through to the
        // single-byte path.
        if (*kanji && is_jis_graphic(byte) && at + 1 < bytes.size() && is_jis_graphic(byteAt(at + 1))) {
            const uint32_t pair = (uint32_t{byte} << 8) | byteAt(at + 1);
            // JIS pairs are cached under 0x10000 plus the pair.
            const std::string& character = CharacterOf(0x10000 | pair, bytes.substr(at, 2));
            put(character.empty() ? list_code_text(platform::shift_jis_of_jis(pair)) : character, at, 2);
            at += 2;
            continue;
        }
        // Controls and blanks pass through in either shift; kana are 8-bit bytes.
        const bool single = byte < 0x21 ? byte != 0x1B : (!*kanji && byte < 0x80) || is_half_width_kana(byte);
        const std::string& character = single ? CharacterOf(byte, bytes.substr(at, 1)) : std::string();
        put(character.empty() ? list_code_text(byte) : character, at, 1);
        ++at;
    }
    return text;
}

TJisShifts TListCodec::UsualShifts() const
{
    // NEC sequences when the encoder uses them, otherwise ESC $ B and ESC ( B.
    if (mEncoder.NecShifts()) return {std::string(BAS_KI_CODE), std::string(BAS_KO_CODE)};
    return {"\x1B$B", "\x1B(B"};
}

TCodedLine TListCodec::EncodeLine(std::string_view line, bool kanji, const TJisShifts* shifts) const
{
    TCodedLine result;
    const bool jis = Encoding() == LIST_ENCODING_JIS;
    const TJisShifts usual = UsualShifts();
    const std::string_view shiftIn = shifts ? shifts->In : usual.In;
    const std::string_view shiftOut = shifts ? shifts->Out : usual.Out;
    std::string bytes;
    // Each encoder run is appended in the ASCII set. For that reason a line that starts in the
    // kanji set is shifted out first.
    const auto toAscii = [&] {
        if (jis && kanji) bytes += shiftOut;
        kanji = false;
    };
    toAscii();
    std::size_t runStart = 0;
    bool failed = false;
    const auto flushRun = [&](std::size_t runEnd) {
        if (failed || runEnd == runStart) return;
        toAscii();
        // Each run goes through text_for_outside before the encoder sees it.
        TLineEncoded run = mEncoder.Encode(text_for_outside(line.substr(runStart, runEnd - runStart)));
        // The encoder's first character it cannot write is reported, and `failed` stops all
        // further output.
        if (!run.Encoded) {
            result.Character = run.Character;
            result.CodePoint = run.CodePoint;
            failed = true;
            return;
        }
        bytes += run.Bytes;
    };
    for (std::size_t at = 0; at < line.size() && !failed;) {
        if (line[at] == '\0' || line[at] == kSubstitute) {
            // A list reader takes these bytes for codes, never for text: pasted, they
            // have no place in a list.
            flushRun(at);
            if (failed) break;
            result.Character = std::string(1, line[at]);
            result.CodePoint = static_cast<unsigned char>(line[at]);
            failed = true;
            break;
        }
        std::size_t length = 0;
        const std::optional<uint32_t> code = list_code_at(line, at, &length);
        if (!code) {
            at += utf8_length_at(line, at);
            continue;
        }
        flushRun(at);
        if (failed) break;
        runStart = at + length;
        const auto cannot = [&] {
            result.Character = std::string(line.substr(at, length));
            result.CodePoint = utf8_code_point(result.Character);
            result.StandIn = true;
            result.Code = *code;
            failed = true;
        };
        if (!mOwnCodes) {
            cannot();
            break;
        }
        if (*code <= 0xFF) {
            // A byte is written as it was read, in the shift it stands in.
            bytes += static_cast<char>(*code);
        } else if (Encoding() == LIST_ENCODING_SHIFT_JIS) {
            bytes += static_cast<char>(*code >> 8);
            bytes += static_cast<char>(*code & 0xFF);
        } else if (jis && jis_of_shift_jis(*code)) {
            const uint32_t pair = *jis_of_shift_jis(*code);
            if (!kanji) bytes += shiftIn;
            kanji = true;
            bytes += static_cast<char>(pair >> 8);
            bytes += static_cast<char>(pair & 0xFF);
        } else {
            cannot();
            break;
        }
        at += length;
    }
    flushRun(line.size());
    if (failed) return result;
    toAscii();
    // The encoder shifts with the list's own sequences: a line of its own shifts gets them.
    if (jis && shifts) bytes = with_shifts(bytes, shiftIn, shiftOut);
    if (jis) collapse_shifts(bytes, shiftOut, shiftIn);
    result.Encoded = true;
    result.Bytes = std::move(bytes);
    return result;
}

// The raw bytes of a code in the list's encoding. A JIS pair is framed in the standard shifts. The
// result is empty for a two-byte code in UTF-8, or one with no JIS pair.
std::string TListCodec::CodeBytes(uint32_t code) const
{
    if (code <= 0xFF) return std::string(1, static_cast<char>(code));
    if (Encoding() == LIST_ENCODING_JIS) {
        const std::optional<uint32_t> pair = jis_of_shift_jis(code);
        if (!pair) return std::string();
        return "\x1B$B" + std::string{static_cast<char>(*pair >> 8), static_cast<char>(*pair & 0xFF)} + "\x1B(B";
    }
    if (Encoding() == LIST_ENCODING_UTF8) return std::string();
    return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

std::string TListCodec::ShownForm(uint32_t code) const
{
    const auto known = mShown.find(code);
    if (known != mShown.end()) return known->second;
    const std::string bytes = CodeBytes(code);
    // Read as the content of a line after the first: at the start of a file, a byte
    // 0xFE would mark a binary-saved list and read as nothing.
    std::string shown = std::string(kGeta);
    // substr(1) drops the line break that was put in front, keeping only what the code read as.
    if (!bytes.empty()) shown = LoadListText("\n" + bytes, Encoding(), mConvertPc98).Text.substr(1);
    return mShown.emplace(code, std::move(shown)).first->second;
}

bool TListCodec::ShowsOwnCharacter(uint32_t code) const
{
    const std::string shown = ShownForm(code);
    // Placeholders are refused here: the geta mark, U+FFFD, a blank, or nothing.
    if (shown.empty() || shown == kGeta || shown == "\uFFFD" || shown == " ") return false;
    // The result must be exactly one well-formed UTF-8 sequence and must not be a control
    // character.
    return well_formed_utf8_length(shown, 0) == shown.size() && static_cast<unsigned char>(shown[0]) >= 0x20;
}

std::string TListCodec::ShownText(std::string_view text) const
{
    std::string shown;
    shown.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = text.find('\xF3'); at != std::string_view::npos; at = text.find('\xF3', at + 1)) {
        std::size_t length = 0;
        const std::optional<uint32_t> code = list_code_at(text, at, &length);
        if (!code) continue;
        shown.append(text.substr(copied, at - copied));
        shown += ShownForm(*code);
        copied = at + length;
        at = copied - 1;
    }
    shown.append(text.substr(copied));
    // The plane-15 characters that are text only now, after the stand-ins.
    return text_for_outside(shown);
}
