// Under the old-listings setting a NEXT inside an IF's part acts where it stands: the
// debugger's stops follow the loop the run is in.

#include "tests/debugger/DebuggerTestSupport.h"

namespace {

// The search leaves its loop at the match: line 40 runs for I = 1, 2 and 3, then line 50.
TEST_F(DebuggerTest, StopsFollowANextInsideAnIfPart)
{
    oldListings = true;
    Load("10 DIM A(5):DATA 4,7,9,2,5\n"
         "20 FOR I=1 TO 5:READ A(I):NEXT I\n"
         "30 FOR I=1 TO 5\n"
         "40 IF A(I)<>9 THEN NEXT I\n"
         "50 PRINT \"I IS\";I\n");
    machine->AddBreakPoint(40);
    machine->AddBreakPoint(50);
    Start();
    size_t at = 0;
    for (int pass = 0; pass < 3; ++pass) at = BreakThenGo(40, DRM_RUN, at);
    EXPECT_EQ(sink->WaitForPrefix("dbbr", at), "dbbr 50");
    at = BreakThenGo(50, DRM_RUN, at);
    EXPECT_EQ(WaitEnd(), 0) << alerts.Last();
    EXPECT_EQ(Count("dbbr 40"), 3u);
}

}  // namespace
