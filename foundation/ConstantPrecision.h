#pragma once
// How the Microsoft family types a decimal constant: more than seven digits make it
// double precision. Leading zeros do not count, nor zeros that end a fraction, so
// 01000000 and 1.1000000 are single, 10000000 and 1.0000001 double. The old-listings
// setting reads constants so in the program and in the items that READ and INPUT
// put into doubles.

#include <string_view>

// `number`: digits with at most one point, without sign, exponent or suffix.
bool has_double_digits(std::string_view number);

// An item of DATA or of INPUT (blanks and a sign before it allowed) holds a double
// constant: more than seven digits, or a D exponent or a "#" after them. Any other
// number is a single constant.
bool item_is_double_constant(std::string_view item);
