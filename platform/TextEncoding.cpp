#include "platform/TextEncoding.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <unordered_map>

namespace platform {
namespace {

constexpr unsigned char kEsc = 0x1B;

// Half-width katakana: 8-bit bytes 0xA1 to 0xDF, 7-bit bytes 0x21 to 0x5F after
// ESC ( I, and U+FF61 to U+FF9F in Unicode, all in the same order.
constexpr unsigned char kKanaByteFirst = 0xA1;
constexpr unsigned char kKanaByteLast = 0xDF;
constexpr char32_t kKanaCodeFirst = 0xFF61;
constexpr char32_t kKanaCodeLast = 0xFF9F;

bool is_kana_byte(unsigned char byte)
{
    return byte >= kKanaByteFirst && byte <= kKanaByteLast;
}

void append_kana(std::string& out, unsigned char kanaByte)
{
    append_utf8(out, kKanaCodeFirst + (kanaByte - kKanaByteFirst));
}

// One character of a UTF-8 text: its code point and length, or, for bytes that are
// not well-formed UTF-8 (overlong forms, surrogates and codes above U+10FFFF
// included), valid false and the number of bytes that make up the broken sequence.
struct Utf8Char {
    bool valid;
    char32_t code;
    std::size_t length;
};

Utf8Char next_utf8_char(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {true, lead, 1};

    std::size_t length;
    char32_t code;
    char32_t smallest;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
        return {false, 0, 1};  // a stray continuation byte or a lead byte never used
    }

    std::size_t taken = 1;
    for (; taken < length && at + taken < text.size(); ++taken) {
        const unsigned char next = byte(at + taken);
        if ((next & 0xC0) != 0x80) return {false, 0, taken};
        code = (code << 6) | (next & 0x3F);
    }
    if (taken < length) return {false, 0, taken};
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {false, 0, length};
    return {true, code, length};
}

// An iconv descriptor for one direction, opened on first use and kept per thread
// (a descriptor holds shift state and must not be shared between threads).
class Converter {
public:
    Converter(const char* to, const char* from) : mHandle(iconv_open(to, from)) {}
    ~Converter()
    {
        if (usable()) iconv_close(mHandle);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts one whole character; appends its output and returns true only when
    // every input byte was taken and the converter reported no error.
    bool ConvertCharacter(const char* bytes, std::size_t length, std::string& out)
    {
        if (!usable()) return false;
        iconv(mHandle, nullptr, nullptr, nullptr, nullptr);  // back to the initial state

        char buffer[16];
        char* in = const_cast<char*>(bytes);
        std::size_t inLeft = length;
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        if (iconv(mHandle, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return false;
        if (inLeft != 0) return false;
        // Flush any shift sequence that closes the character.
        if (iconv(mHandle, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return false;
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        return true;
    }

private:
    bool usable() const { return mHandle != reinterpret_cast<iconv_t>(-1); }

    iconv_t mHandle;
};

// Code page 932 keeps 0x5C a backslash and 0x7E a tilde, unlike glibc's SHIFT_JIS, and
// holds NEC's row 13 and Microsoft's forms (the full-width tilde), which ISO-2022-JP
// lacks: JIS is read and written through it too.
Converter& cp932_to_utf8()
{
    thread_local Converter converter("UTF-8", "CP932");
    return converter;
}

Converter& utf8_to_cp932()
{
    thread_local Converter converter("CP932", "UTF-8");
    return converter;
}

// The NEC-selected code (0xED40 to 0xEEFC) of each character code page 932 writes as
// one of IBM's extensions: the PC-98's code of the character, which has a JIS code.
const std::unordered_map<std::string, uint16_t>& nec_selected_codes()
{
    static const std::unordered_map<std::string, uint16_t> codes = [] {
        std::unordered_map<std::string, uint16_t> made;
        Converter toUtf8("UTF-8", "CP932");
        for (unsigned lead = 0xED; lead <= 0xEE; ++lead) {
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                if (!is_sjis_trail(static_cast<unsigned char>(trail))) continue;
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                std::string character;
                if (toUtf8.ConvertCharacter(pair, 2, character)) made.emplace(character, lead << 8 | trail);
            }
        }
        return made;
    }();
    return codes;
}

// The Shift-JIS bytes of one character, as the PC-98 codes it; false where it has none.
bool shift_jis_of_character(std::string_view character, std::string& bytes)
{
    if (!utf8_to_cp932().ConvertCharacter(character.data(), character.size(), bytes)) return false;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 2 && lead >= 0xFA && lead <= 0xFC) {
        const auto& nec = nec_selected_codes();
        const auto found = nec.find(std::string(character));
        if (found != nec.end())
            bytes = {static_cast<char>(found->second >> 8), static_cast<char>(found->second & 0xFF)};
    }
    return true;
}

// Collects the output and counts the substitutes.
class Output {
public:
    explicit Output(char substitute) : mSubstitute(substitute) {}

    std::string text;

    void Substitute()
    {
        text.push_back(mSubstitute);
        ++mSubstitutions;
    }
    std::size_t Substitutions() const { return mSubstitutions; }

private:
    char mSubstitute;
    std::size_t mSubstitutions = 0;
};

// ---- Shift-JIS ----

void shift_jis_to_utf8(std::string_view source, Output& out)
{
    std::size_t i = 0;
    while (i < source.size()) {
        const auto byte = static_cast<unsigned char>(source[i]);
        if (byte < 0x80) {
            out.text.push_back(static_cast<char>(byte));
            ++i;
        } else if (is_kana_byte(byte)) {
            append_kana(out.text, byte);
            ++i;
        } else if (is_sjis_lead(byte) && i + 1 < source.size() &&
                   is_sjis_trail(static_cast<unsigned char>(source[i + 1]))) {
            // A well-formed pair is one character, even when it has no mapping.
            if (!cp932_to_utf8().ConvertCharacter(source.data() + i, 2, out.text)) out.Substitute();
            i += 2;
        } else {
            out.Substitute();
            ++i;
        }
    }
}

void utf8_to_shift_jis(std::string_view source, Output& out)
{
    std::size_t i = 0;
    while (i < source.size()) {
        const Utf8Char c = next_utf8_char(source, i);
        if (!c.valid) {
            out.Substitute();
        } else if (c.code < 0x80) {
            out.text.push_back(static_cast<char>(c.code));
        } else if (c.code >= kKanaCodeFirst && c.code <= kKanaCodeLast) {
            out.text.push_back(static_cast<char>(kKanaByteFirst + (c.code - kKanaCodeFirst)));
        } else {
            std::string bytes;
            const bool converted = shift_jis_of_character(source.substr(i, c.length), bytes);
            // A look-alike fallback to an ASCII byte (the yen sign to a backslash)
            // would change the text's meaning, so it counts as no mapping.
            if (converted && !bytes.empty() && static_cast<unsigned char>(bytes[0]) >= 0x80)
                out.text += bytes;
            else
                out.Substitute();
        }
        i += c.length;
    }
}

// ---- JIS ----

enum class JisMode { Ascii, Kanji, Kana };

// Whether the three bytes at `at` are an escape sequence the reader knows; sets its mode.
bool read_escape(std::string_view source, std::size_t at, JisMode* mode)
{
    if (at + 2 >= source.size()) return false;
    const char first = source[at + 1];
    const char second = source[at + 2];
    if (first == '$' && (second == 'B' || second == '@')) {
        *mode = JisMode::Kanji;
        return true;
    }
    if (first == '(' && (second == 'B' || second == 'J')) {
        *mode = JisMode::Ascii;
        return true;
    }
    if (first == '(' && second == 'I') {
        *mode = JisMode::Kana;
        return true;
    }
    return false;
}

bool is_jis_graphic(unsigned char byte)
{
    return byte >= 0x21 && byte <= 0x7E;
}

void jis_to_utf8(std::string_view source, Output& out)
{
    constexpr std::size_t kEscapeLength = 3;
    JisMode mode = JisMode::Ascii;
    std::size_t i = 0;
    while (i < source.size()) {
        const auto byte = static_cast<unsigned char>(source[i]);
        if (byte == kEsc && read_escape(source, i, &mode)) {
            i += kEscapeLength;
        } else if (!is_jis_graphic(byte) && byte < 0x80) {
            out.text.push_back(static_cast<char>(byte));  // controls, space, DEL, a lone ESC
            ++i;
        } else if (byte >= 0x80) {
            if (is_kana_byte(byte))
                append_kana(out.text, byte);
            else
                out.Substitute();
            ++i;
        } else if (mode == JisMode::Ascii) {
            out.text.push_back(static_cast<char>(byte));
            ++i;
        } else if (mode == JisMode::Kana) {
            if (byte <= 0x5F)
                append_kana(out.text, static_cast<unsigned char>(byte | 0x80));
            else
                out.Substitute();
            ++i;
        } else if (i + 1 < source.size() && is_jis_graphic(static_cast<unsigned char>(source[i + 1]))) {
            // A JIS pair is the character of its Shift-JIS code.
            const uint32_t code = shift_jis_of_jis(byte << 8 | static_cast<unsigned char>(source[i + 1]));
            const char pair[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            if (!cp932_to_utf8().ConvertCharacter(pair, 2, out.text)) out.Substitute();
            i += 2;
        } else {
            out.Substitute();  // half a pair
            ++i;
        }
    }
}

void utf8_to_jis(std::string_view source, Output& out)
{
    static constexpr char kToKanji[] = "\x1B$B";
    static constexpr char kToAscii[] = "\x1B(B";
    bool inKanji = false;
    const auto leaveKanji = [&] {
        if (inKanji) out.text += kToAscii;
        inKanji = false;
    };

    std::size_t i = 0;
    while (i < source.size()) {
        const Utf8Char c = next_utf8_char(source, i);
        if (!c.valid) {
            out.Substitute();  // a control byte, read the same in every mode
        } else if (c.code < 0x80) {
            leaveKanji();
            out.text.push_back(static_cast<char>(c.code));
        } else if (c.code >= kKanaCodeFirst && c.code <= kKanaCodeLast) {
            leaveKanji();
            out.text.push_back(static_cast<char>(kKanaByteFirst + (c.code - kKanaCodeFirst)));
        } else {
            std::string sjis;
            // Only a two-byte code with a row and cell of JIS fits between ESC $ B and
            // ESC ( B; the user-defined codes and look-alike ASCII fallbacks do not.
            const bool converted = shift_jis_of_character(source.substr(i, c.length), sjis) && sjis.size() == 2;
            const uint32_t jis =
                converted
                    ? jis_of_shift_jis(static_cast<unsigned char>(sjis[0]) << 8 | static_cast<unsigned char>(sjis[1]))
                    : 0;
            if (jis != 0) {
                if (!inKanji) out.text += kToKanji;
                inKanji = true;
                out.text.push_back(static_cast<char>(jis >> 8));
                out.text.push_back(static_cast<char>(jis & 0xFF));
            } else {
                out.Substitute();
            }
        }
        i += c.length;
    }
    leaveKanji();
}

}  // namespace

void append_utf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

bool is_sjis_lead(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool is_sjis_trail(unsigned char byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

uint32_t jis_of_shift_jis(uint32_t code)
{
    const auto s1 = static_cast<unsigned char>(code >> 8);
    const auto s2 = static_cast<unsigned char>(code & 0xFF);
    if (code > 0xFFFF || !is_sjis_lead(s1) || !is_sjis_trail(s2)) return 0;
    unsigned row = (s1 <= 0x9F ? s1 - 0x81u : s1 - 0xC1u) * 2;
    unsigned cell;
    if (s2 >= 0x9F) {
        row += 1;
        cell = s2 - 0x9Fu;
    } else {
        cell = s2 - (s2 >= 0x80 ? 0x41u : 0x40u);
    }
    if (row >= 94 || cell >= 94) return 0;
    return (0x21 + row) << 8 | (0x21 + cell);
}

uint32_t shift_jis_of_jis(uint32_t code)
{
    const unsigned row = ((code >> 8) & 0xFF) - 0x21u;
    const unsigned cell = (code & 0xFF) - 0x21u;
    const unsigned s1 = row / 2 + (row < 62 ? 0x81 : 0xC1);
    const unsigned s2 = row % 2 == 1 ? cell + 0x9F : cell + 0x40 + (cell >= 63 ? 1 : 0);
    return s1 << 8 | s2;
}

std::string convert_to_utf8(TextEncoding from, std::string_view source, char substitute, std::size_t* substitutions)
{
    Output out(substitute);
    out.text.reserve(source.size() * 3 / 2);
    if (from == TextEncoding::ShiftJIS)
        shift_jis_to_utf8(source, out);
    else
        jis_to_utf8(source, out);
    if (substitutions != nullptr) *substitutions = out.Substitutions();
    return std::move(out.text);
}

std::string convert_from_utf8(TextEncoding to, std::string_view source, char substitute, std::size_t* substitutions)
{
    Output out(substitute);
    out.text.reserve(source.size());
    if (to == TextEncoding::ShiftJIS)
        utf8_to_shift_jis(source, out);
    else
        utf8_to_jis(source, out);
    if (substitutions != nullptr) *substitutions = out.Substitutions();
    return std::move(out.text);
}

}  // namespace platform
