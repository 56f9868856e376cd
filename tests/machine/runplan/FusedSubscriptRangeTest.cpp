// Element subscripts J + n and J - n whose sum passes an end of the whole numbers' range
// and, wrapped round, lands on an element: the plain codes wrap (or, under the
// old-listings setting, stop with Overflow), and the blocks that find elements on their
// own must do the same, never take the wrapped element silently.

#include <gtest/gtest.h>

#include <string>

#include "platform/Locale.h"
#include "tests/machine/runplan/FusedPlainRun.h"

namespace {

class FusedSubscriptRange : public ::testing::Test {
protected:
    void SetUp() override { platform::use_key_identity_catalogue(true); }
    void TearDown() override { platform::use_key_identity_catalogue(false); }
};

TEST_F(FusedSubscriptRange, ASubscriptThatWrapsOntoAnElementIsTheCodes)
{
    struct TRow {
        const char* statement;  // J is -2147483648; A(0) and A(1) hold 7 and 8
        const char* screen;     // with the setting off
    };
    const TRow rows[] = {
        // An element store of a variable, of a value, and an element copied: J - n.
        {"A(J-&H7FFFFFFF)=V", " 5  7\nOk\n"},
        {"A(J-&H7FFFFFFF)=V+1", " 6  7\nOk\n"},
        {"W=A(J-&H7FFFFFFF):A(0)=W", " 8  8\nOk\n"},
        {"PRINT A(J-&H7FFFFFFF);", " 8  8  7\nOk\n"},
        // J + n with n the smallest whole number: the sum wraps to 0.
        {"A(J+&H80000000)=V", " 8  5\nOk\n"},
        {"W=A(J+&H80000000):A(1)=W", " 7  7\nOk\n"},
    };
    for (const TRow& row : rows) {
        const std::string program = std::string("10 DEFINT J:DIM A(9):J=&H80000000:V=5:A(0)=7:A(1)=8\n20 ") +
                                    row.statement + "\n30 PRINT A(1);A(0)\n";
        for (const bool oldListings : {false, true}) {
            SCOPED_TRACE(program + (oldListings ? "(old listings)" : "(setting off)"));
            const TFusedAndPlain runs = run_fused_and_plain_here(program, oldListings);
            ASSERT_TRUE(runs.fused.compiled);
            ASSERT_TRUE(runs.Comparable()) << runs.Errors();
            if (oldListings) {
                EXPECT_EQ(runs.plain.error, "@Runtime_Err_Overflow@ in 20");
            } else {
                EXPECT_EQ(runs.plain.screen, row.screen);
                EXPECT_EQ(runs.plain.error, "");
            }
            EXPECT_EQ(runs.fused.screen, runs.plain.screen);
            EXPECT_EQ(runs.fused.error, runs.plain.error);
            EXPECT_EQ(runs.fused.status, runs.plain.status);
            EXPECT_EQ(runs.fused.variables, runs.plain.variables);
        }
    }
}

}  // namespace
