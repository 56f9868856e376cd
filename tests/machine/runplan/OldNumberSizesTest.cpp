// Under the old-listings setting numbers keep their size as the PC-98 keeps it: INT and
// FIX give their argument's type, and \, MOD, READ and every store into a whole number
// round as a store rounds, then stop with Overflow past the 32-bit range (the family's
// 16-bit range, scaled). Each program runs with the fast paths and without.

#include <gtest/gtest.h>

#include <string>

#include "machine/runplan/RunKinds.h"
#include "platform/Locale.h"
#include "tests/machine/runplan/BothRunsExpect.h"
#include "tests/machine/runplan/PlannedKinds.h"

namespace {

class OldNumberSizes : public ::testing::Test {
protected:
    void SetUp() override { platform::use_key_identity_catalogue(true); }
    void TearDown() override { platform::use_key_identity_catalogue(false); }
};

const std::string OVERFLOW_KEY = "@Runtime_Err_Overflow@";

TEST_F(OldNumberSizes, EachRowRunsAsTheFamilyRunsIt)
{
    struct TRow {
        const char* program;
        const char* screen;  // nullptr: the run stops with Overflow in line 10
    };
    const TRow rows[] = {
        // INT and FIX keep their argument's type.
        {"10 X#=3000000000#:PRINT INT(X#);FIX(-X#)\n", " 3000000000 -3000000000\nOk\n"},
        {"10 X!=-2.5:Y#=2.5#:PRINT INT(X!);FIX(X!);INT(-7);INT(Y#)/3\n", "-3 -2 -7  .6666666666666666\nOk\n"},
        {"10 X!=1E+20:PRINT INT(X!);FIX(-1D+300)\n", " 1E+20 -1D+300\nOk\n"},
        // ... so that a whole part past the range stops where it is stored.
        {"10 A%=FIX(1E+20)\n", nullptr},
        {"10 DIM A%(2):A%(1)=INT(-3000000000#)\n", nullptr},
        // \ and MOD round their operands as a store rounds them.
        {"10 PRINT 1E+10\\3\n", nullptr},
        {"10 PRINT 1E+10 MOD 3\n", nullptr},
        {"10 PRINT 7\\-3000000000#\n", nullptr},
        {"10 PRINT 2147483647.5#\\1\n", nullptr},
        {"10 PRINT 2147483647.4#\\1;-2147483648.4# MOD 7;7.5\\2;-7.4 MOD 4\n", " 2147483647 -2  4 -3\nOk\n"},
        // READ rounds the item as a store rounds it.
        {"10 READ A%\n20 DATA 3000000000\n", nullptr},
        {"10 READ A%,B%,C%:PRINT A%;B%;C%\n20 DATA 2.5,-2147483648.4,&HFFFF\n", " 3 -2147483648  65535\nOk\n"},
        // A store rounds, then checks: the single that 2147483647 rounds to is its end.
        {"10 A%=2147483647:A%=A%+0.4:PRINT A%\n", " 2147483647\nOk\n"},
        {"10 A%=2147483647.4#:B%=-2147483648!:PRINT A%;B%\n", " 2147483647 -2147483648\nOk\n"},
        {"10 A%=2147483647.5#\n", nullptr},
        {"10 A%=2.1475E+09\n", nullptr},
    };
    for (const TRow& row : rows) {
        if (row.screen != nullptr)
            expect_both_runs(row.program, true, row.screen, "");
        else
            expect_both_runs(row.program, true, OVERFLOW_KEY + " in 10\nOk\n", OVERFLOW_KEY + " in 10");
    }
    // The fast paths have a block of their own for \ and MOD.
    EXPECT_TRUE(plan_holds("10 X=7.5:PRINT X\\3\n", rkIdivInt));
    EXPECT_TRUE(plan_holds("10 X=7.5:PRINT X MOD 3\n", rkModInt));
}

// A divisor of -1 is where \ and MOD leave the hardware's division: MOD gives 0 for
// every dividend, the range's low end included, and \ negates, which that end cannot,
// so under the setting it stops with Overflow. Without the setting and with it, fast and plain.
TEST_F(OldNumberSizes, ADivisorOfMinusOneGivesWhatDivisionGives)
{
    const std::string program = "10 A%=-7:B%=-1:N%=A% MOD B%:M%=A%\\B%:PRINT N%;M%\n"
                                "20 A%=-2147483647-1:N%=A% MOD B%:PRINT N%\n";
    for (const bool oldListings : {false, true}) expect_both_runs(program, oldListings, " 0  7\n 0\nOk\n", "");
    EXPECT_TRUE(plan_holds(program, rkModInt));
    EXPECT_TRUE(plan_holds(program, rkIdivInt));
    expect_both_runs("10 A%=-2147483647-1:B%=-1:M%=A%\\B%\n", true, OVERFLOW_KEY + " in 10\nOk\n",
                     OVERFLOW_KEY + " in 10");
}

}  // namespace
