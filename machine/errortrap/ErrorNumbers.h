#pragma once
// The numbers of the run-time errors as the N88-BASIC manual lists them: what ERR gives
// for an error that the ON ERROR GOTO handler catches, and the error that ERROR n raises.
// The table itself is in ErrorNumbers.cpp, one row an error. An error without a row
// (Break) is never caught.

#include <cstdint>
#include <span>

// Where an error's number comes from: the PC-98's for certain, the PC-98's as the
// N88 manuals are read but not confirmed, GW-BASIC's where the PC-98's is not known,
// or this system's choice for an error without a known number (its own among them).
enum class TErrorNumberOrigin { PC98, PC98Unconfirmed, GwBasic, Own };

struct TErrorNumberRow {
    int32_t Number;
    const char* Key;  // the error's key in the text catalogue
    bool Trappable;   // false: the run always ends (an internal fault)
    TErrorNumberOrigin Origin;
};

namespace error_numbers {

// Every row, in the order of their numbers; a number has one row, so that a handler
// tells every error apart by ERR.
std::span<const TErrorNumberRow> Rows();
// The row of the error `key`; null when the table has none.
const TErrorNumberRow* RowOfKey(const char* key);
// How the user guide names an origin.
const char* OriginText(TErrorNumberOrigin origin);
// The key ERROR n raises; "Unprintable error" for a number without a row.
const char* KeyOfNumber(int32_t number);

// The key of ERROR n with a number that no error has.
inline constexpr const char UNPRINTABLE_ERROR_KEY[] = "@Runtime_Err_Unprintable@";

}  // namespace error_numbers
