/*
 * Reads the typed number and finds where its line begins, or names the alert to show instead.
 */
#include "session/GoToLineText.h"

#include "foundation/DecimalText.h"
#include "session/Renumber.h"

TGoToLine find_line_from_text(std::string_view listText, const std::string& typed)
{
    TGoToLine found;
    if (typed.empty()) {
        found.AlertKey = "@Err_Line_Not_Input@";
        return found;
    }
    found.Number = leading_decimal_integer(typed);
    found.Offset = OffsetFromLineNum(listText, found.Number);
    // A negative offset means no line begins with that number.
    if (found.Offset < 0) found.AlertKey = "@Err_Specified_Line_Not_Found@";
    return found;
}
