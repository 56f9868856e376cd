#pragma once
// PRINT USING's format language as the Microsoft BASICs of the PC-98 have it, for the
// old-listings setting (PRINT USING and LPRINT USING).
//
// Number fields: "#" a digit, "." the point, "," before the point groups the digits
// by three, "+" before or after the field prints the sign, "-" after it prints the
// minus of a negative value, "**" fills the field's left with asterisks, "\\" (the
// yen sign, byte 0x5C, twice) puts the yen sign before the digits, "**\" both, and
// "^^^^" after the digits writes an exponent. Text fields: "!" the first character,
// "&", blanks and "&" as many characters as the field is wide, "@" (and an "&" that no
// second one closes) the whole text. "_" prints the next character as it stands;
// anything else is printed as it stands. The format starts again from its beginning
// while values remain, and a value too wide for its field is printed whole after a
// "%". Numbers are rounded half away from zero, once: from the digits their precision
// keeps, or, where the field keeps fewer, a single scaled to the field's digits as a
// float (as the family's machines round it) and a double whose 16 digits are rounded
// already from its value; but a value whose first digit falls just past the field's
// last place is cut to zero, as the family's machines cut it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/text/OldNumberText.h"

struct TUsingValue {
    enum class TKind : uint8_t { Number, Text, Omitted };
    TKind Kind = TKind::Omitted;
    TNumberKind NumberKind = TNumberKind::Integer;
    double Number = 0;
    std::string_view Text;

    static TUsingValue Of(double number, TNumberKind kind) { return {TKind::Number, kind, number, {}}; }
    static TUsingValue Of(std::string_view text) { return {TKind::Text, TNumberKind::Integer, 0, text}; }
};

enum class TUsingError : uint8_t {
    None,
    TypeMismatch,     // a text for a number field, or a number for a text field
    IllegalFunction,  // a format without fields, a field of more than 24 digits, a value left out
};

// The line, and the error that stopped it; the line then holds what came before the
// failing field.
struct TUsingLine {
    std::string Text;
    TUsingError Error = TUsingError::None;
};

// One value of a line printed field by field, as each value is reckoned: appends to
// `text` the format's text from `position` up to the next field (from the format's
// beginning again when it is used up), the value as that field gives it, and the text
// after the field up to the next one or the end, where `position` (0 before the first
// value) is left. On an error `text` holds what came before the failing field.
TUsingError format_using_value(std::string_view format, std::size_t* position, const TUsingValue& value,
                               std::string* text);

// The whole line of the values, given one after another to format_using_value.
TUsingLine format_using(std::string_view format, const std::vector<TUsingValue>& values);

// Whether the format holds anything besides runs of "#" and text printed as it
// stands, read as the old-listings setting reads it.
bool has_fields_beyond_hashes(std::string_view format);
