/*
 * Holds the table of run-time error numbers, one row per error, and looks it up in three ways: the
 * whole span, the row of a catalogue key, and the key of a number. Rows must stay ascending by
 * number with no number used twice, as the header promises to callers of Rows. Both lookups scan
 * the rows in order and return the first match, which is the only one while numbers and keys stay
 * unique. A number without a row gives the unprintable-error key rather than null.
 */
#include "machine/errortrap/ErrorNumbers.h"

#include <cstring>
#include <iterator>

namespace {

// 1 to 20 are the numbers every Microsoft BASIC shares; 50 to 56 are the N88 manual's
// file errors. Where the PC-98's number is not known for certain the row takes
// GW-BASIC's; an error with neither takes a number of its own from 90 up, where no
// Microsoft BASIC has one, so that no number stands for two errors.
// clang-format off
constexpr TErrorNumberOrigin PC98 = TErrorNumberOrigin::PC98;
// N88 marks the rows whose number is read from the N88 manuals but not confirmed.
constexpr TErrorNumberOrigin N88 = TErrorNumberOrigin::PC98Unconfirmed;
constexpr TErrorNumberOrigin GW = TErrorNumberOrigin::GwBasic;
constexpr TErrorNumberOrigin OWN = TErrorNumberOrigin::Own;
// A new error takes a number that no row has, placed in order among the others. A gap such as 12
// reaches KeyOfNumber as unprintable, and the Trappable flag decides whether Catch can ever hand
// the error to a handler.
constexpr TErrorNumberRow ROWS[] = {
    //  number  key                                          trappable  origin
    {1,  "@Runtime_Err_Next_Without_For@",         true,      PC98},
    {2,  "@Runtime_Err_Syntax_Error@",             true,      PC98},
    {3,  "@Runtime_Err_Return_Without_Gosub@",     true,      PC98},
    {4,  "@Runtime_Err_Out_Of_Data@",              true,      PC98},
    {5,  "@Runtime_Err_Ill_Func_Call@",            true,      PC98},
    {6,  "@Runtime_Err_Overflow@",                 true,      PC98},
    {7,  "@Runtime_Err_Out_Of_Memory@",            true,      PC98},
    {8,  "@Runtime_Err_Undefined_Line_Number@",    true,      PC98},
    {9,  "@Runtime_Err_Subscript_Out_Of_Range@",   true,      PC98},
    {10, "@Runtime_Err_Duplicate_Definition@",     true,      PC98},
    {11, "@Runtime_Err_Div_By_Zero@",              true,      PC98},
    {13, "@Runtime_Err_Type_Mismatch@",            true,      PC98},
    {18, "@Runtime_Err_Undefined_User_Func@",      true,      PC98},
    {19, "@Runtime_Err_No_Resume@",                true,      PC98},
    {20, "@Runtime_Err_Resume_Without_Error@",     true,      PC98},
    {22, "@Runtime_Err_Missing_Operand@",          true,      GW},
    {26, "@Runtime_Err_For_Without_Next@",         true,      GW},
    {29, "@Runtime_Err_While_Without_Wend@",       true,      GW},
    {30, "@Runtime_Err_Wend_Without_While@",       true,      GW},
    {50, "@Runtime_Err_Field_Overflow@",           true,      PC98},
    {51, "@Runtime_Err_Internal_Error@",           false,     PC98},
    {52, "@Runtime_Err_Bad_File_Number@",          true,      PC98},
    {53, "@Runtime_Err_File_Not_Found@",           true,      PC98},
    {54, "@Runtime_Err_File_Already_Open@",        true,      PC98},
    {55, "@Runtime_Err_Input_Past_End@",           true,      PC98},
    {56, "@Runtime_Err_Bad_File_Name@",            true,      PC98},
    {57, "@Runtime_Err_Device_IO_Error@",          true,      GW},
    {58, "@Runtime_Err_File_Already_Exists@",      true,      GW},
    {61, "@Runtime_Err_Disk_Full@",                true,      GW},
    {62, "@Runtime_Err_File_Not_Open@",            true,      N88},
    {63, "@Runtime_Err_Bad_Record_Number@",        true,      GW},
    {64, "@Runtime_Err_Bad_Drive_Number@",         true,      N88},
    {70, "@Runtime_Err_Disk_Offline@",             true,      N88},
    {74, "@Runtime_Err_Rename_Across_Disks@",      true,      GW},
    {75, "@Runtime_Err_Cannot_Open_File@",         true,      GW},
    {90, "@Runtime_Err_Bad_File_Mode@",            true,      OWN},
    {91, "@Runtime_Err_Disk_IO_Error@",            true,      OWN},
    {92, "@Runtime_Err_Bad_MML@",                  true,      OWN},
    {93, "@Runtime_Err_PutAt_Before_GetAt@",       true,      OWN},
    {94, "@Runtime_Err_Undefined_Label@",          true,      OWN},
    {95, "@Runtime_Err_Bad_Dimension@",            true,      OWN},
};
// clang-format on

}  // namespace

namespace error_numbers {

std::span<const TErrorNumberRow> Rows()
{
    // The span covers the static array, so it stays valid for the whole run.
    return ROWS;
}

const char* OriginText(TErrorNumberOrigin origin)
{
    switch (origin) {
    case TErrorNumberOrigin::PC98: return "the PC-98's";
    case TErrorNumberOrigin::PC98Unconfirmed: return "the PC-98's, not confirmed";
    case TErrorNumberOrigin::GwBasic: return "GW-BASIC's";
    case TErrorNumberOrigin::Own: return "this system's choice";
    }
    // Reached only for a value outside the four enumerators; it gives an empty string rather than
    // null.
    return "";
}

const TErrorNumberRow* RowOfKey(const char* key)
{
    // A null key matches no row instead of being passed to strcmp.
    if (key == nullptr) return nullptr;
    for (const TErrorNumberRow& row : ROWS) {
        // Keys are compared by content, not by pointer, so a key held in any copy of the text
        // finds its row.
        if (std::strcmp(row.Key, key) == 0) return &row;
    }
    return nullptr;
}

const char* KeyOfNumber(int32_t number)
{
    for (const TErrorNumberRow& row : ROWS) {
        if (row.Number == number) return row.Key;
    }
    // Zero, negative numbers and gaps such as 12 or 14 to 17 all give this key.
    return UNPRINTABLE_ERROR_KEY;
}

}  // namespace error_numbers
