/*
 * Turns values into the texts PRINT, WRITE, PRINT # and WRITE # give them, plain and under the
 * old-listings setting. Plain numbers go through NumberChars: an integer conversion for small
 * whole values, else the six-digit general form. The file forms keep that text only where it reads
 * back as the value, and otherwise write the shortest text that does. The old forms pass each
 * number type to old_number_chars. Texts and markers go through GetPrintStr and GetWriteStr in
 * every form.
 */
#include "machine/vm/PrintText.h"

#include <charconv>
#include <cstdint>
#include <system_error>

std::size_t NumberChars(char (&out)[64], double value)
{
    // Negative zero prints as 0: a sign on a zero would only confuse.
    if (value == 0) value = 0;
    // A whole number of up to six digits is its digits in the general form too; the
    // integer conversion is many times faster than the floating-point one.
    if (value > -1e6 && value < 1e6) {
        // The range check keeps this cast inside int32_t. For 12.5 the cast gives 12, which
        // differs from the value, so it falls through; a NaN fails both comparisons and falls
        // through too.
        const auto whole = static_cast<int32_t>(value);
        if (whole == value) return static_cast<std::size_t>(std::to_chars(out, out + sizeof out, whole).ptr - out);
    }
    // For example, 1234567 gives "1.23457e+06"; 64 bytes holds any such text.
    const auto result = std::to_chars(out, out + sizeof out, value, std::chars_format::general, 6);
    return static_cast<std::size_t>(result.ptr - out);
}

std::string GetNumberText(double value)
{
    char buf[64];
    return std::string(buf, NumberChars(buf, value));
}

namespace {

// PRINT's blanks around a number's text: the sign's place, unless a minus holds it, and
// the blank after.
std::string WithPrintBlanks(std::string text)
{
    // The empty check guards text[0]: "5" becomes " 5 " and "-5" becomes "-5 ".
    if (text.empty() || text[0] != '-') text.insert(text.begin(), ' ');
    text += ' ';
    return text;
}

}  // namespace

std::string GetPrintStrFromNum(double value)
{
    return WithPrintBlanks(GetNumberText(value));
}

std::string GetPrintStr(const TStackData& value, int spaces)
{
    switch (value.type) {
    case sdLong: return GetPrintStrFromNum(value.value.l);
    case sdSingle: return GetPrintStrFromNum(value.value.f);
    case sdDouble: return GetPrintStrFromNum(value.value.d);
    case sdString: return std::string(value.View());
    // A negative count gives no blanks instead of a huge string size.
    case sdMarker: return std::string(static_cast<size_t>(spaces > 0 ? spaces : 0), ' ');
    default: return std::string();
    }
}

std::string GetWriteStr(const TStackData& value)
{
    switch (value.type) {
    // Integers are written with all their digits; the general form would turn 1234567 into
    // "1.23457e+06".
    case sdLong: return std::to_string(value.value.l);
    case sdSingle: return GetNumberText(value.value.f);
    case sdDouble: return GetNumberText(value.value.d);
    case sdString: return "\"" + std::string(value.View()) + "\"";
    case sdMarker: return ",";
    default: return std::string();
    }
}

namespace {

// The six-digit form where it reads back as the value, else the shortest text that does.
template <typename Number>
std::string FileNumberText(Number value)
{
    std::string text = GetNumberText(value);
    Number back{};
    const auto read = std::from_chars(text.data(), text.data() + text.size(), back);
    // For example, float 0.1f prints as "0.1" and reads back as itself, so it is kept; double
    // 1234567 prints as "1.23457e+06", reads back as 1234570, and falls through to "1234567".
    if (read.ec == std::errc() && back == value) return text;
    char out[64];
    return std::string(out, std::to_chars(out, out + sizeof out, value).ptr);
}

std::string FileNumberText(const TStackData& value)
{
    switch (value.type) {
    case sdLong: return std::to_string(value.value.l);
    case sdSingle: return FileNumberText(value.value.f);
    // Any type other than long or single is read as a double; callers pass only values that
    // IsNumber accepts.
    default: return FileNumberText(value.value.d);
    }
}

bool IsNumber(const TStackData& value)
{
    return value.type == sdLong || value.type == sdSingle || value.type == sdDouble;
}

}  // namespace

std::string GetFilePrintStr(const TStackData& value, int spaces)
{
    return IsNumber(value) ? WithPrintBlanks(FileNumberText(value)) : GetPrintStr(value, spaces);
}

std::string GetFileWriteStr(const TStackData& value)
{
    return IsNumber(value) ? FileNumberText(value) : GetWriteStr(value);
}

std::size_t OldNumberChars(char (&out)[64], const TStackData& value)
{
    switch (value.type) {
    case sdLong: return old_number_chars(out, value.value.l, TNumberKind::Integer);
    case sdSingle: return old_number_chars(out, value.value.f, TNumberKind::Single);
    case sdDouble: return old_number_chars(out, value.value.d, TNumberKind::Double);
    default: return 0;
    }
}

std::string GetOldPrintStr(const TStackData& value, int spaces)
{
    if (value.type != sdLong && value.type != sdSingle && value.type != sdDouble) return GetPrintStr(value, spaces);
    char digits[64];
    const std::size_t length = OldNumberChars(digits, value);
    std::string text;
    // The same blanks as WithPrintBlanks, written straight from the buffer.
    if (length == 0 || digits[0] != '-') text += ' ';
    text.append(digits, length);
    text += ' ';
    return text;
}

std::string GetOldWriteStr(const TStackData& value)
{
    if (value.type != sdLong && value.type != sdSingle && value.type != sdDouble) return GetWriteStr(value);
    char digits[64];
    return std::string(digits, OldNumberChars(digits, value));
}
