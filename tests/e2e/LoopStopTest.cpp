// A loop that never ends on its own stops at Break, at the time-out and at a trapped
// STOP key, whichever of the dispatch loop's loop blocks runs it: a FOR/NEXT on one line
// (NEXT's block and the loop's step, which meet no line beginning), with constant or
// variable limits and steps and each type of counter, with blocks in its body, and the
// loops of IF and GOTO. Each program prints "go" and then loops; the run is given a
// generous while to stop, and one that does not stop within it fails. No wall-clock
// margin decides a pass: a time-out that comes before the run reached its loop is
// tried again, longer.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "language/Compiler.h"
#include "language/MidCode.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/devices/ScreenText.h"
#include "machine/vm/VMachine.h"
#include "platform/Locale.h"
#include "tests/Sanitizers.h"
#include "tests/TempFolder.h"
#include "tests/e2e/HeadlessProcess.h"

namespace {

namespace fs = std::filesystem;

// Far beyond what a stop takes on a loaded machine; a loop that misses the stop request
// runs for ever.
constexpr double STOP_LIMIT_SECONDS = 30;

struct TEndlessLoop {
    const char* name;
    const char* list;  // line 10 prints "go" and loops
};

// Every loop below runs for ever: a step of 0, a single-precision counter stuck at
// 16777216, or a condition that always holds.
const TEndlessLoop LOOPS[] = {
    {"SingleCounterOnOneLine", "10 PRINT \"go\":FOR I=1 TO 100000000#:NEXT\n"},
    {"StepZero", "10 PRINT \"go\":FOR I=1 TO 2 STEP 0:NEXT\n"},
    {"WholeCounter", "10 PRINT \"go\":FOR I%=1 TO 2 STEP 0:NEXT I%\n"},
    {"DoubleCounter", "10 PRINT \"go\":FOR I#=1 TO 2 STEP 0:NEXT\n"},
    {"VariableLimitAndStep", "10 PRINT \"go\":L=2:S=0:FOR I=1 TO L STEP S:NEXT\n"},
    {"ComputedLimitAndStep", "10 PRINT \"go\":L=2:S=1:FOR I=1 TO L+1 STEP S*0:NEXT\n"},
    {"BlocksInTheBody", "10 PRINT \"go\":DIM A(9):FOR I%=1 TO 2 STEP 0:X=X+1:A(J+1)=X:Y=A(J+1):S$=S$+\"\":NEXT\n"},
    {"NestedLoops", "10 PRINT \"go\":FOR J=1 TO 2 STEP 0:FOR I%=1 TO 3:NEXT:NEXT\n"},
    {"CompareWithAConstant", "10 PRINT \"go\":X%=0\n20 IF X%<5 THEN 20\n"},
    {"CompareTwoVariables", "10 PRINT \"go\":X%=0:Y%=5\n20 IF X%<Y% THEN 20\n"},
    {"GotoItsOwnLine", "10 PRINT \"go\"\n20 GOTO 20\n"},
};

// Where each loop stops: its last line.
std::string loop_line(const TEndlessLoop& loop)
{
    const std::string list(loop.list);
    const size_t last = list.rfind('\n', list.size() - 2);
    return list.substr(last == std::string::npos ? 0 : last + 1, 2);
}

class LoopStop : public ::testing::TestWithParam<TEndlessLoop> {
protected:
    void SetUp() override { platform::use_key_identity_catalogue(true); }
    void TearDown() override { platform::use_key_identity_catalogue(false); }
};

// Where a time-out's break landed, from what the run printed.
enum class TBreakPlace {
    InTheLoop,
    // Before the run reached its first line (a break that names no line), before line
    // 10's print, or after it in line 10 when the loop is on a later line: all between
    // statements, as a stop must be, but the loop was not put to the test.
    BeforeTheLoop,
    Elsewhere,
};

TBreakPlace break_place(const TEndlessLoop& loop, const std::string& out)
{
    if (out == "go\nBreak in " + loop_line(loop) + "\nOk\n") return TBreakPlace::InTheLoop;
    if (out == "Break\nOk\n" || out == "Break in 10\nOk\n" || out == "go\nBreak in 10\nOk\n")
        return TBreakPlace::BeforeTheLoop;
    return TBreakPlace::Elsewhere;
}

// What counts as a break in the loop, a break on the way there, or neither: exactly,
// blanks and line ends included.
TEST(LoopBreakPlace, ReadsWhatTheRunPrinted)
{
    const TEndlessLoop onLine20{"", "10 PRINT \"go\"\n20 GOTO 20\n"};
    const TEndlessLoop onLine10{"", "10 PRINT \"go\":GOTO 10\n"};
    const struct {
        const TEndlessLoop& loop;
        const char* out;
        TBreakPlace place;
    } CASES[] = {
        {onLine20, "go\nBreak in 20\nOk\n", TBreakPlace::InTheLoop},
        {onLine20, "go\nBreak in 10\nOk\n", TBreakPlace::BeforeTheLoop},
        {onLine20, "Break in 10\nOk\n", TBreakPlace::BeforeTheLoop},
        {onLine20, "Break\nOk\n", TBreakPlace::BeforeTheLoop},
        {onLine10, "go\nBreak in 10\nOk\n", TBreakPlace::InTheLoop},
        {onLine10, "Break in 10\nOk\n", TBreakPlace::BeforeTheLoop},
        {onLine20, "Break in 20\nOk\n", TBreakPlace::Elsewhere},  // the loop ran before the print
        {onLine20, "go\nBreak in 20\nOk", TBreakPlace::Elsewhere},
        {onLine20, "go\nBreak in 20 \nOk\n", TBreakPlace::Elsewhere},
        {onLine20, "go\ngo\nBreak in 20\nOk\n", TBreakPlace::Elsewhere},
        {onLine20, "go\nOk\n", TBreakPlace::Elsewhere},
        {onLine20, "", TBreakPlace::Elsewhere},
    };
    for (const auto& c : CASES) EXPECT_EQ(break_place(c.loop, c.out), c.place) << c.out;
}

// The time-outs given in turn until one comes while the run is in its loop. A run
// reaches its loop within milliseconds on an idle machine, but a sanitizer build on a
// loaded one can take more than a second to start and compile, and the time-out counts
// that too.
constexpr int TIMEOUTS_SECONDS[] = {1, 4, 16, 64};

// The run stopped by the time-out of the headless driver, with and without the fast
// paths.
TEST_P(LoopStop, EndsWithTheTimeOut)
{
    const TEndlessLoop& loop = GetParam();
    const TTempFolder folder("kivo-loop");
    const fs::path list = folder.Path() / "loop.bas";
    std::ofstream(list) << loop.list;
    for (const bool fusion : {true, false}) {
        SCOPED_TRACE(fusion ? "fused" : "plain");
        bool stoppedInTheLoop = false;
        for (const int timeout : TIMEOUTS_SECONDS) {
            SCOPED_TRACE("--timeout " + std::to_string(timeout));
            std::vector<std::string> args = {"--timeout", std::to_string(timeout), list.string()};
            if (!fusion) args.insert(args.begin(), "--no-fusion");
            const THeadlessOutcome outcome = run_headless_process(args, timeout + STOP_LIMIT_SECONDS);
            ASSERT_EQ(outcome.status, 3) << "status -1: the loop ran on past the time-out\n" << outcome.err;
            const TBreakPlace place = break_place(loop, outcome.out);
            ASSERT_NE(place, TBreakPlace::Elsewhere) << outcome.out;
            stoppedInTheLoop = place == TBreakPlace::InTheLoop;
            if (stoppedInTheLoop) break;
        }
        EXPECT_TRUE(stoppedInTheLoop) << "the run never reached its loop before a time-out of "
                                      << std::end(TIMEOUTS_SECONDS)[-1] << " s";
    }
}

// A run on the machine's own thread, held until it has printed "go".
class TLoopRun {
public:
    explicit TLoopRun(const char* list)
    {
        int32_t mode = 0;
        TCompiler compiler(&mMid, nullptr, 0);
        mCompiled = compiler.Compile(list, &mode);
        if (!mCompiled) return;
        mMachine = new TVMachine("Virtual Machine", &mMid, &mRsrc, nullptr, nullptr, nullptr);
        mMachine->SetRuntimeCompatiMode(mode);
        mStarted = mMachine->SetStartPos(TRunRequest{});
        if (mStarted) mMachine->Resume();
    }
    ~TLoopRun()
    {
        if (mMachine == nullptr) return;
        if (!mMachine->IsTerminated()) {
            // A machine that would not stop: its thread is left to run while the
            // failure is reported, and the program ends.
            std::fprintf(stderr, "the loop did not stop within %.0f s\n", STOP_LIMIT_SECONDS);
            std::fflush(nullptr);
            std::_Exit(1);
        }
        mMachine->Wait(nullptr);
        delete mMachine;
    }
    bool Started() const { return mCompiled && mStarted; }
    TVMachine& Machine() { return *mMachine; }
    std::string Screen() const { return shown_screen_text(mRsrc); }
    // Waits until `holds` or the limit; whether it holds.
    template <typename F>
    static bool WaitFor(F holds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(STOP_LIMIT_SECONDS);
        while (!holds() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return holds();
    }
    bool Looping()
    {
        return WaitFor([&] { return Screen().rfind("go\n", 0) == 0 || mMachine->IsTerminated(); }) &&
               !mMachine->IsTerminated();
    }
    bool Stops()
    {
        return WaitFor([&] { return mMachine->IsTerminated(); });
    }

private:
    TMidCode mMid;
    TBasicRsrc mRsrc;
    TVMachine* mMachine = nullptr;
    bool mCompiled = false;
    bool mStarted = false;
};

// Break (the STOP key, untrapped) stops the run in the loop's line.
TEST_P(LoopStop, EndsAtBreak)
{
    if (kThreadChecked) GTEST_SKIP() << "the machine's thread is checked in the other tests";
    const TEndlessLoop& loop = GetParam();
    TLoopRun run(loop.list);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.Looping()) << run.Screen();
    // Well inside the loop: the run has left the print behind.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(run.Machine().PressStopKey()) << "no trap takes the key";
    EXPECT_TRUE(run.Stops()) << "the loop ran on past Break";
    EXPECT_TRUE(run.Machine().EndedByTerminate());
}

// A trapped STOP key runs its trap from inside the loop, which ends the run.
TEST_P(LoopStop, RunsTheStopTrap)
{
    if (kThreadChecked) GTEST_SKIP() << "the machine's thread is checked in the other tests";
    const TEndlessLoop& loop = GetParam();
    const std::string list = std::string("5 ON STOP GOSUB 100:STOP ON\n") + loop.list + "100 PRINT \"trapped\":END\n";
    TLoopRun run(list.c_str());
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.Looping()) << run.Screen();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(run.Machine().PressStopKey()) << "the trap takes the key";
    EXPECT_TRUE(run.Stops()) << "the loop ran on past the trapped STOP key";
    EXPECT_FALSE(run.Machine().EndedByTerminate());
    EXPECT_EQ(run.Screen(), "go\ntrapped\nOk\n");
}

INSTANTIATE_TEST_SUITE_P(E2E, LoopStop, ::testing::ValuesIn(LOOPS),
                         [](const ::testing::TestParamInfo<TEndlessLoop>& loopInfo) { return loopInfo.param.name; });

}  // namespace
