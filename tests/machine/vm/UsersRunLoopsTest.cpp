// The loops a user's run takes. No debugger watches it, so it runs in the loop that
// notes no assignment, of the old-listings setting's mode or of the other; the table
// tests run the watching loops, whose budget of assignments stops a loop that never
// ends. Here the machine runs as a session runs it: a stop request must end every loop
// that NEXT steps itself, and each setting's run must take its own loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "language/Compiler.h"
#include "language/MidCode.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/devices/ScreenText.h"
#include "machine/runplan/RunKinds.h"
#include "machine/vm/VMachine.h"
#include "tests/machine/runplan/FusedPlainRun.h"
#include "tests/machine/runplan/PlannedKinds.h"

namespace {

// Far beyond what a stop takes on a loaded machine; a loop that misses the request runs
// for ever.
constexpr auto STOP_LIMIT = std::chrono::seconds(20);

// A program and its machine, run on the machine's own thread as a session runs it.
struct TUsersRun {
    TMidCode mid;
    TBasicRsrc rsrc;
    std::unique_ptr<TVMachine> machine;

    bool Start(const std::string& program, bool oldListings)
    {
        int32_t mode = 0;
        TCompiler compiler(&mid, nullptr, 0);
        compiler.SetOldListings(oldListings);
        if (!compiler.Compile(program.c_str(), &mode)) return false;
        machine = std::make_unique<TVMachine>("Virtual Machine", &mid, &rsrc, nullptr, nullptr, nullptr);
        machine->SetRuntimeCompatiMode(mode);
        machine->SetFusion(true);
        machine->SetOldListings(oldListings);
        if (!machine->SetStartPos(TRunRequest{})) return false;
        machine->Resume();
        return true;
    }
    std::string Screen()
    {
        std::lock_guard<std::recursive_mutex> lock(rsrc.ScrLock);
        return shown_screen_text(rsrc);
    }
};

// Waits until `holds`, asking every millisecond; false when STOP_LIMIT passes first.
template <typename TCondition>
bool within_limit(TCondition holds)
{
    const auto until = std::chrono::steady_clock::now() + STOP_LIMIT;
    while (!holds()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

struct TEndlessLoop {
    TRunKind next;        // the NEXT its plan holds
    const char* program;  // prints "go", then loops for ever
};

const TEndlessLoop ENDLESS_LOOPS[] = {
    // Up by a step of 0, with nothing in the loop but a count, whose block never reads
    // the interrupt word, or with nothing but NEXT.
    {rkNextWhole, "10 PRINT \"go\":FOR I%=1 TO 2 STEP 0:C=C+1:NEXT\n"},
    {rkNextSingle, "10 PRINT \"go\":FOR I!=1 TO 2 STEP 0:C=C+1:NEXT\n"},
    {rkNextDouble, "10 PRINT \"go\":FOR I#=1 TO 2 STEP 0:C=C+1:NEXT\n"},
    {rkNextWholeIdle, "10 PRINT \"go\":FOR I%=1 TO 2 STEP 0:NEXT\n"},
    {rkNextSingleIdle, "10 PRINT \"go\":FOR I!=1 TO 2 STEP 0:NEXT\n"},
    {rkNextDoubleIdle, "10 PRINT \"go\":FOR I#=1 TO 2 STEP 0:NEXT\n"},
    {rkNextWholeBy, "10 PRINT \"go\":L=2:FOR I%=1 TO L STEP 0:NEXT\n"},
    {rkNextSingleBy, "10 PRINT \"go\":L=2:FOR I!=1 TO L*L STEP 0:NEXT\n"},
    {rkNextDoubleBy, "10 PRINT \"go\":L=2:FOR I#=1 TO L STEP 0:NEXT\n"},
    {rkNextWholeTo, "10 PRINT \"go\":L%=2:FOR I%=1 TO L% STEP 0:C=C+1:NEXT\n"},
    {rkNextSingleTo, "10 PRINT \"go\":L!=2:FOR I!=1 TO L! STEP 0:C=C+1:NEXT\n"},
    {rkNextDoubleTo, "10 PRINT \"go\":L#=2:FOR I#=1 TO L# STEP 0:C=C+1:NEXT\n"},
    {rkNextWholeToIdle, "10 PRINT \"go\":L%=2:FOR I%=1 TO L% STEP 0:NEXT\n"},
    {rkNextSingleToIdle, "10 PRINT \"go\":L!=2:FOR I!=1 TO L! STEP 0:NEXT\n"},
    {rkNextDoubleToIdle, "10 PRINT \"go\":L#=2:FOR I#=1 TO L# STEP 0:NEXT\n"},
    {rkNextWholeToPair, "10 PRINT \"go\":L%=2:M%=1:FOR I%=1 TO L%+M% STEP 0:NEXT\n"},
    {rkNextSingleToPair, "10 PRINT \"go\":L!=2:M!=1:FOR I!=1 TO L!-M! STEP 0:NEXT\n"},
    {rkNextDoubleToPair, "10 PRINT \"go\":L#=2:M#=1:FOR I#=1 TO L#+M# STEP 0:NEXT\n"},
    {rkNextWholeToOffset, "10 PRINT \"go\":L%=2:FOR I%=1 TO L%+1 STEP 0:NEXT\n"},
    {rkNextSingleToOffset, "10 PRINT \"go\":L!=2:FOR I!=1 TO 3-L! STEP 0:NEXT\n"},
    {rkNextDoubleToOffset, "10 PRINT \"go\":L#=2:FOR I#=1 TO L#-1 STEP 0:NEXT\n"},
    // Down from 2, each pass taking the counter back up before NEXT, with a body whose
    // blocks never read the interrupt word: only NEXT sees the stop.
    {rkNextWholeDown, "10 PRINT \"go\":FOR I%=2 TO 1 STEP -1:I%=I%+1:NEXT\n"},
    {rkNextSingleDown, "10 PRINT \"go\":FOR I!=2 TO 1 STEP -1:I!=I!+1:NEXT\n"},
    {rkNextDoubleDown, "10 PRINT \"go\":FOR I#=2 TO 1 STEP -1:I#=I#+1:NEXT\n"},
    {rkNextWholeByDown, "10 PRINT \"go\":L=1:FOR I%=2 TO L STEP -1:I%=I%+1:NEXT\n"},
    {rkNextSingleByDown, "10 PRINT \"go\":L=1:FOR I!=2 TO L*L STEP -1:I!=I!+1:NEXT\n"},
    {rkNextDoubleByDown, "10 PRINT \"go\":L=1:FOR I#=2 TO L STEP -1:I#=I#+1:NEXT\n"},
    {rkNextWholeToDown, "10 PRINT \"go\":L%=1:FOR I%=2 TO L% STEP -1:I%=I%+1:NEXT\n"},
    {rkNextSingleToDown, "10 PRINT \"go\":L!=1:FOR I!=2 TO L! STEP -1:I!=I!+1:NEXT\n"},
    {rkNextDoubleToDown, "10 PRINT \"go\":L#=1:FOR I#=2 TO L# STEP -1:I#=I#+1:NEXT\n"},
    {rkNextWholeToPairDown, "10 PRINT \"go\":L%=1:M%=0:FOR I%=2 TO L%+M% STEP -1:I%=I%+1:NEXT\n"},
    {rkNextSingleToPairDown, "10 PRINT \"go\":L!=1:M!=0:FOR I!=2 TO L!-M! STEP -1:I!=I!+1:NEXT\n"},
    {rkNextDoubleToPairDown, "10 PRINT \"go\":L#=1:M#=0:FOR I#=2 TO L#+M# STEP -1:I#=I#+1:NEXT\n"},
    {rkNextWholeToOffsetDown, "10 PRINT \"go\":L%=1:FOR I%=2 TO L%+0 STEP -1:I%=I%+1:NEXT\n"},
    {rkNextSingleToOffsetDown, "10 PRINT \"go\":L!=1:FOR I!=2 TO 2-L! STEP -1:I!=I!+1:NEXT\n"},
    {rkNextDoubleToOffsetDown, "10 PRINT \"go\":L#=2:FOR I#=2 TO L#-1 STEP -1:I#=I#+1:NEXT\n"},
    // Down with nothing but NEXT in the loop, to a limit it takes long to reach: a single
    // or a double counter stays where the step of 1 no longer changes it, far above its
    // limit; a whole one takes 2^31 passes.
    {rkNextWholeIdleDown, "10 PRINT \"go\":FOR I%=-2 TO -2147483647 STEP -1:NEXT\n"},
    {rkNextSingleIdleDown, "10 PRINT \"go\":FOR I!=2 TO -100000000000000000000! STEP -1:NEXT\n"},
    {rkNextDoubleIdleDown, "10 PRINT \"go\":FOR I#=2 TO -100000000000000000000# STEP -1:NEXT\n"},
    {rkNextWholeToIdleDown, "10 PRINT \"go\":L%=-2147483647:FOR I%=-2 TO L% STEP -1:NEXT\n"},
    {rkNextSingleToIdleDown, "10 PRINT \"go\":L!=-100000000000000000000!:FOR I!=2 TO L! STEP -1:NEXT\n"},
    {rkNextDoubleToIdleDown, "10 PRINT \"go\":L#=-100000000000000000000#:FOR I#=2 TO L# STEP -1:NEXT\n"},
};

TEST(UsersRunLoops, EveryNextThatStepsItsLoopStopsAtAStopRequest)
{
    for (size_t kind = 0; kind < std::size(NEXT_STEPS_ITS_LOOP); ++kind) {
        if (!NEXT_STEPS_ITS_LOOP[kind]) continue;
        EXPECT_TRUE(std::any_of(std::begin(ENDLESS_LOOPS), std::end(ENDLESS_LOOPS),
                                [kind](const TEndlessLoop& loop) { return loop.next == kind; }))
            << RUN_KIND_ROWS[kind].name << " steps its loop and has no endless loop here";
    }
    for (const TEndlessLoop& loop : ENDLESS_LOOPS) {
        EXPECT_TRUE(plan_holds(loop.program, loop.next)) << loop.program;
        for (const bool oldListings : {false, true}) {
            SCOPED_TRACE(std::string(loop.program) + (oldListings ? "(old listings)" : "(setting off)"));
            // Held until the run has ended: a run that never does keeps them.
            auto run = std::make_unique<TUsersRun>();
            ASSERT_TRUE(run->Start(loop.program, oldListings));
            // The loop has begun once "go" is shown; a stop that comes before would be
            // seen at the line's beginning.
            EXPECT_TRUE(within_limit([&run] { return run->Screen().find("go") != std::string::npos; }));
            run->machine->Terminate();
            if (!within_limit([&run] { return run->machine->IsTerminated(); })) {
                (void)run.release();  // its thread still runs in it
                FAIL() << "the loop did not stop";
            }
            EXPECT_NE(run->machine->ErrorText().find("in 10"), std::string::npos) << run->machine->ErrorText();
        }
    }
}

// A program whose whole-number sums run past the range: under the setting the run ends
// with Overflow, as the PC-98 stops; without it the sums are exact. A user's run of
// either setting takes the loop made for it, and shows what the plain codes show.
TEST(UsersRunLoops, EachSettingsRunTakesItsOwnLoop)
{
    const char* const programs[] = {
        "10 A%=2147483647:B%=1:C%=A%+B%:PRINT C%\n",
        "10 A%=-2147483647:B%=2:C%=A%-B%:PRINT C%\n",
        "10 A%=65536:B%=32768:C%=A%*B%:PRINT C%\n",
        "10 A%=32767:B%=1:C%=A%+B%:PRINT C%\n",
    };
    for (const char* program : programs)
        for (const bool oldListings : {false, true}) {
            SCOPED_TRACE(std::string(program) + (oldListings ? "(old listings)" : "(setting off)"));
            const TRunShown plain = run_fused_and_plain_here(program, oldListings).plain;
            auto run = std::make_unique<TUsersRun>();
            ASSERT_TRUE(run->Start(program, oldListings));
            if (!within_limit([&run] { return run->machine->IsTerminated(); })) {
                ADD_FAILURE() << "the run did not end";
                (void)run.release();
                continue;
            }
            EXPECT_EQ(run->Screen(), plain.screen);
            EXPECT_EQ(run->machine->ErrorText(), plain.error);
        }
}

}  // namespace
