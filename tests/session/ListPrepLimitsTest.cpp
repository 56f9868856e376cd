// The work on a list before its compile under a run's stop check and budget: reading
// the file, its conversion and the compiler's copy each ask the stop check while they
// work, not only before or after, and refuse a list that with its copies would pass
// the budget; the run session then ends the run as Break, or with the compile's
// memory error, and keeps the list it had.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "document/ListFileReader.h"
#include "foundation/AlertSink.h"
#include "foundation/ListPrepLimits.h"
#include "listfiles/ListLines.h"
#include "listfiles/ListLoader.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/devices/ScreenText.h"
#include "session/FormatSource.h"
#include "session/RequestedList.h"
#include "session/RunSession.h"
#include "tests/TempFolder.h"

namespace {

// Several pieces of work long: 200,000 numbered lines, about 4 MB.
std::string long_list(const std::string& firstLine = "10 PRINT 1")
{
    std::string list = firstLine + "\r\n";
    for (int line = 20; line < 2000000; line += 10) list += std::to_string(line) + " PRINT \"ABCDEFGH\"\r\n";
    return list;
}

// A stop check that answers true from its `n`th question on, and counts them.
struct CountedStop {
    int answerFrom;
    int asked = 0;
    std::function<bool()> Check()
    {
        return [this] { return ++asked >= answerFrom; };
    }
};

constexpr size_t NO_LIMIT = static_cast<size_t>(-1);

class ListPrep : public ::testing::Test {
protected:
    void SetUp() override
    {
        mList = long_list();
        mPath = (mFolder.Path() / "LONG.BAS").string();
        std::ofstream(mPath, std::ios::binary) << mList;
    }
    TTempFolder mFolder{"kivo-list-prep"};
    std::string mList;
    std::string mPath;
};

// Each step of the work, given the limits.
struct Step {
    const char* what;
    std::function<void(const TListPrepLimits&)> run;
};

TEST_F(ListPrep, EveryStepAsksTheStopCheckWhileItWorks)
{
    const std::string text = LoadListText(mList, LIST_ENCODING_UTF8, true).Text;
    const Step steps[] = {
        {"reading the file", [&](const TListPrepLimits& l) { read_list_file(mPath, LIST_ENCODING_UTF8, true, l); }},
        {"converting the text",
         [&](const TListPrepLimits& l) { LoadListText(mList, LIST_ENCODING_AUTO_DETECT, true, l); }},
        {"the compiler's copy", [&](const TListPrepLimits& l) { format_source_for_compiler(text, l); }},
        {"a list merged", [&](const TListPrepLimits& l) { load_requested_list(mPath, true, text, 0, true, l); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        CountedStop never{1 << 30};
        EXPECT_NO_THROW(step.run(TListPrepLimits(never.Check(), NO_LIMIT)));
        EXPECT_GE(never.asked, 3) << "asked only before and after";

        // A stop asked for in the middle of the work ends it there.
        CountedStop midway{never.asked / 2 + 1};
        EXPECT_THROW(step.run(TListPrepLimits(midway.Check(), NO_LIMIT)), TListPrepStopped);
        EXPECT_EQ(midway.asked, midway.answerFrom) << "the work went on after the stop";
    }
}

TEST_F(ListPrep, AListThatWouldPassTheBudgetIsRefusedBeforeItsCopies)
{
    const std::string text = LoadListText(mList, LIST_ENCODING_UTF8, true).Text;
    struct Case {
        const char* what;
        size_t fits;    // a limit under which the step works
        size_t passes;  // a limit it refuses
        std::function<void(const TListPrepLimits&)> run;
    };
    const Case cases[] = {
        // The file is read only when it fits.
        {"reading the file", mList.size() + 1, mList.size() - 1,
         [&](const TListPrepLimits& l) { read_list_file(mPath, LIST_ENCODING_UTF8, true, l); }},
        // The copy counts beside the list it is made from.
        {"the compiler's copy", 2 * text.size(), 2 * text.size() - 1,
         [&](const TListPrepLimits& l) { format_source_for_compiler(text, l); }},
        // The list so far stays while the new one is read.
        {"a list read beside the one so far", 2 * mList.size(), mList.size() + text.size() - 1,
         [&](const TListPrepLimits& l) { load_requested_list(mPath, false, text, 0, true, l); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NO_THROW(c.run(TListPrepLimits({}, c.fits)));
        EXPECT_THROW(c.run(TListPrepLimits({}, c.passes)), TListPrepTooLarge);
    }
}

// The lines a run reads apart are charged before they are made, a record for each line
// whatever ends it: a list of lone CRs is no cheaper than one of LFs.
TEST(ListPrepRawLines, EveryLineEndIsChargedItsRecord)
{
    constexpr std::size_t LINES = 1000;
    for (const std::string end : {"\n", "\r", "\r\n"}) {
        std::string list;
        for (std::size_t i = 0; i < LINES; ++i) list += "10 A" + end;
        const std::size_t needed = 2 * list.size() + (LINES + 1) * sizeof(TRawListLine);
        TRawListLines raw;
        EXPECT_NO_THROW(LoadListText(list, LIST_ENCODING_UTF8, true, TListPrepLimits({}, needed), &raw));
        EXPECT_EQ(raw.Lines.size(), LINES + 1);
        EXPECT_THROW(LoadListText(list, LIST_ENCODING_UTF8, true, TListPrepLimits({}, needed - 1), &raw),
                     TListPrepTooLarge)
            << testing::PrintToString(end);
    }
}

class ListPrepSession : public ListPrep {
protected:
    ListPrepSession() : session(TDeviceHost{}, &alerts, settings()) {}
    static TRunSessionSettings settings()
    {
        TRunSessionSettings s;
        s.MemoryLimit = 6 << 20;
        return s;
    }
    TRecordingAlertSink alerts;
    TRunSession session;
};

// A stop asked for before the run is prepared ends it as Break, before the file named
// is read or the first line of the list is looked at; the list stays.
TEST_F(ListPrepSession, AStopBeforeTheLoadEndsInBreakAndKeepsTheList)
{
    const std::string tooLong = "10 PRINT \"" + std::string(600, 'A') + "\"";
    std::ofstream(mPath, std::ios::binary | std::ios::trunc) << long_list(tooLong);
    TRunRequest runFile;
    runFile.FileName = mPath;
    struct Case {
        const char* what;
        TRunRequest request;
    };
    std::string screen;
    for (const Case& c : {Case{"the list held", {}}, Case{"RUN \"file\"", runFile}}) {
        SCOPED_TRACE(c.what);
        alerts.Clear();
        session.SetList(long_list(tooLong));
        const std::string before = session.List();
        session.SetDeadline(std::chrono::steady_clock::now() - std::chrono::seconds(1));
        EXPECT_EQ(session.PrepareRun(c.request), TRunPrepared::Stopped);
        EXPECT_EQ(alerts.Count(), 0u) << alerts.Last();
        screen += "Break\nOk\n";
        EXPECT_EQ(shown_screen_text(session.Rsrc()), screen);
        EXPECT_EQ(session.List(), before);
        EXPECT_EQ(session.VMachine(), nullptr);
    }
}

TEST_F(ListPrepSession, AListOverTheBudgetEndsWithTheMemoryError)
{
    // The list alone fits, but not beside its copy; its first line is a compile error.
    const std::string list = long_list("10 PRINT (");
    ASSERT_LT(list.size(), size_t{6} << 20);
    ASSERT_GT(2 * list.size(), size_t{6} << 20);
    std::ofstream(mPath, std::ios::binary | std::ios::trunc) << list;
    TRunRequest runFile;
    runFile.FileName = mPath;
    struct Case {
        const char* what;
        TRunRequest request;
    };
    for (const Case& c : {Case{"the list held", {}}, Case{"RUN \"file\"", runFile}}) {
        SCOPED_TRACE(c.what);
        alerts.Clear();
        session.SetList(c.request.FileName ? "10 END\n" : list);
        EXPECT_EQ(session.PrepareRun(c.request), TRunPrepared::CompileFailed);
        EXPECT_NE(alerts.Last().find("Out of memory: the list is too large to compile"), std::string::npos)
            << alerts.Last();
        EXPECT_EQ(session.VMachine(), nullptr);
    }
    session.SetList("");
    EXPECT_EQ(session.OpenList(mPath), TListOpened::Loaded) << "the list itself fits";
    EXPECT_EQ(session.OpenList(mPath), TListOpened::TooLarge) << "but not beside the one before";
}

}  // namespace
