// Remarks on lines without a number, under the old-listings setting: which lines count,
// the note that names them, and the line a compile error then names, which is the
// list's own wherever remarks were left out and lines ordered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/AlertSink.h"
#include "machine/devices/BasicRsrc.h"
#include "session/RunSession.h"
#include "session/UnnumberedRemarks.h"

namespace {

TEST(UnnumberedRemarks, OnlyARemarkWithoutANumberIsPassedOver)
{
    struct TCase {
        const char* line;
        bool remark;
    };
    const TCase cases[] = {
        {"REM HAMURABI", true},
        {"  rem in lower case", true},
        {"REMARKS", true},
        {"' a note", true},
        {"\t'", true},
        {"10 REM numbered", false},
        {"PRINT 1", false},
        {"*LABEL", false},
        {"", false},
        {"RE", false},
        {"X=1 ' note", false},
    };
    for (const TCase& c : cases) EXPECT_EQ(is_unnumbered_remark(c.line), c.remark) << c.line;

    std::vector<std::string> passed;
    const TOrderedLines kept = without_unnumbered_remarks("REM T\n10 PRINT 1\n  ' x\n20 END\n", &passed);
    EXPECT_EQ(kept.Text, "10 PRINT 1\n20 END\n");
    EXPECT_EQ(kept.SourceLine, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(passed, (std::vector<std::string>{"REM T", "' x"}));
}

TEST(UnnumberedRemarks, TheNoteNamesEachRemarkAsWrittenAndCountsTheRest)
{
    EXPECT_EQ(unnumbered_remarks_note({}), "");
    EXPECT_EQ(unnumbered_remarks_note({"REM HAMURABI"}),
              "Line \"REM HAMURABI\" has no number; it is passed over as a remark");
    const std::vector<std::string> many = {"REM A", "' B", "REM " + std::string(60, 'C'), "REM D", "REM E", "REM F"};
    EXPECT_EQ(unnumbered_remarks_note(many),
              "Lines \"REM A\", \"' B\", \"REM " + std::string(36, 'C') +
                  "...\", \"REM D\" and 2 more have no number; they are passed over as remarks");
}

TEST(UnnumberedRemarks, ACompileErrorNamesTheListsLine)
{
    struct TCase {
        const char* list;
        int32_t errorLine;  // the list's line, from 0
    };
    const TCase cases[] = {
        {"REM T\n10 PRINT 1\nREM X\nPRINT 5\n", 3},
        // Ordered by number first: 10, REM X, PRINT 5 and 20 run in that order.
        {"REM T\n20 PRINT 2\n10 PRINT 1\nREM X\nPRINT 5\n", 4},
    };
    for (const TCase& c : cases) {
        TRecordingAlertSink alerts;
        TRunSessionSettings settings;
        settings.OldListings = true;
        TRunSession session(TDeviceHost{}, &alerts, settings);
        session.SetList(c.list);
        EXPECT_EQ(session.PrepareRun({}), TRunPrepared::CompileFailed) << c.list;
        EXPECT_EQ(session.CompileErrorLine(), c.errorLine) << c.list;
    }
}

}  // namespace
