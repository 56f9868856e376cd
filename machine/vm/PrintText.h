#pragma once
// The text forms of values that PRINT and WRITE give them (also used by PRINT # and
// WRITE #).

#include <cstddef>
#include <string>

#include "machine/text/OldNumberText.h"
#include "machine/vm/StackData.h"

// The width of the print zones a comma in PRINT and PRINT # moves to the next of.
constexpr int PRINT_ZONE = 14;

// A number as PRINT shows it: a blank (or the minus sign), the value with 6
// significant digits in the general form of C's %g, and a blank.
std::string GetPrintStrFromNum(double value);
// A number without the blanks: the general form with 6 significant digits.
std::string GetNumberText(double value);
// The same written into `out`, room enough for any number; gives its length.
std::size_t NumberChars(char (&out)[64], double value);
// The PRINT text of a value; a comma marker gives `spaces` blanks.
std::string GetPrintStr(const TStackData& value, int spaces);
// The WRITE text of a value: integers as digits, numbers in the general form, texts
// in double quotes, a separator marker as a comma.
std::string GetWriteStr(const TStackData& value);
// The same two for a file (PRINT #, WRITE #): a number the six digits would change is
// written with the digits it takes to read back as itself, so a file keeps its values.
std::string GetFilePrintStr(const TStackData& value, int spaces);
std::string GetFileWriteStr(const TStackData& value);

// The same under the old-listings setting: numbers as the Microsoft BASICs of the PC-98
// write them (".5", "-.25", "1.677722E+07"), each in the precision of its type.
std::string GetOldPrintStr(const TStackData& value, int spaces);
std::string GetOldWriteStr(const TStackData& value);
// The old form of a number value without the blanks, written into `out`; gives its
// length (0 for a value that is no number).
std::size_t OldNumberChars(char (&out)[64], const TStackData& value);
