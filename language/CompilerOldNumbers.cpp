// Numbers as old listings write them (the old-listings setting): an exponent, 1E5 and
// 8.84361E-04 single precision, 1D-3 double, a point at the end, 100000., and more
// than seven digits, 3.14159265358979 and 1.23456789E-5, double precision. A number
// with an exponent becomes a token of its digits without one, so that the expression
// reads it as any other.

#include "language/CompileErrorKeys.h"
#include "language/Compiler.h"
#include "language/MidCode.h"

#include "foundation/ConstantPrecision.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace {

bool is_digit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool is_number_char(unsigned char c)
{
    return is_digit(c) || c == '.' || c == '%' || c == '!' || c == '#';
}

char upper(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
}

// The text of `mantissa` E `exponent` as plain digits with a point: the shortest that
// reads back as the same double. Too large is infinity's digits' worth: "1" and 400
// zeros, which the expression reads as infinity; too small is 0.
std::string without_exponent(const std::string& mantissa, const std::string& exponent)
{
    const std::string text = mantissa + 'e' + exponent;
    double value = 0.0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (read.ec == std::errc::result_out_of_range)
        return exponent[0] == '-' ? std::string("0") : "1" + std::string(400, '0');
    char digits[400];
    const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    if (written.ec != std::errc()) return "1" + std::string(400, '0');
    return std::string(digits, written.ptr);
}

}  // namespace

int64_t TCompiler::ExponentLength() const
{
    const char letter = upper(SrcByte(0));
    if (letter != 'E' && letter != 'D') return 0;
    int64_t n = 1;
    if (SrcByte(n) == '+' || SrcByte(n) == '-') ++n;
    if (!is_digit(SrcByte(n))) return 0;
    while (is_digit(SrcByte(n))) ++n;
    return n;
}

TToken TCompiler::TokenNumOldListings()
{
    // A line's number ends at its first non-digit: 30PRINT "B", 20'REMARK.
    if (!DataMode && AtLineStart(SrcPos)) {
        int64_t digits = 0;
        while (is_digit(SrcByte(digits))) ++digits;
        std::string number(SrcText + SrcPos, static_cast<std::size_t>(digits));
        SrcPos += digits;
        return TToken(tkInt, std::move(number));
    }
    int64_t len = 0;
    while (is_number_char(SrcByte(len))) ++len;
    std::string run(SrcText + SrcPos, static_cast<std::size_t>(len));

    TTokenKind kind;
    if (DataMode) {
        kind = tkInt;
    } else {
        const char last = run.back();
        if (last == '%' || last == '!' || last == '#')
            kind = SufVarTypeTable[static_cast<unsigned char>(last)];
        else if (has_double_digits(run))
            kind = tkDouble;
        else
            kind = run.find('.') != std::string::npos ? tkSingle : tkInt;
    }
    SrcPos += len;
    // A long mantissa is double already; 1.5#E3 takes no exponent.
    const bool longMantissa = kind == tkDouble && run.back() != '#';
    if (!DataMode && (kind == tkInt || kind == tkSingle || longMantissa)) {
        const int64_t exponent = ExponentLength();
        if (exponent > 0) {
            const char letter = upper(SrcByte(0));
            const std::string digits(SrcText + SrcPos + 1, static_cast<std::size_t>(exponent - 1));
            run = without_exponent(run, digits);
            SrcPos += exponent;
            kind = letter == 'D' || kind == tkDouble ? tkDouble : tkSingle;
            // A type suffix after the exponent: 3E-2# is double precision.
            if (SrcByte(0) == '#' || SrcByte(0) == '!') {
                kind = SrcByte(0) == '#' ? tkDouble : tkSingle;
                ++SrcPos;
            }
        }
    }
    // A name may still not touch a number (1EX is no exponent), but a keyword may, as
    // the PC-98's reader took it: FORI=1TO3, IFA=1THEN40, 1ELSE.
    const unsigned char next = SrcByte(0);
    if (!DataMode && ((next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z')) && !KeywordAtReadPosition()) {
        std::string name;
        mTokenStart = SrcPos;
        TokenIdentKernel(name, 0);
        RaiseCompileErrorAt(CE_SYNTAX_ERR, name);
    }
    return TToken(kind, std::move(run));
}

// A constant past its type's range (1E+39, 1D+400) stops with Overflow, error 6, where
// it stands when the statement runs, as a result past the range does; a line that is
// never run holds it harmlessly, and RESUME NEXT goes on after the statement. The
// constant's own push follows, never reached, so that the expression keeps its shape.
void TCompiler::GenOverflowWhenRun()
{
    constexpr int32_t OVERFLOW_ERROR = 6;
    AddCode(vcBPushInt, OVERFLOW_ERROR);
    AddCode(vcError);
}

bool TCompiler::AtLineStart(int64_t position) const
{
    while (position > 0 && (SrcText[position - 1] == ' ' || SrcText[position - 1] == '\t')) --position;
    // A byte-order mark before the first line's number.
    if (position >= 3 && std::string_view(SrcText + position - 3, 3) == "\xEF\xBB\xBF") position -= 3;
    return position == 0 || SrcText[position - 1] == '\n';
}
