// RUN, RUN with a file name and CHAIN: the run requests they send, the end of the run
// they cause, and their errors.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "foundation/Common.h"
#include "language/Compiler.h"
#include "machine/vm/CarriedVariables.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "tests/TempFolder.h"
#include "tests/machine/vm/ProgramFixture.h"

namespace {

namespace fs = std::filesystem;

class RunChain : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // A fatal failure here skips the test body, so no test runs against a drive that has no
        // folder.
        ASSERT_TRUE(rsrc.DrvFolders.Set(1, folder));  // drive 2
        // The file only has to exist. NEXT.BAS is never written, and the missing-file cases rely
        // on that.
        std::ofstream(folder + "/SUB.BAS") << "10 PRINT 1\n";
    }
    void TearDown() override
    {
        // These globals outlive each test. Two tests set them, so they are cleared here before the
        // base TearDown restores the catalogue.
        gExitStates.RepeatRun = false;
        gAppPrivacy.Quitting = false;
        ProgramFixture::TearDown();
    }

    // Runs `statement` in line 10, followed by an assignment that must not run.
    std::vector<TRunRequest> Run(TProgram& p, const std::function<void()>& statement, long status = 0)
    {
        TVarInfo* after = p.Var("AFTER%", tkInt);
        p.code.Line(10);
        statement();
        p.AssignInt(after, {}, 1);
        // The status is 0 for a run that ends cleanly and 1 for the error cases. A mismatch prints
        // the error text.
        EXPECT_EQ(p.Run(), status) << p.error;
        EXPECT_EQ(after->IntValues()[0], 0) << "the run ends at the statement";
        return p.requests.Requests();
    }
    static void Chain(TProgram& p, bool merge, const std::string& file, const std::function<void()>& rest,
                      int32_t count)
    {
        p.code.Add(MakeCode(vcBPushBool, merge)).Text(file);
        rest();
        p.code.Add(MakeCode(vcChain, count));
    }

    // Members initialise in declaration order, so the folder exists before `folder` reads its
    // path.
    TTempFolder temp{"kivo-runchain"};
    const std::string folder = temp.Path().string();
};

TEST_F(RunChain, RunSendsItsTarget)
{
    {
        TProgram p(rsrc);
        const auto requests = Run(p, [&] { p.code.Add(MakeCode(vcRunCur, false)); });
        ASSERT_EQ(requests.size(), 1u);
        // With its flag false, vcRunCur takes no target, so the request names no line, label or
        // file.
        EXPECT_FALSE(requests[0].LineNum || requests[0].Label || requests[0].FileName);
        EXPECT_FALSE(requests[0].NotFore);
    }
    // The targets stand in the program: a line 200 that holds the label *START.
    const auto with_targets = [](TProgram& p) { p.code.Line(200).Label("*START"); };
    {
        TProgram p(rsrc);
        with_targets(p);
        // With the flag true, the code takes the value pushed before it as the target. AskedIn
        // records the line the request came from.
        const auto requests = Run(p, [&] { p.code.Int(200).Add(MakeCode(vcRunCur, true)); });
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].LineNum, 200);
        EXPECT_EQ(requests[0].AskedIn, 10) << "the line of the RUN";
    }
    {
        TProgram p(rsrc);
        with_targets(p);
        const auto requests = Run(p, [&] { p.code.Double(199.5).Add(MakeCode(vcRunCur, true)); });
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].LineNum, 200);
    }
    {
        TProgram p(rsrc);
        with_targets(p);
        // A text target fills Label and leaves LineNum empty.
        const auto requests = Run(p, [&] { p.code.Text("*START").Add(MakeCode(vcRunCur, true)); });
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].Label, "*START");
        EXPECT_FALSE(requests[0].LineNum);
    }
}

// RUN starts this same program again: a target it does not hold is an error of the
// RUN's own line, and no run is asked for.
TEST_F(RunChain, RunOfATargetTheProgramLacksIsAnErrorOfItsLine)
{
    struct Case {
        const char* what;
        std::function<void(TCodeBuilder&)> target;
        const char* key;
    };
    const Case cases[] = {
        {"line", [](TCodeBuilder& c) { c.Int(999); }, RTE_UNDEFINED_LINE_NUMBER},
        {"label", [](TCodeBuilder& c) { c.Text("*NOWHERE"); }, RTE_UNDEFINED_LABEL},
    };
    for (const Case& c : cases) {
        TProgram p(rsrc);
        const auto requests = Run(
            p,
            [&] {
                c.target(p.code);
                p.code.Add(MakeCode(vcRunCur, true));
            },
            1);
        EXPECT_TRUE(requests.empty()) << c.what;
        EXPECT_TRUE(p.EndedWith(c.key)) << c.what << ": " << p.error;
        EXPECT_NE(p.error.find(" in 10"), std::string::npos) << c.what << ": " << p.error;
    }
}

TEST_F(RunChain, RunWithAFileNameSendsItsHostPath)
{
    // The code's flag comes back as ROpt in both states, and RUN with a file never asks to merge.
    for (const bool r : {false, true}) {
        TProgram p(rsrc);
        // The prefix "2:" is replaced by the host folder that SetUp set for drive 2.
        const auto requests = Run(p, [&] { p.code.Text("2:SUB.BAS").Add(MakeCode(vcRunSpecify, r)); });
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].FileName, folder + "/SUB.BAS");
        EXPECT_EQ(requests[0].ROpt, r);
        EXPECT_FALSE(requests[0].Merge);
    }
}

TEST_F(RunChain, ChainSendsFileTargetAndMerge)
{
    {
        TProgram p(rsrc);
        const auto requests = Run(p, [&] {
            // Count 2 covers only the merge flag and the file, so no target is sent.
            Chain(
                p, false, "2:SUB.BAS", [] {}, 2);
        });
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].FileName, folder + "/SUB.BAS");
        EXPECT_FALSE(requests[0].Merge);
        EXPECT_FALSE(requests[0].LineNum);
    }
    {
        TProgram p(rsrc);
        const auto requests = Run(p, [&] {
            Chain(
                p, true, "2:SUB.BAS", [&] { p.code.Int(500).Add(MakeCode(vcBPushBool, true)); }, 4);
        });
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_TRUE(requests[0].Merge);
        EXPECT_EQ(requests[0].LineNum, 500);
        EXPECT_EQ(p.stackDepth, 0u) << "the ALL flag leaves no trace";
    }
    {
        TProgram p(rsrc);
        const auto requests = Run(p, [&] {
            // Count 3: only the label follows the file.
            Chain(
                p, false, "2:SUB.BAS", [&] { p.code.Text("*GO"); }, 3);
        });
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].Label, "*GO");
    }
}

// An old listing's FOR keeps the limit and step it reads once in variables of the
// compiler's own: CHAIN ... ALL passes the program's variables, and none of those.
TEST_F(RunChain, ChainAllPassesNoneOfTheVariablesTheCompilerMakes)
{
    // A real compile is needed here, because hand-built code would not hold the variables the
    // compiler makes for FOR in an old listing.
    TMidCode mid;
    TRecordingAlertSink alerts;
    TRecordingRunRequests requests;
    TCompiler compiler(&mid, &alerts);
    compiler.SetOldListings(true);
    int32_t compatMode = 0;
    ASSERT_TRUE(compiler.Compile("10 N=2:FOR I=1 TO N STEP N/2:NEXT\n20 CHAIN \"2:SUB.BAS\",,ALL\n", &compatMode))
        << alerts.Last();
    // More than the two program variables shows the compiler added its own; without them the test
    // would prove nothing.
    ASSERT_GT(mid.VarInfoMap.size(), 2u) << "the FOR keeps no variable of its own";
    TVMachine machine("Virtual Machine", &mid, &rsrc, nullptr, &requests, &alerts);
    machine.SetOldListings(true);
    ASSERT_TRUE(machine.SetStartPos({}));
    machine.Resume();
    int32_t exitValue = -1;
    machine.Wait(&exitValue);
    ASSERT_EQ(exitValue, 0) << machine.ErrorText();
    ASSERT_EQ(requests.Requests().size(), 1u);
    // Carried holds the variables passed by ALL and must be set before its list is read.
    ASSERT_NE(requests.Requests()[0].Carried, nullptr);
    std::vector<std::string> passed;
    for (const TVarInfo& var : requests.Requests()[0].Carried->Vars) passed.push_back(var.VarName);
    std::sort(passed.begin(), passed.end());
    EXPECT_EQ(passed, (std::vector<std::string>{"I!", "N!"}));
}

TEST_F(RunChain, FileErrors)
{
    struct Case {
        const char* name;
        std::function<void(TProgram&)> statement;
        const char* key;
    };
    // SetUp gives a folder only to drive 2. Drive 5 is expected to be offline and drive 15 a bad
    // number. A name whose ".." leaves the drive's folder is refused as unopenable, and an empty
    // name counts as not found.
    const Case cases[] = {
        {"RUN with an empty name", [](TProgram& p) { p.code.Text("").Add(MakeCode(vcRunSpecify, false)); },
         RTE_FILE_NOT_FOUND},
        {"RUN of a missing file", [](TProgram& p) { p.code.Text("2:NEXT.BAS").Add(MakeCode(vcRunSpecify, true)); },
         RTE_FILE_NOT_FOUND},
        {"CHAIN of a missing file",
         [](TProgram& p) {
             Chain(
                 p, false, "2:NEXT.BAS", [] {}, 2);
         },
         RTE_FILE_NOT_FOUND},
        {"CHAIN with an empty name",
         [](TProgram& p) {
             Chain(
                 p, false, "", [] {}, 2);
         },
         RTE_FILE_NOT_FOUND},
        {"RUN of a name that leaves the folder",
         [](TProgram& p) { p.code.Text("2:../SUB.BAS").Add(MakeCode(vcRunSpecify, false)); }, RTE_CANNOT_OPEN_FILE},
        {"RUN on an offline drive", [](TProgram& p) { p.code.Text("5:A.BAS").Add(MakeCode(vcRunSpecify, false)); },
         RTE_DISK_OFFLINE},
        {"CHAIN on drive 15",
         [](TProgram& p) {
             Chain(
                 p, false, "15:A.BAS", [] {}, 2);
         },
         RTE_BAD_DRIVE_NUMBER},
    };
    for (const Case& c : cases) {
        TProgram p(rsrc);
        const auto requests = Run(
            p, [&] { c.statement(p); }, 1);
        EXPECT_TRUE(requests.empty()) << c.name;
        EXPECT_TRUE(p.EndedWith(c.key)) << c.name << ": " << p.error;
    }
}

TEST_F(RunChain, RepeatModeAddsNoSecondRequest)
{
    gExitStates.RepeatRun = true;
    TProgram p(rsrc);
    p.code.Line(20);
    const auto requests = Run(p, [&] { p.code.Int(20).Add(MakeCode(vcRunCur, true)); });
    ASSERT_EQ(requests.size(), 1u);
    // Even with RepeatRun set, exactly one request goes out, and NotFore stays false.
    EXPECT_EQ(requests[0].LineNum, 20);
    EXPECT_FALSE(requests[0].NotFore);
}

TEST_F(RunChain, WhileQuittingNothingIsSentOrPopped)
{
    gAppPrivacy.Quitting = true;
    TProgram p(rsrc);
    const auto requests = Run(p, [&] {
        Chain(
            p, false, "2:SUB.BAS", [] {}, 2);
    });
    EXPECT_TRUE(requests.empty());
    // No request is sent, and the CHAIN's two operands, the merge flag and the file name, stay on
    // the stack.
    EXPECT_EQ(p.stackDepth, 2u);
}

}  // namespace
