// The error-number table and the trap's state: the numbers every Microsoft BASIC
// shares, ERROR n of a number without an error, and one catch per handler.

#include <gtest/gtest.h>

#include <set>

#include "machine/errortrap/ErrorNumbers.h"
#include "machine/errortrap/ErrorTrap.h"

namespace {

// Each key must map to its number through RowOfKey and back to the same key through KeyOfNumber.
TEST(ErrorNumbers, TheCommonErrorsHaveTheirMicrosoftNumbers)
{
    struct TCase {
        const char* key;
        int32_t number;
    };
    const TCase cases[] = {
        {"@Runtime_Err_Syntax_Error@", 2},
        {"@Runtime_Err_Return_Without_Gosub@", 3},
        {"@Runtime_Err_Out_Of_Data@", 4},
        {"@Runtime_Err_Ill_Func_Call@", 5},
        {"@Runtime_Err_Overflow@", 6},
        {"@Runtime_Err_Out_Of_Memory@", 7},
        {"@Runtime_Err_Undefined_Line_Number@", 8},
        {"@Runtime_Err_Subscript_Out_Of_Range@", 9},
        {"@Runtime_Err_Div_By_Zero@", 11},
        {"@Runtime_Err_Type_Mismatch@", 13},
        {"@Runtime_Err_Resume_Without_Error@", 20},
        {"@Runtime_Err_File_Not_Found@", 53},
        {"@Runtime_Err_File_Already_Open@", 54},
        {"@Runtime_Err_Input_Past_End@", 55},
        {"@Runtime_Err_Bad_Record_Number@", 63},
    };
    for (const TCase& c : cases) {
        const TErrorNumberRow* row = error_numbers::RowOfKey(c.key);
        ASSERT_NE(row, nullptr) << c.key;
        EXPECT_EQ(row->Number, c.number) << c.key;
        EXPECT_STREQ(error_numbers::KeyOfNumber(c.number), c.key);
    }
    // An unknown key gives a null row, while a number with no row gives UNPRINTABLE_ERROR_KEY, not
    // null.
    EXPECT_EQ(error_numbers::RowOfKey("@Runtime_Err_Not_An_Error@"), nullptr);
    EXPECT_STREQ(error_numbers::KeyOfNumber(200), error_numbers::UNPRINTABLE_ERROR_KEY);
}

// Walking Rows in order checks that keys are unique and numbers strictly rising, so no two rows
// share a number. The internal-error row must be the only one marked not trappable.
TEST(ErrorNumbers, OnlyFaultsAreNeverTrappedAndEachNumberIsOneError)
{
    std::set<std::string> never;
    std::set<std::string> keys;
    // Starting at 0 requires every number to be at least 1.
    int32_t previous = 0;
    for (const TErrorNumberRow& row : error_numbers::Rows()) {
        if (!row.Trappable) never.insert(row.Key);
        EXPECT_TRUE(keys.insert(row.Key).second) << "twice: " << row.Key;
        EXPECT_GT(row.Number, previous) << "a handler could not tell " << row.Key << " from the error before it";
        previous = row.Number;
    }
    EXPECT_EQ(never, (std::set<std::string>{"@Runtime_Err_Internal_Error@"}));
}

constexpr const char DIV[] = "@Runtime_Err_Div_By_Zero@";
constexpr const char INTERNAL[] = "@Runtime_Err_Internal_Error@";
constexpr const char NOT_FOUND[] = "@Runtime_Err_File_Not_Found@";

// Catch takes the error number, its key, whether it is trappable, the line, and the failed and
// next statements. It returns the handler line to jump to, or 0 when the error ends the run. After
// one catch, further errors return 0 until Resume clears it, and Resume returns false when nothing
// is caught. SetHandler(0) still lets a pending catch resume, but the next error is no longer
// trapped.
TEST(ErrorTrap, CatchesOncePerHandlerUntilResume)
{
    TErrorTrap trap;
    EXPECT_EQ(trap.Catch(11, DIV, true, 40, 5, 9), 0) << "no handler yet";
    trap.SetHandler(70);
    EXPECT_EQ(trap.Catch(51, INTERNAL, false, 40, 5, 9), 0) << "a fault is never trapped";
    EXPECT_EQ(trap.Catch(11, DIV, true, 40, 5, 9), 70);
    EXPECT_EQ(trap.Number(), 11);
    EXPECT_EQ(trap.Line(), 40);
    EXPECT_STREQ(trap.Key(), DIV) << "ON ERROR GOTO 0 in the handler ends the run with it";
    EXPECT_EQ(trap.FailedStatement(), 5);
    EXPECT_EQ(trap.NextStatement(), 9);
    EXPECT_EQ(trap.Catch(53, NOT_FOUND, true, 80, 12, 14), 0) << "an error inside the handler ends the run";
    EXPECT_TRUE(trap.Resume());
    EXPECT_FALSE(trap.Resume()) << "RESUME without error";
    EXPECT_EQ(trap.Catch(53, NOT_FOUND, true, 80, 12, 14), 70);
    EXPECT_EQ(trap.Number(), 53);
    trap.SetHandler(0);
    EXPECT_TRUE(trap.Resume());
    EXPECT_EQ(trap.Catch(11, DIV, true, 40, 5, 9), 0) << "GOTO 0 ends trapping";
}

}  // namespace
