// The kanji, JIS and kana functions: AKCNV$, KACNV$, JIS$, KNJ$, KEXT$, KLEN, KMID$
// and KINSTR. JIS codes go to and from UTF-8 through the platform's JIS converter.

#include <cstring>
#include <string>
#include <string_view>

#include "language/MidCode.h"
#include "machine/text/TextMeasure.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "machine/vm/VMachine.h"
#include "platform/TextEncoding.h"

using namespace text_measure;

namespace {

// Switches a JIS byte stream into two-byte JIS X 0208 mode.
constexpr char ZARO_KI_CODE[] = "\x1B$B";
// The escape's byte count, used both to build JisCodeCharacter's input and to check and skip the
// same prefix in the bytes that JIS$ gets back.
constexpr std::size_t ZARO_KI_LENGTH = 3;
// The byte the converter writes for a character it cannot map; callers never search for it and
// judge failure by the substitution count instead.
constexpr char JIS_SUBSTITUTE = 0x1A;
// What KNJ$ gives for a cell that holds nothing: a blank two columns wide.
constexpr char kFullWidthBlank[] = "\u3000";

// ASCII characters whose full-width partner lies outside the U+FF01.. rule.
struct TFullWidthPair {
    // ascii is the one-byte character and full its partner's UTF-8 bytes; AkcnvDl maps from ascii
    // to full, ExeBasicKacnvDl from full back to ascii.
    char ascii;
    const char* full;
};
// Both functions search this table before the range rules, because these four characters lie
// inside those ranges but their partners do not follow the arithmetic.
constexpr TFullWidthPair SPECIAL_PAIRS[] = {
    {' ', "\xE3\x80\x80"},   // 　 U+3000
    {'"', "\xE2\x80\x9D"},   // ” U+201D
    {'\'', "\xE2\x80\x99"},  // ’ U+2019
    {'\\', "\xEF\xBF\xA5"},  // ￥ U+FFE5
};

// Both bytes of a JIS X 0208 code lie in 0x21..0x7E; KNJ$ shows a blank when a code falls outside
// this range, and JIS$ stops with an error.
bool in_jis_byte_range(int b)
{
    return b >= 0x21 && b <= 0x7E;
}

// Gives -1 for a character that is not a hex digit, so that KNJ$ can reject it.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Writes uppercase hex with no leading zeros: 0x3021 gives "3021" and 0x0A gives "A". Zero is
// handled apart because the loop would not run for it and would leave the string empty.
std::string upper_hex(uint32_t value)
{
    static const char DIGITS[] = "0123456789ABCDEF";
    if (value == 0) return "0";
    std::string text;
    for (; value != 0; value /= 16) text.insert(text.begin(), DIGITS[value % 16]);
    return text;
}

}  // namespace

void TVMachine::InitFuncTableKanji(TFuncTable& t)
{
    using M = TVMachine;
    t.Set({
        {vcJisDl, &M::ExeBasicJisDl},
        {vcKnjDl, &M::ExeBasicKnjDl},
        {vcKlen, &M::ExeBasicKlen},
        {vcKmidDl, &M::ExeBasicKmidDl},
        {vcKextDl, &M::ExeBasicKextDl},
        {vcKinstr, &M::ExeBasicKinstr},
        {vcAkcnvDl, &M::ExeBasicAkcnvDl},
        {vcKacnvDl, &M::ExeBasicKacnvDl},
    });
}

// --- shared operations ---

std::string TVMachine::AkcnvDl(const std::string& s) const
{
    std::string result;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // A byte of 0x80 or more begins a multibyte character; the whole character is looked up in
        // the program's AkcnvMap and copied unchanged when it is not found.
        if (c >= 0x80) {
            const std::size_t n = char_step(s, i).bytes;
            const std::string ch = s.substr(i, n);
            const auto found = MidCode->AkcnvMap.find(ch);
            result += found != MidCode->AkcnvMap.end() ? found->second : ch;
            i += n;
            continue;
        }
        const TFullWidthPair* special = nullptr;
        for (const TFullWidthPair& pair : SPECIAL_PAIRS) {
            if (pair.ascii == static_cast<char>(c)) special = &pair;
        }
        if (special != nullptr) {
            result += special->full;
        } else if (c >= 0x21 && c <= 0x5F) {
            result += "\xEF\xBC";
            result += static_cast<char>(c + 0x60);
        } else if (c >= 0x60 && c <= 0x7E) {
            result += "\xEF\xBD";
            result += static_cast<char>(c + 0x20);
        } else {
            // Control bytes and DEL pass through unchanged.
            result += static_cast<char>(c);
        }
        ++i;
    }
    return result;
}

long TVMachine::Klen(std::string_view s, long f) const
{
    // With f = 0 the length is the JIS byte position of the string's end. Any f outside 0..3 gives
    // 0.
    if (f == 0) return static_cast<long>(Utf8PosToJisPosK(s, s.size()));
    if (f < 1 || f > 3) return 0;
    long count = 0;
    for (std::size_t i = 0; i < s.size();) {
        const TCharStep step = char_step(s, i);
        const bool twoColumns = step.cls == TCharClass::FullWidth;
        // With f = 1 the loop counts characters that are not full-width; with f = 2 or 3 it counts
        // full-width ones. A string of one full-width and two other characters gives 2 with f = 1
        // and 1 with f = 2.
        if (twoColumns == (f != 1)) ++count;
        i += step.bytes;
    }
    return count;
}

std::string TVMachine::JisCodeCharacter(long code)
{
    // A code is a 16-bit word: KANJI's integer may be the same word written negative.
    if (code < -0x8000 || code > 0xFFFF) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    // For example, 0x3021 splits into 0x30 as the high byte and 0x21 as the low byte.
    const int high = static_cast<int>((code >> 8) & 0xFF);
    const int low = static_cast<int>(code & 0xFF);
    // A code outside the character generator's rows and cells, at either end of a row,
    // or in a cell JIS left empty, shows nothing, as on the PC-98: a name entry walks
    // its rows past their last cell.
    if (!in_jis_byte_range(high) || !in_jis_byte_range(low)) return std::string();
    // The escape comes before the pair so that the converter reads the two bytes as one two-byte
    // JIS character.
    std::string source(ZARO_KI_CODE, ZARO_KI_LENGTH);
    source += static_cast<char>(high);
    source += static_cast<char>(low);
    std::size_t substitutions = 0;
    std::string converted =
        platform::convert_to_utf8(platform::TextEncoding::JIS, source, JIS_SUBSTITUTE, &substitutions);
    // A substitution, or output longer than one UTF-8 character, gives an empty string, which KNJ$
    // shows as a blank.
    if (substitutions != 0 || converted.size() > 4) return std::string();
    return converted;
}

// --- handlers ---

void TVMachine::ExeBasicAkcnvDl(const TVMCode*)
{
    PushOwnedString(AkcnvDl(PopStringArg()));
}

void TVMachine::ExeBasicKacnvDl(const TVMCode*)
{
    const std::string x = PopStringArg();
    std::string result;
    for (std::size_t i = 0; i < x.size();) {
        // Every character must be multibyte; a single ASCII byte is an illegal function call.
        if (static_cast<unsigned char>(x[i]) < 0x80) throw RuntimeException2(RTE_ILL_FUNC_CALL);
        const std::size_t n = char_step(x, i).bytes;
        const std::string ch = x.substr(i, n);
        i += n;
        const TFullWidthPair* special = nullptr;
        for (const TFullWidthPair& pair : SPECIAL_PAIRS) {
            if (ch == pair.full) special = &pair;
        }
        if (special != nullptr) {
            result += special->ascii;
            continue;
        }
        // This reverses AkcnvDl's range rule: EF BC 81 goes back to 0x21 and EF BD 81 goes back to
        // 0x61.
        if (n == 3 && ch[0] == '\xEF') {
            const unsigned char b1 = static_cast<unsigned char>(ch[1]);
            const unsigned char b2 = static_cast<unsigned char>(ch[2]);
            if (b1 == 0xBC && b2 >= 0x81 && b2 <= 0xBF) {  // ！ to ＿
                result += static_cast<char>(b2 - 0x60);
                continue;
            }
            if (b1 == 0xBD && b2 >= 0x80 && b2 <= 0x9E) {  // ｀ to ～
                result += static_cast<char>(b2 - 0x20);
                continue;
            }
        }
        // The kana is found by a linear search of FullKanaTable and replaced by the entry at the
        // same index in HalfKanaTable. A character in neither table, or an index past the
        // half-width table, stops with an error.
        const std::vector<std::string>& full = MidCode->FullKanaTable;
        std::size_t k = 0;
        while (k < full.size() && full[k] != ch) ++k;
        if (k == full.size() || k >= MidCode->HalfKanaTable.size()) throw RuntimeException2(RTE_ILL_FUNC_CALL);
        result += MidCode->HalfKanaTable[k];
    }
    PushOwnedString(std::move(result));
}

void TVMachine::ExeBasicJisDl(const TVMCode*)
{
    const std::string x = PopStringArg();
    // At least two bytes are needed because a first character that is not full-width gives its
    // code from the string's first two raw bytes: "AB" gives "4142".
    if (x.size() < 2) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    uint32_t code;
    const TCharStep first = char_step(x, 0);
    if (first.cls == TCharClass::FullWidth) {
        std::size_t substitutions = 0;
        // Only the first character is converted. The result must begin with the escape and hold
        // two code bytes after it.
        const std::string jis = platform::convert_from_utf8(
            platform::TextEncoding::JIS, std::string_view(x).substr(0, first.bytes), JIS_SUBSTITUTE, &substitutions);
        // A character outside JIS X 0208 has no code.
        if (substitutions != 0 || jis.size() < ZARO_KI_LENGTH + 2 || jis.compare(0, ZARO_KI_LENGTH, ZARO_KI_CODE) != 0)
            throw RuntimeException2(RTE_ILL_FUNC_CALL);
        const int high = static_cast<unsigned char>(jis[ZARO_KI_LENGTH]);
        const int low = static_cast<unsigned char>(jis[ZARO_KI_LENGTH + 1]);
        if (!in_jis_byte_range(high) || !in_jis_byte_range(low)) throw RuntimeException2(RTE_ILL_FUNC_CALL);
        code = static_cast<uint32_t>(high * 256 + low);
    } else {
        code = static_cast<uint32_t>(static_cast<unsigned char>(x[0]) * 256 + static_cast<unsigned char>(x[1]));
    }
    PushOwnedString(upper_hex(code));
}

void TVMachine::ExeBasicKnjDl(const TVMCode*)
{
    const std::string x = PopStringArg();
    // Only the first four characters are read as hex, so "3021xyz" uses 0x3021.
    if (x.size() < 4) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    long code = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hex_digit(x[static_cast<std::size_t>(i)]);
        if (digit < 0) throw RuntimeException2(RTE_ILL_FUNC_CALL);
        code = code * 16 + digit;
    }
    // The kanji-in and kanji-out codes of DISK-BASIC texts.
    if (code == 0x1B4B || code == 0x1B48) {
        // These two codes give an empty string rather than a blank.
        PushOwnedString(std::string());
        return;
    }
    const std::string character = JisCodeCharacter(code);
    // A code with no character shows the full-width blank, so the output always keeps its width.
    PushOwnedString(character.empty() ? std::string(kFullWidthBlank) : character);
}

void TVMachine::ExeBasicKextDl(const TVMCode*)
{
    // The flag is popped before the string because it was pushed last. f = 1 keeps the full-width
    // characters, f = 0 keeps the rest, and the order is kept.
    const int32_t f = PopInt();
    const std::string x = PopStringArg();
    if (f != 0 && f != 1) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    std::string result;
    for (std::size_t i = 0; i < x.size();) {
        const TCharStep step = char_step(x, i);
        if ((step.cls == TCharClass::FullWidth) == (f == 1)) result.append(x, i, step.bytes);
        i += step.bytes;
    }
    PushOwnedString(std::move(result));
}

void TVMachine::ExeBasicKlen(const TVMCode* code)
{
    // The flag is optional and defaults to 0. Values 4 and 5 pass the check below, and Klen gives
    // 0 for them.
    const int32_t f = OperandFlag(code) ? PopInt() : 0;
    const std::string x = PopStringArg();
    if (f < 0 || f > 5) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    PushInt(static_cast<int32_t>(Klen(x, f)));
}

void TVMachine::ExeBasicKmidDl(const TVMCode* code)
{
    PushMid(code, true);
}

void TVMachine::ExeBasicKinstr(const TVMCode* code)
{
    PushInstr(code, true);
}
