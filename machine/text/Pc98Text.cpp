#include "machine/text/Pc98Text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <unordered_map>

#include "machine/text/Pc98OneByteGraphics.h"
#include "machine/text/TextMeasure.h"
#include "platform/TextEncoding.h"

namespace {

// U+F0000 plus a byte, or plus a Shift-JIS value, stands for a code without a character of its
// own.
constexpr char32_t STAND_IN_BASE = 0xF0000;
// The code written for any character the PC-98 has no code for; pc98_codes_made_geta treats U+3013
// (〓) as this code's own character.
constexpr uint32_t GETA_SHIFT_JIS = 0x81AC;
constexpr unsigned char ESC = 0x1B;
constexpr unsigned char KANJI_IN = 'K';   // ESC K
constexpr unsigned char KANJI_OUT = 'H';  // ESC H

bool is_lead(unsigned char b)
{
    return platform::is_sjis_lead(b);
}

bool is_trail(unsigned char b)
{
    return platform::is_sjis_trail(b);
}

// The code point of the valid UTF-8 sequence of `length` bytes at text[i].
char32_t code_point(std::string_view text, std::size_t i, std::size_t length)
{
    const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[i + k])); };
    // The bytes are masked, not checked. For example, E2 96 81 gives (2 << 12) | (0x16 << 6) | 1 =
    // U+2581.
    switch (length) {
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    case 4: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    default: return b(0);
    }
}

// The characters of the two-byte Shift-JIS codes that CP932 reads and writes back as
// the same code; every other pair is held as its plane-15 stand-in.
struct TPairTable {
    std::unordered_map<uint32_t, std::string> textOfCode;
    std::unordered_map<std::string, uint32_t> codeOfText;
};

bool is_one_byte_character(std::string_view c)
{
    const std::size_t n = text_measure::utf8_sequence_length(c, 0);
    if (n != c.size()) return false;
    const text_measure::TCharClass cls = text_measure::char_step(c, 0).cls;
    return cls != text_measure::TCharClass::FullWidth;
}

const TPairTable& pair_table()
{
    // Built once, on first use, as a function-local static. Each lead and trail the platform
    // accepts is decoded with '\x1A' as the substitute. The pair is kept only when nothing was
    // substituted, the result is one full-width character below plane 15, and encoding it back
    // gives the same two bytes.
    static const TPairTable table = [] {
        TPairTable t;
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!is_lead(static_cast<unsigned char>(lead))) continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                if (!is_trail(static_cast<unsigned char>(trail))) continue;
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                std::size_t misses = 0;
                const std::string text =
                    platform::convert_to_utf8(platform::TextEncoding::ShiftJIS, {pair, 2}, '\x1A', &misses);
                if (misses != 0 || text.empty() || is_one_byte_character(text)) continue;
                if (text_measure::utf8_sequence_length(text, 0) != text.size()) continue;
                if (code_point(text, 0, text.size()) >= STAND_IN_BASE) continue;
                std::size_t backMisses = 0;
                const std::string back =
                    platform::convert_from_utf8(platform::TextEncoding::ShiftJIS, text, '\x1A', &backMisses);
                // When two pairs decode to the same character, only the pair that encoding gives
                // back passes, so codeOfText holds one pair per character.
                if (backMisses != 0 || back != std::string_view(pair, 2)) continue;
                const uint32_t code = lead << 8 | trail;
                t.textOfCode.emplace(code, text);
                t.codeOfText.emplace(text, code);
            }
        }
        return t;
    }();
    return table;
}

std::string text_of_pair(uint32_t code)
{
    const auto& table = pair_table().textOfCode;
    const auto found = table.find(code);
    if (found != table.end()) return found->second;
    // A pair missing from the table becomes U+F0000 + code; for example, 0x889F would become
    // U+F889F.
    std::string out;
    platform::append_utf8(out, STAND_IN_BASE + code);
    return out;
}

bool in_jis_range(unsigned char b)
{
    return b >= 0x21 && b <= 0x7E;
}

// One character of a text as its PC-98 code: a byte (below 0x100) or a two-byte
// Shift-JIS code.
uint32_t code_of_character(std::string_view text, std::size_t i, std::size_t& length)
{
    // length is set before any return, so callers can always advance by it.
    length = text_measure::utf8_sequence_length(text, i);
    const auto lead = static_cast<unsigned char>(text[i]);
    if (length == 1) return lead;  // ASCII, or a byte that is no UTF-8: itself
    const std::string_view c = text.substr(i, length);
    const text_measure::TCharStep step = text_measure::char_step(text, i);
    // Half-width kana map back linearly: U+FF61 is 0xA1 and U+FF9F is 0xDF.
    if (step.cls == text_measure::TCharClass::HalfKana) return 0xA1 + (code_point(c, 0, length) - 0xFF61);
    if (step.cls == text_measure::TCharClass::OneByteGraphic) {
        const int graphic = pc98_one_byte_graphic_code(c);
        // A character classed as a graphic but absent from the table falls through to the lookups
        // below.
        if (graphic >= 0) return static_cast<uint32_t>(graphic);
    }
    const char32_t cp = code_point(c, 0, length);
    if (cp >= STAND_IN_BASE && cp <= STAND_IN_BASE + 0xFF) return cp - STAND_IN_BASE;
    if (cp >= STAND_IN_BASE + 0x8140 && cp <= STAND_IN_BASE + 0xFCFC) {
        const uint32_t code = cp - STAND_IN_BASE;
        if (is_lead(static_cast<unsigned char>(code >> 8)) && is_trail(static_cast<unsigned char>(code & 0xFF)))
            return code;
        return GETA_SHIFT_JIS;
    }
    // Any other character gives the pair the table holds for it, or the geta code when it has
    // none.
    const auto& table = pair_table().codeOfText;
    const auto found = table.find(std::string(c));
    return found != table.end() ? found->second : GETA_SHIFT_JIS;
}

}  // namespace

bool is_pc98_byte_stand_in_at(std::string_view text, std::size_t i)
{
    // U+F0000 to U+F00FF: F3 B0 80 80 to F3 B0 83 BF.
    if (text.size() - i < 4) return false;
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    // b(2) from 0x80 to 0x83 gives 4 × 64 = 256 code points, one for each byte; b(3) only has to
    // be a continuation byte.
    return b(0) == 0xF3 && b(1) == 0xB0 && b(2) >= 0x80 && b(2) <= 0x83 && (b(3) & 0xC0) == 0x80;
}

// Bytes below 0x80 are themselves, and kana and known graphics become their characters. Every
// other byte becomes U+F0000 + byte.
std::string text_of_pc98_code(unsigned char code)
{
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code >= 0xA1 && code <= 0xDF) {
        platform::append_utf8(out, 0xFF61 + (code - 0xA1));
    } else {
        const std::string_view graphic = pc98_one_byte_graphic_of_code(code);
        if (!graphic.empty())
            out = graphic;
        else
            platform::append_utf8(out, STAND_IN_BASE + code);
    }
    return out;
}

// One-byte codes are copied as they are. Two-byte codes are written as their Shift-JIS bytes or,
// in DISK form, as JIS pairs inside ESC K ... ESC H. A run stays open across adjacent kanji and is
// closed before a one-byte code and at the end. For example, A, kanji, kanji, B gives A ESC K j j
// j j ESC H B.
std::string pc98_bytes_of_text(std::string_view text, TPc98Form form)
{
    std::string out;
    out.reserve(text.size());
    bool run = false;  // inside ESC K ... ESC H
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length;
        const uint32_t code = code_of_character(text, i, length);
        i += length;
        if (code < 0x100) {
            if (run) {
                out += static_cast<char>(ESC);
                out += static_cast<char>(KANJI_OUT);
                run = false;
            }
            out += static_cast<char>(code);
            continue;
        }
        if (form == TPc98Form::ShiftJis) {
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
            continue;
        }
        uint32_t jis = platform::jis_of_shift_jis(code);
        // A Shift-JIS code without a JIS pair (jis_of_shift_jis gives 0) is written as the geta's
        // JIS pair.
        if (jis == 0) jis = platform::jis_of_shift_jis(GETA_SHIFT_JIS);
        if (!run) {
            out += static_cast<char>(ESC);
            out += static_cast<char>(KANJI_IN);
            run = true;
        }
        out += static_cast<char>(jis >> 8);
        out += static_cast<char>(jis & 0xFF);
    }
    if (run) {
        out += static_cast<char>(ESC);
        out += static_cast<char>(KANJI_OUT);
    }
    return out;
}

namespace {

// The length of the run ESC K, pairs of JIS bytes, ESC H at bytes[i], or 0 when none
// stands there whole.
std::size_t kanji_run_at(std::string_view bytes, std::size_t i)
{
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    // Six bytes is the shortest whole run: ESC K, one pair, ESC H.
    if (bytes.size() - i < 6 || at(i) != ESC || at(i + 1) != KANJI_IN) return 0;
    std::size_t k = i + 2;
    while (k + 1 < bytes.size() && in_jis_range(at(k)) && in_jis_range(at(k + 1))) k += 2;
    // A run needs at least one pair and must end exactly on ESC H; otherwise its ESC is read as a
    // one-byte code.
    if (k == i + 2 || k + 1 >= bytes.size() || at(k) != ESC || at(k + 1) != KANJI_OUT) return 0;
    return k + 2 - i;
}

}  // namespace

// Shift-JIS form turns each valid lead and trail into text_of_pair's character. JIS form turns
// each whole kanji run into its characters and drops the shift codes, which pc98_bytes_of_text
// writes again. Any other byte becomes text_of_pc98_code's character.
std::string text_of_pc98_bytes(std::string_view bytes, TPc98Form form)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    std::size_t i = 0;
    // A run that starts where another ended would be written back joined to it: such
    // bytes stay one-byte codes.
    std::size_t runEnd = std::string_view::npos;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (form == TPc98Form::ShiftJis) {
            if (is_lead(b) && i + 1 < bytes.size() && is_trail(static_cast<unsigned char>(bytes[i + 1]))) {
                out += text_of_pair(b << 8 | static_cast<unsigned char>(bytes[i + 1]));
                i += 2;
                continue;
            }
        } else if (b == ESC && i != runEnd) {
            // For example, ESC K 30 21 ESC H ESC K 30 22 ESC H read as two runs would come back as
            // the single run ESC K 30 21 30 22 ESC H.
            const std::size_t run = kanji_run_at(bytes, i);
            if (run != 0) {
                // k steps over the pairs between the two-byte ESC K and the two-byte ESC H, so a
                // run of 6 bytes yields one pair.
                for (std::size_t k = i + 2; k + 2 < i + run; k += 2)
                    out += text_of_pair(platform::shift_jis_of_jis(static_cast<unsigned char>(bytes[k]) << 8 |
                                                                   static_cast<unsigned char>(bytes[k + 1])));
                i += run;
                runEnd = i;
                continue;
            }
        }
        out += text_of_pc98_code(b);
        ++i;
    }
    return out;
}

int pc98_first_byte(std::string_view text, TPc98Form form)
{
    if (text.empty()) return -1;
    std::size_t length;
    const uint32_t code = code_of_character(text, 0, length);
    if (code < 0x100) return static_cast<int>(code);
    // In DISK form a kanji's bytes start with the ESC of ESC K, so ASC gives ESC rather than the
    // Shift-JIS lead.
    return form == TPc98Form::ShiftJis ? static_cast<int>(code >> 8) : ESC;
}

std::string pc98_text_of_list(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = text_measure::utf8_sequence_length(text, i);
        const char32_t cp = length == 4 ? code_point(text, i, 4) : 0;
        if (cp >= STAND_IN_BASE + 0x80 && cp <= STAND_IN_BASE + 0xFF) {
            out += text_of_pc98_code(static_cast<unsigned char>(cp - STAND_IN_BASE));
        } else if (cp >= STAND_IN_BASE + 0x8140 && cp <= STAND_IN_BASE + 0xFCFC) {
            out += text_of_pair(cp - STAND_IN_BASE);
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

namespace {

struct TCodeGlyph {
    int code;
    std::string_view glyph;
};

// The one-byte codes whose glyph the kanji set also has as a full-width character, in
// the order of their codes.
// clang-format off
constexpr TCodeGlyph kCodeGlyphs[] = {
    {0x8F, "┼"},
    {0x90, "┴"},
    {0x91, "┬"},
    {0x92, "┤"},
    {0x93, "├"},
    {0x95, "─"},
    {0x96, "│"},
    {0x98, "┌"},
    {0x99, "┐"},
    {0x9A, "└"},
    {0x9B, "┘"},
    {0xEC, "●"},
    {0xED, "○"},
    {0xF1, "円"},
    {0xF2, "年"},
    {0xF3, "月"},
    {0xF4, "日"},
    {0xF5, "時"},
    {0xF6, "分"},
    {0xF7, "秒"},
};
// clang-format on

}  // namespace

// kCodeGlyphs must stay sorted by code. For example, U+F0095 shows as ─ and U+F00A0 as a blank.
std::string_view pc98_glyph_of_byte_stand_in(std::string_view character)
{
    if (character.size() != 4 || !is_pc98_byte_stand_in_at(character, 0)) return {};
    const auto code = static_cast<int>(code_point(character, 0, 4) - STAND_IN_BASE);
    const auto* row = std::lower_bound(std::begin(kCodeGlyphs), std::end(kCodeGlyphs), code,
                                       [](const TCodeGlyph& r, int key) { return r.code < key; });
    return row != std::end(kCodeGlyphs) && row->code == code ? row->glyph : std::string_view(" ");
}

namespace {

void append_list_code(std::string& out, unsigned char b)
{
    if (b == 0x00 || b == 0x1A)
        platform::append_utf8(out, STAND_IN_BASE + b);
    else
        out += text_of_pc98_code(b);
}

// The length of the JIS shift sequence at bytes[i] and the shift it makes, or 0.
std::size_t jis_shift_at(std::string_view bytes, std::size_t i, bool* kanji)
{
    // ESC $ B, ESC $ @ and ESC K shift into kanji, and ESC ( B, ESC ( J and ESC H shift out.
    // *kanji is written only on a match.
    const std::string_view rest = bytes.substr(i);
    for (const std::string_view in : {"\x1B$B", "\x1B$@", "\x1BK"}) {
        if (rest.substr(0, in.size()) == in) {
            *kanji = true;
            return in.size();
        }
    }
    for (const std::string_view out : {"\x1B(B", "\x1B(J", "\x1BH"}) {
        if (rest.substr(0, out.size()) == out) {
            *kanji = false;
            return out.size();
        }
    }
    return 0;
}

}  // namespace

std::string text_of_pc98_list_line(std::string_view bytes, bool jis, bool* kanji)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    // After ESC ( I the bytes 0x21 to 0x5F are half-width kana, up to the next shift or
    // the line's end.
    bool kana = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (!jis) {
            if (is_lead(b) && i + 1 < bytes.size() && is_trail(static_cast<unsigned char>(bytes[i + 1]))) {
                out += text_of_pair(b << 8 | static_cast<unsigned char>(bytes[i + 1]));
                i += 2;
                continue;
            }
        } else {
            if (b == ESC) {
                if (bytes.substr(i, 3) == "\x1B(I") {
                    kana = true;
                    *kanji = false;
                    i += 3;
                    continue;
                }
                const std::size_t shift = jis_shift_at(bytes, i, kanji);
                if (shift > 0) {
                    kana = false;
                    i += shift;
                    continue;
                }
            }
            if (kana && b >= 0x21 && b <= 0x5F) {
                out += text_of_pc98_code(static_cast<unsigned char>(b | 0x80));
                ++i;
                continue;
            }
            // A byte outside 0x21-0x7E, or a lone byte at the line's end, falls through as a
            // one-byte code even in kanji mode.
            if (*kanji && in_jis_range(b) && i + 1 < bytes.size() &&
                in_jis_range(static_cast<unsigned char>(bytes[i + 1]))) {
                out += text_of_pair(platform::shift_jis_of_jis(b << 8 | static_cast<unsigned char>(bytes[i + 1])));
                i += 2;
                continue;
            }
        }
        // Everything else, including 8-bit kana in a JIS list, becomes a one-byte code.
        append_list_code(out, b);
        ++i;
    }
    return out;
}

std::vector<TPc98GetaCode> pc98_codes_made_geta(std::string_view text, TPc98Form form)
{
    std::vector<TPc98GetaCode> made;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length;
        const uint32_t code = code_of_character(text, i, length);
        const std::string_view character = text.substr(i, length);
        i += length;
        // 〓 itself maps to the geta code by right, so it is not reported.
        if (code == GETA_SHIFT_JIS && character != "\u3013")
            made.push_back({0, std::string(character)});
        else if (form == TPc98Form::DiskJis && code >= 0x100 && platform::jis_of_shift_jis(code) == 0)
            made.push_back({code, std::string(character)});
    }
    return made;
}

// before holds the previous code only when it is a one-byte code of a multi-byte character and a
// Shift-JIS lead; anything else resets it to 0x100, which means none. A pair is found when such a
// lead is followed by an ASCII byte or another multi-byte character with a one-byte code that is a
// valid trail. For example, the graphic 0x88 followed by '@' (0x40) gives true.
bool pc98_one_byte_codes_pair_up(std::string_view text)
{
    uint32_t before = 0x100;  // the one-byte code before, none
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length;
        const uint32_t code = code_of_character(text, i, length);
        // A byte of ASCII after a graphic pairs up too; ASCII never leads.
        const bool fromGraphic = length > 1 && code < 0x100;
        if ((fromGraphic || code < 0x80) && before < 0x100 && is_trail(static_cast<unsigned char>(code))) return true;
        before = fromGraphic && is_lead(static_cast<unsigned char>(code)) ? code : 0x100;
        i += length;
    }
    return false;
}
