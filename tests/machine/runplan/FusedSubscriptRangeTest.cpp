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
        for (const bool oldListings : {false, true}) {
            SCOPED_TRACE(program + (oldListings ? "(old listings)" : "(setting off)"));
            rooms_asked::clear();
            const TFusedAndPlain runs = run_fused_and_plain_here(program, oldListings);
            ASSERT_TRUE(runs.fused.compiled);
            ASSERT_TRUE(runs.Comparable()) << runs.Errors();
            if (oldListings) {
                EXPECT_EQ(runs.plain.error, "@Runtime_Err_Overflow@ in 20");
            } else if (*row.screen == '\0') {
                EXPECT_EQ(runs.plain.error, offArray);
            } else {
                EXPECT_EQ(runs.plain.screen, row.screen);
                EXPECT_EQ(runs.plain.error, "");
            }
            // The block ran (it asked its room before it found the element), so that its
            // sum, not the codes', is what is compared.
            if (rooms_asked::NOTED && row.block != rkGeneric) {
                EXPECT_TRUE(rooms_asked::asked(row.block, row.block))
                    << RUN_KIND_ROWS[row.block].name << "'s block never ran";
            }
            EXPECT_EQ(runs.fused.screen, runs.plain.screen);
            EXPECT_EQ(runs.fused.error, runs.plain.error);
            EXPECT_EQ(runs.fused.status, runs.plain.status);
            EXPECT_EQ(runs.fused.variables, runs.plain.variables);
        }
    }
}

}  // namespace
