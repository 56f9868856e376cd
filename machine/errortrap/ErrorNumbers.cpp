#include "machine/errortrap/ErrorNumbers.h"

#include <cstring>
#include <iterator>

namespace {

// 1 to 20 are the numbers every Microsoft BASIC shares; 50 to 56 are the N88 manual's
// file errors. Where the PC-98's number is not known for certain the row takes
// GW-BASIC's (54 Bad file mode, 57, 58, 61, 63, 74, 75), as the user guide says.
// clang-format off
constexpr TErrorNumberRow ROWS[] = {
    //  number  key                                          trappable
    {1,  "@Runtime_Err_Next_Without_For@",         true},
    {2,  "@Runtime_Err_Syntax_Error@",             true},
    {3,  "@Runtime_Err_Return_Without_Gosub@",     true},
    {4,  "@Runtime_Err_Out_Of_Data@",              true},
    {5,  "@Runtime_Err_Ill_Func_Call@",            true},
    {5,  "@Runtime_Err_Bad_MML@",                  true},
    {5,  "@Runtime_Err_PutAt_Before_GetAt@",       true},
    {6,  "@Runtime_Err_Overflow@",                 true},
    {7,  "@Runtime_Err_Out_Of_Memory@",            false},
    {8,  "@Runtime_Err_Undefined_Line_Number@",    true},
    {8,  "@Runtime_Err_Undefined_Label@",          true},
    {9,  "@Runtime_Err_Subscript_Out_Of_Range@",   true},
    {9,  "@Runtime_Err_Bad_Dimension@",            true},
    {10, "@Runtime_Err_Duplicate_Definition@",     true},
    {11, "@Runtime_Err_Div_By_Zero@",              true},
    {13, "@Runtime_Err_Type_Mismatch@",            true},
    {18, "@Runtime_Err_Undefined_User_Func@",      true},
    {19, "@Runtime_Err_No_Resume@",                true},
    {20, "@Runtime_Err_Resume_Without_Error@",     true},
    {50, "@Runtime_Err_Field_Overflow@",           true},
    {51, "@Runtime_Err_Internal_Error@",           false},
    {52, "@Runtime_Err_Bad_File_Number@",          true},
    {53, "@Runtime_Err_File_Not_Found@",           true},
    {54, "@Runtime_Err_File_Already_Open@",        true},
    {54, "@Runtime_Err_Bad_File_Mode@",            true},
    {55, "@Runtime_Err_Input_Past_End@",           true},
    {56, "@Runtime_Err_Bad_File_Name@",            true},
    {57, "@Runtime_Err_Disk_IO_Error@",            true},
    {57, "@Runtime_Err_Device_IO_Error@",          true},
    {58, "@Runtime_Err_File_Already_Exists@",      true},
    {61, "@Runtime_Err_Disk_Full@",                true},
    {62, "@Runtime_Err_File_Not_Open@",            true},
    {63, "@Runtime_Err_Bad_Record_Number@",        true},
    {64, "@Runtime_Err_Bad_Drive_Number@",         true},
    {70, "@Runtime_Err_Disk_Offline@",             true},
    {74, "@Runtime_Err_Rename_Across_Disks@",      true},
    {75, "@Runtime_Err_Cannot_Open_File@",         true},
};
// clang-format on

}  // namespace

namespace error_numbers {

std::span<const TErrorNumberRow> Rows()
{
    return ROWS;
}

const TErrorNumberRow* RowOfKey(const char* key)
{
    if (key == nullptr) return nullptr;
    for (const TErrorNumberRow& row : ROWS) {
        if (std::strcmp(row.Key, key) == 0) return &row;
    }
    return nullptr;
}

const char* KeyOfNumber(int32_t number)
{
    for (const TErrorNumberRow& row : ROWS) {
        if (row.Number == number) return row.Key;
    }
    return UNPRINTABLE_ERROR_KEY;
}

}  // namespace error_numbers
