// Element subscripts J + n and J - n whose sum passes an end of the whole numbers' range:
// the plain codes wrap (or, under the old-listings setting, stop with Overflow), and the
// blocks that find elements on their own must do the same, never take an element for
// the wrapped sum. With the offsets the planner gives blocks (TSubscriptStep::LARGEST)
// the wrapped sum lies off every array, where a block must leave it to the codes; with
// larger ones the sum lands on an element, and the codes alone take it.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "machine/runplan/RunKinds.h"
#include "machine/vm/runloop/RoomAsked.h"
#include "platform/Locale.h"
#include "tests/machine/runplan/FusedPlainRun.h"

namespace {

class FusedSubscriptRange : public ::testing::Test {
protected:
    void SetUp() override { platform::use_key_identity_catalogue(true); }
    void TearDown() override { platform::use_key_identity_catalogue(false); }
};

// What the plain run of a program shows: its error, and its screen where one is given.
struct TPlainShows {
    std::string error;
    std::string screen;
};

// Runs `program` fused and plain, with the setting off and under it, and expects the plain
// run to show `settingOff` or `oldListings`, the fused run the same, and, unless `block`
// is rkGeneric, that kind's block to have run (it asks its room before it finds the
// element), so that its sum and its bounds, not the codes', are what is compared.
void expect_block_as_codes(const std::string& program, TRunKind block, const TPlainShows& settingOff,
                           const TPlainShows& underOldListings)
{
    for (const bool oldListings : {false, true}) {
        SCOPED_TRACE(program + (oldListings ? "(old listings)" : "(setting off)"));
        const TPlainShows& expected = oldListings ? underOldListings : settingOff;
        rooms_asked::clear();
        const TFusedAndPlain runs = run_fused_and_plain_here(program, oldListings);
        ASSERT_TRUE(runs.fused.compiled);
        ASSERT_TRUE(runs.Comparable()) << runs.Errors();
        EXPECT_EQ(runs.plain.error, expected.error);
        if (!expected.screen.empty()) {
            EXPECT_EQ(runs.plain.screen, expected.screen);
        }
        if (rooms_asked::NOTED && block != rkGeneric) {
            EXPECT_TRUE(rooms_asked::asked(block, block)) << RUN_KIND_ROWS[block].name << "'s block never ran";
        }
        EXPECT_EQ(runs.fused.screen, runs.plain.screen);
        EXPECT_EQ(runs.fused.error, runs.plain.error);
        EXPECT_EQ(runs.fused.status, runs.plain.status);
        EXPECT_EQ(runs.fused.variables, runs.plain.variables);
    }
}

TEST_F(FusedSubscriptRange, ASubscriptThatWrapsOntoAnElementIsTheCodes)
{
    const std::string offArray = "@Runtime_Err_Subscript_Out_Of_Range@ in 20";
    struct TRow {
        const char* j;          // J's value; A(0), A(1), A%(0) and A%(1) hold 7 and 8
        const char* statement;  // line 20
        const char* screen;     // with the setting off, or empty where it stops there
        TRunKind block;         // the block that runs and finds the sum off the array;
                                // rkGeneric for a sum left to the codes when planned
    };
    const TRow rows[] = {
        // From the largest whole number up: the sum wraps to the smallest and below, off
        // the array; taken modulo 2^31 it would be A(1).
        {"&H7FFFFFFF", "A(J+2)=V", "", rkStoreVarElement},
        {"&H7FFFFFFF", "A(J+2)=V+1", "", rkStoreElementRef},
        {"&H7FFFFFFF", "W=A(J+2):A(0)=W", "", rkCopyElement},
        {"&H7FFFFFFF", "PRINT A(J+2)*2", "", rkLoadElement},
        {"&H7FFFFFFF", "A(J+2)=A(J+&HFFFF)", "", rkMoveElement},
        {"&H7FFFFFFF", "IF A(J+2)>A(J+1) THEN 30", "", rkElementsCompareFJmp},
        {"&H7FFFFFFF", "IF A%(J+2)<=0 THEN 30", "", rkElementConstCompareFJmp},
        {"&H7FFFFFFF", "A%(J+2)=5", "", rkStoreConstIntoElement},
        // From the smallest down: the sum wraps to the largest and below, off the array.
        {"&H80000000", "A(J-1)=V", "", rkStoreVarElement},
        {"&H80000000", "W=A(J-&HFFFF):A(0)=W", "", rkCopyElement},
        {"&H80000000", "IF A(J-1)>A(J-2) THEN 30", "", rkElementsCompareFJmp},
        {"&H80000000", "A%(J-1)=5", "", rkStoreConstIntoElement},
        // Offsets past the planner's: an element store of a variable, of a value, and an
        // element copied, J - n wrapping onto A(1).
        {"&H80000000", "A(J-&H7FFFFFFF)=V", " 5  7\nOk\n", rkGeneric},
        {"&H80000000", "A(J-&H7FFFFFFF)=V+1", " 6  7\nOk\n", rkGeneric},
        {"&H80000000", "W=A(J-&H7FFFFFFF):A(0)=W", " 8  8\nOk\n", rkGeneric},
        {"&H80000000", "PRINT A(J-&H7FFFFFFF);", " 8  8  7\nOk\n", rkGeneric},
        // J + n with n the smallest whole number: the sum wraps to 0.
        {"&H80000000", "A(J+&H80000000)=V", " 8  5\nOk\n", rkGeneric},
        {"&H80000000", "W=A(J+&H80000000):A(1)=W", " 7  7\nOk\n", rkGeneric},
    };
    for (const TRow& row : rows) {
        const std::string program = std::string("10 DEFINT J:DIM A(9),A%(9):J=") + row.j +
                                    ":V=5:A(0)=7:A(1)=8:A%(0)=7:A%(1)=8\n20 " + row.statement +
                                    "\n30 PRINT A(1);A(0)\n";
        const TPlainShows settingOff = *row.screen == '\0' ? TPlainShows{offArray, ""} : TPlainShows{"", row.screen};
        expect_block_as_codes(program, row.block, settingOff, {"@Runtime_Err_Overflow@ in 20", ""});
    }
}

// Each block that finds its element, run on the element one past an array's last and
// on the one below its first: it must leave both to the codes, which stop with the
// subscript's error. A block that skips its upper bound reads or writes past the array's
// storage, which the sanitizers' build reports as it happens, or fails otherwise than the
// codes; one that skips the lower bound under OPTION BASE 1 takes A(0), which the
// storage holds, and the variables compared show it.
TEST_F(FusedSubscriptRange, AnElementJustOffAnArrayIsTheCodes)
{
    const std::string offArray = "@Runtime_Err_Subscript_Out_Of_Range@ in 20";
    struct TRow {
        const char* j;          // J%'s value: 10 is one past A(9)'s last element
        const char* statement;  // "{t}": the arrays' type mark
        TRunKind block;
    };
    // clang-format off
    const TRow rows[] = {
        {"10", "A{t}(J%)=V{t}", rkStoreVarElement},
        {"10", "A{t}(J%)=V{t}+1", rkStoreElementRef},
        {"10", "A{t}(J%)=5", rkStoreConstIntoElement},
        {"10", "A{t}(J%)=A{t}(J%-1)", rkMoveElement},
        {"10", "A{t}(J%-1)=A{t}(J%)", rkMoveElement},
        {"10", "W{t}=A{t}(J%)", rkCopyElement},
        {"10", "PRINT A{t}(J%)*2", rkLoadElement},
        {"10", "IF A{t}(J%-1)>A{t}(J%) THEN 30", rkElementsCompareFJmp},
        {"9", "A{t}(J%+1)=V{t}", rkStoreVarElement},
        {"9", "W{t}=A{t}(J%+1)", rkCopyElement},
        {"0", "A{t}(J%-1)=V{t}", rkStoreVarElement},
        {"0", "A{t}(J%-1)=V{t}+1", rkStoreElementRef},
        {"0", "A{t}(J%-1)=5", rkStoreConstIntoElement},
        {"0", "A{t}(J%-1)=A{t}(J%)", rkMoveElement},
        {"0", "W{t}=A{t}(J%-1)", rkCopyElement},
        {"0", "IF A{t}(J%)>A{t}(J%-1) THEN 30", rkElementsCompareFJmp},
    };
    // clang-format on
    for (const TRow& row : rows)
        for (const char* type : {"%", "!", "#"}) {
            std::string statement = row.statement;
            for (size_t at = statement.find("{t}"); at != std::string::npos; at = statement.find("{t}"))
                statement.replace(at, 3, type);
            const std::string mark = type;
            const std::string program = "10 DIM A" + mark + "(9):A" + mark + "=3:A" + mark + "(9)=4:V" + mark +
                                        "=5:J%=" + row.j + "\n20 " + statement + "\n30 PRINT A" + mark + "\n";
            expect_block_as_codes(program, row.block, {offArray, ""}, {offArray, ""});
            // Below the first element under OPTION BASE 1: A(0), which the array's
            // storage holds.
            if (row.j[0] == '0') {
                std::string fromOne = "5 OPTION BASE 1\n" + program;
                expect_block_as_codes(fromOne.replace(fromOne.find("J%=0"), 4, "J%=1"), row.block, {offArray, ""},
                                      {offArray, ""});
            }
            // The whole-number arrays' compare with a constant.
            if (row.block == rkElementsCompareFJmp && mark == "%") {
                const std::string withConstant = "10 DIM A%(9):J%=" + std::string(row.j) + "\n20 IF A%(J%" +
                                                 (row.j[0] == '0' ? "-1" : "") + ")<=0 THEN 30\n30 PRINT A%\n";
                expect_block_as_codes(withConstant, rkElementConstCompareFJmp, {offArray, ""}, {offArray, ""});
            }
        }
}

}  // namespace
