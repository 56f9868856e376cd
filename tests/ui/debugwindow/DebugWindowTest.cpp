// The debug window driven as a user drives it: a debugged run started as the editor
// starts it, the tool bar's buttons, the break-point margin, the call-stack and
// variable lists, Kill and run-time errors.

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "debugger/DebugProtocol.h"
#include "debugger/Debugger.h"
#include "foundation/Common.h"
#include "foundation/IAPItemFlatToolBar.h"
#include "foundation/InterAppPrefs.h"
#include "foundation/PrefsMessages.h"
#include "machine/devices/BasicRsrc.h"
#include "session/FormatSource.h"
#include "session/Renumber.h"
#include "tests/TempFolder.h"
#include "tests/ui/MenuText.h"
#include "tests/ui/runwindow/RunWindowTesting.h"
#include "ui/debugwindow/CallStackView.h"
#include "ui/debugwindow/DebugView.h"
#include "ui/debugwindow/DebugWindow.h"
#include "ui/debugwindow/SrcCodeView.h"
#include "ui/debugwindow/VarView.h"
#include "ui/runwindow/RunWindow.h"
#include "ui/widgets/ToolBar.h"
#include "ui/widgets/ToolButton.h"

namespace {

using run_window_testing::wait_until;

const char* const GOSUB_PROGRAM = "10 A=1\n"
                                  "20 GOSUB 100\n"
                                  "30 END\n"
                                  "100 B=2\n"
                                  "110 RETURN\n";

class DebugWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        gExitStates.UseDebugger = true;
        gPrefs.BreakAtStart = true;
        runWindow = std::make_unique<TRunWindow>(platform::Rect{0, 0, 639, 399}, &alerts);
        debugWindow = std::make_unique<TDebugWindow>(platform::Rect{0, 0, 599, 499});
        debugWindow->SetRunView(runWindow->RunView());
        runWindow->RunView()->Session().SetDebugSink(view());
    }
    void TearDown() override
    {
        view()->SetVMachine(nullptr);
        runWindow->RunView()->Session().QuitBasic();
        QApplication::processEvents();
        debugWindow.reset();
        runWindow.reset();
        gExitStates.UseDebugger = false;
        gAppPrivacy.Killed = false;
    }

    TDebugView* view() const { return debugWindow->DebugView(); }
    TRunView* runView() const { return runWindow->RunView(); }

    // The editor's run hand-off, in its order.
    void StartRun(const std::string& list)
    {
        view()->SetVMachine(nullptr);
        runView()->Session().QuitBasic();
        view()->ClearVar();
        runView()->Session().ClearBasic();
        gAppPrivacy.Killed = false;
        const std::string source = format_source_for_compiler(list).Text;
        ASSERT_TRUE(runView()->Session().CompileBasic(source));
        runView()->Session().ReadyBasic();
        view()->SetSrcCode(source);
        view()->ClearCallStack();
        view()->SetVar();
        view()->SetVMachine(runView()->Session().VMachine());
        view()->SetFirstBreakPoint();
        ASSERT_TRUE(runView()->Session().RunBasic({}));
    }
    void Press(uint32_t what)
    {
        platform::Message message(what);
        view()->MessageReceived(&message);
    }
    int BreakingRow() const
    {
        const auto& lines = view()->SrcCodeView()->Lines().Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].Breaking) return static_cast<int>(i);
        return -1;
    }
    // The run stops, and at `row`: a stop at another row fails at once.
    ::testing::AssertionResult BreaksAt(int row)
    {
        if (!wait_until([&] { return view()->State() == DRM_BREAK; }))
            return ::testing::AssertionFailure() << "no break";
        if (BreakingRow() != row) return ::testing::AssertionFailure() << "a break at row " << BreakingRow();
        return ::testing::AssertionSuccess();
    }
    // The run goes on to its end: a break on the way fails at once.
    ::testing::AssertionResult RunsToTheEnd()
    {
        if (!wait_until([&] { return CurrentEntry() == "[Done]" || view()->State() == DRM_BREAK; }))
            return ::testing::AssertionFailure() << "no end";
        if (CurrentEntry() != "[Done]") return ::testing::AssertionFailure() << "a break at row " << BreakingRow();
        return ::testing::AssertionSuccess();
    }
    std::string CurrentEntry() const
    {
        TCallStackView* stack = view()->CallStackView();
        return stack->count() == 0 ? std::string() : stack->item(stack->count() - 1)->text().toStdString();
    }
    std::string VarRow(const std::string& name) const
    {
        QTreeWidgetItem* item = view()->VarView()->VarItem(name);
        return item ? item->text(0).toStdString() : std::string();
    }
    void ClickSource(int row, int x)
    {
        TSrcCodeView* list = view()->SrcCodeView();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, rect.center().y()));
    }
    std::vector<int32_t> BreakPoints()
    {
        std::vector<int32_t> lines;
        runView()->Session().WithMachine([&](TVMachine& machine) {
            if (auto* debugger = dynamic_cast<TDebugger*>(&machine)) lines = debugger->BreakPoints();
        });
        return lines;
    }

    TRecordingAlertSink alerts;
    std::unique_ptr<TRunWindow> runWindow;
    std::unique_ptr<TDebugWindow> debugWindow;
};

TEST_F(DebugWindow, StepsThroughAGosubShowingCallsAndVariables)
{
    debugWindow->Show();
    StartRun(GOSUB_PROGRAM);
    ASSERT_TRUE(BreaksAt(0));
    EXPECT_TRUE(view()->SrcCodeView()->Lines().Lines()[0].BreakPoint);
    Press(kDebugStepInMessage);
    ASSERT_TRUE(BreaksAt(1));
    EXPECT_EQ(VarRow("A!"), "A! : 1");
    Press(kDebugStepInMessage);
    ASSERT_TRUE(BreaksAt(3));
    // Inside the subroutine: the GOSUB's row, then the current line.
    ASSERT_EQ(view()->CallStackView()->CallCount(), 1);
    EXPECT_EQ(view()->CallStackView()->item(0)->text().toStdString(), "20 GOSUB 100");
    EXPECT_NE(CurrentEntry().find("100 B=2"), std::string::npos);

    // The breaking row is drawn in 255, 204, 204.
    TSrcCodeView* list = view()->SrcCodeView();
    const QRect rect = list->visualRect(list->model()->index(3, 0));
    const QImage shot = list->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(rect.right() - 5, rect.center().y()), QColor(255, 204, 204));
    EXPECT_EQ(shot.pixelColor(rect.right() - 5, rect.center().y() + rect.height()), QColor(Qt::white));

    Press(kDebugStepOverMessage);
    ASSERT_TRUE(BreaksAt(4));
    EXPECT_EQ(VarRow("B!"), "B! : 2");
    Press(kDebugRunMessage);
    ASSERT_TRUE(wait_until([&] { return CurrentEntry() == "[Done]"; }));
    EXPECT_EQ(view()->CallStackView()->CallCount(), 0);
    EXPECT_FALSE(view()->HasDebugger());
}

TEST_F(DebugWindow, AStepOntoAKeyboardReadHandsTheKeysToTheRunWindowAndSaysSo)
{
    debugWindow->Show();
    debugWindow->activateWindow();
    StartRun("10 INPUT A\n20 PRINT A\n");
    ASSERT_TRUE(BreaksAt(0));
    const QString status = view()->StatusLine()->text();
    EXPECT_TRUE(status.trimmed().isEmpty()) << status.toStdString();

    Press(kDebugStepOverMessage);
    ASSERT_TRUE(wait_until([&] { return !view()->StatusLine()->text().trimmed().isEmpty(); }));
    EXPECT_EQ(view()->StatusLine()->text().trimmed().toStdString(), "Waiting for keyboard input in the run window");
    EXPECT_TRUE(runWindow->isVisible());
    EXPECT_TRUE(wait_until([&] { return QApplication::activeWindow() == runWindow.get(); }))
        << "the run window takes the keys";

    TBasicRsrc& rsrc = runView()->Session().Rsrc();
    rsrc.PushToKeyBuf("5", 1);
    rsrc.PushToKeyBuf("\n", 1);
    ASSERT_TRUE(BreaksAt(1));
    EXPECT_TRUE(view()->StatusLine()->text().trimmed().isEmpty()) << "the read is over";
    EXPECT_TRUE(wait_until([&] { return QApplication::activeWindow() == debugWindow.get(); }))
        << "the break brings the debug window back";
}

TEST_F(DebugWindow, TheMarginTogglesBreakPointsAndTheRestOnlySelects)
{
    debugWindow->Show();
    StartRun(GOSUB_PROGRAM);
    ASSERT_TRUE(BreaksAt(0));
    ClickSource(2, TSrcCodeView::MARGIN);
    EXPECT_TRUE(view()->SrcCodeView()->Lines().Lines()[2].BreakPoint);
    EXPECT_EQ(BreakPoints(), (std::vector<int32_t>{10, 30}));
    ClickSource(1, TSrcCodeView::MARGIN + 1);
    EXPECT_FALSE(view()->SrcCodeView()->Lines().Lines()[1].BreakPoint);
    EXPECT_EQ(view()->SrcCodeView()->currentIndex().row(), 1);
    EXPECT_EQ(BreakPoints(), (std::vector<int32_t>{10, 30}));
    ClickSource(0, 3);
    EXPECT_EQ(BreakPoints(), (std::vector<int32_t>{30}));
    Press(kDebugRunMessage);
    ASSERT_TRUE(BreaksAt(2));
}

// Rows 0 and 2 are both line 10; the jump in line 30 reaches row 2.
const char* const REPEATED_PROGRAM = "10 A=A+1\n"
                                     "20 PRINT A\n"
                                     "10 B=B+1\n"
                                     "30 IF B<2 THEN 10\n"
                                     "40 END\n";

// Each row of a number written twice is its own line: the highlight is on the row the
// run is at, and a break point stops at its own row only.
TEST_F(DebugWindow, ANumberWrittenTwiceBreaksOnTheRowThatRuns)
{
    debugWindow->Show();
    StartRun(REPEATED_PROGRAM);
    ASSERT_TRUE(BreaksAt(0)) << "break at start: the first row";
    EXPECT_NE(CurrentEntry().find("10 A=A+1"), std::string::npos) << CurrentEntry();
    Press(kDebugStepInMessage);
    ASSERT_TRUE(BreaksAt(1));
    Press(kDebugStepInMessage);
    ASSERT_TRUE(BreaksAt(2));
    EXPECT_NE(CurrentEntry().find("10 B=B+1"), std::string::npos) << CurrentEntry();

    // The first row's mark stops nowhere else: not at the jump to 10.
    Press(kDebugRunMessage);
    ASSERT_TRUE(RunsToTheEnd());

    // The last row's mark stops there only, at each pass.
    StartRun(REPEATED_PROGRAM);
    ASSERT_TRUE(BreaksAt(0));
    ClickSource(0, 3);
    ClickSource(2, 3);
    Press(kDebugRunMessage);
    ASSERT_TRUE(BreaksAt(2));
    Press(kDebugRunMessage);
    ASSERT_TRUE(BreaksAt(2));
    EXPECT_EQ(VarRow("B!"), "B! : 1") << "the pass after the jump";
    Press(kDebugRunMessage);
    ASSERT_TRUE(RunsToTheEnd());
}

// As the PC-98 kept the list the last line 10 took the place of the first: the run
// stops at start on that one, and the replaced row is never reached.
TEST_F(DebugWindow, UnderOldListingsTheReplacedRowNeverRuns)
{
    gPrefs.OldListings = true;
    runWindow->PostMessage(platform::Message(kPrefsOldListingsChanged));
    ASSERT_TRUE(wait_until([&] { return runView()->Session().OldListings(); }));
    debugWindow->Show();
    StartRun(REPEATED_PROGRAM);
    gPrefs.OldListings = false;
    ASSERT_TRUE(BreaksAt(2));
    Press(kDebugStepInMessage);
    ASSERT_TRUE(BreaksAt(1));
    Press(kDebugStepInMessage);
    ASSERT_TRUE(BreaksAt(3));
    Press(kDebugStepInMessage);
    ASSERT_TRUE(BreaksAt(2)) << "the jump to 10";
    Press(kDebugRunMessage);
    ASSERT_TRUE(wait_until([&] { return CurrentEntry() == "[Done]"; }));
}

// The marks, the kept break points (by number) and the machine's stay in step, however
// a break point was set or cleared: in the margin, or by the message the margin sends.
TEST_F(DebugWindow, MarksKeptNumbersAndTheMachineStayInStepAfterEachToggle)
{
    debugWindow->Show();
    StartRun(REPEATED_PROGRAM);
    ASSERT_TRUE(BreaksAt(0));
    const auto marks = [&] {
        std::string text;
        for (const TSrcLine& line : view()->SrcCodeView()->Lines().Lines()) text += line.BreakPoint ? '*' : '.';
        return text;
    };
    const auto kept = [&] {
        const std::set<int32_t>& lines = view()->BreakPoints().Lines();
        return std::vector<int32_t>(lines.begin(), lines.end());
    };
    const auto report = [&](int32_t line, bool set) {
        platform::Message message(kBreakPointChanged);
        message.AddInt32(debug_msg::LineNum, line);
        message.AddBool("BPSet", set);
        view()->MessageReceived(&message);
    };
    EXPECT_EQ(marks(), "*....") << "break at start";
    EXPECT_TRUE(kept().empty()) << "break at start keeps nothing";

    ClickSource(2, 3);
    EXPECT_EQ(kept(), (std::vector<int32_t>{10}));
    ClickSource(2, 3);
    EXPECT_EQ(marks(), "*....");
    EXPECT_TRUE(kept().empty()) << "the mark of break at start keeps no break point of its number";

    report(20, true);
    EXPECT_EQ(marks(), "**...");
    EXPECT_EQ(kept(), (std::vector<int32_t>{20}));
    report(20, false);
    EXPECT_EQ(marks(), "*....");
    EXPECT_TRUE(kept().empty());

    // A number stays kept while one of its rows has a mark the user set.
    ClickSource(2, 3);
    ClickSource(0, 3);
    EXPECT_EQ(marks(), "..*..");
    EXPECT_EQ(kept(), (std::vector<int32_t>{10}));
    ClickSource(0, 3);
    ClickSource(2, 3);
    EXPECT_EQ(marks(), "*....");
    EXPECT_EQ(kept(), (std::vector<int32_t>{10})) << "the first row's mark is the user's now";
    ClickSource(0, 3);
    EXPECT_TRUE(kept().empty());
    Press(kDebugRunMessage);
    ASSERT_TRUE(RunsToTheEnd());
}

// A break point is kept by its number; a row of it that the user left unmarked stays
// so in the next run of the same list.
TEST_F(DebugWindow, TheNextRunKeepsTheRowsOfANumberAsTheUserMarkedThem)
{
    // Rows 1 and 3 are both line 10.
    const std::string list = "5 B=0\n10 A=A+1\n20 PRINT A\n10 B=B+1\n30 IF B<2 THEN 10\n";
    debugWindow->Show();
    StartRun(list);
    ASSERT_TRUE(BreaksAt(0));
    ClickSource(3, 3);
    ASSERT_EQ(view()->BreakPoints().Lines(), (std::set<int32_t>{10}));
    Press(kDebugRunMessage);
    ASSERT_TRUE(BreaksAt(3));
    Press(kDebugKillMessage);

    StartRun(list);
    ASSERT_TRUE(BreaksAt(0));
    EXPECT_FALSE(view()->SrcCodeView()->Lines().Lines()[1].BreakPoint);
    EXPECT_TRUE(view()->SrcCodeView()->Lines().Lines()[3].BreakPoint);
    Press(kDebugRunMessage);
    ASSERT_TRUE(BreaksAt(3));
    Press(kDebugRunMessage);
    ASSERT_TRUE(BreaksAt(3)) << "the jump to 10";
    Press(kDebugRunMessage);
    ASSERT_TRUE(RunsToTheEnd());
}

TEST_F(DebugWindow, SelectingACallRowScrollsTheSourceToIt)
{
    std::string list = "10 GOSUB 1000\n20 END\n";
    for (int line = 100; line < 1000; line += 10) list += std::to_string(line) + " REM\n";
    list += "1000 A=1\n1010 RETURN\n";
    for (int line = 1100; line < 2000; line += 10) list += std::to_string(line) + " REM\n";
    debugWindow->Show();
    StartRun(list);
    ASSERT_TRUE(BreaksAt(0));
    Press(kDebugStepInMessage);
    const int row1000 = view()->SrcCodeView()->Lines().Row(1000);
    ASSERT_TRUE(BreaksAt(row1000));
    TSrcCodeView* source = view()->SrcCodeView();
    ASSERT_EQ(source->indexAt(QPoint(30, 2)).row(), row1000);
    TCallStackView* stack = view()->CallStackView();
    const auto chooseCall = [&] {
        QTest::mouseClick(stack->viewport(), Qt::LeftButton, {}, stack->visualItemRect(stack->item(0)).center());
    };
    chooseCall();
    EXPECT_EQ(source->indexAt(QPoint(30, 2)).row(), 0);
    // The same row again, after the source list has moved on.
    source->ScrollToSpecifyLineNum(1000);
    chooseCall();
    EXPECT_EQ(source->indexAt(QPoint(30, 2)).row(), 0);
}

TEST_F(DebugWindow, KillInABreakClearsTheHighlightAndTheNextRunStartsFresh)
{
    debugWindow->Show();
    StartRun(GOSUB_PROGRAM);
    ASSERT_TRUE(BreaksAt(0));
    Press(kDebugKillMessage);
    ASSERT_TRUE(wait_until([&] { return CurrentEntry() == "[Killed]"; }));
    EXPECT_EQ(BreakingRow(), -1);
    EXPECT_EQ(runView()->Session().VMachine(), nullptr);

    // Without "BrkS" the next run goes to its end; a Step press meanwhile does nothing.
    gPrefs.BreakAtStart = false;
    StartRun(GOSUB_PROGRAM);
    EXPECT_NE(view()->State(), DRM_BREAK);
    Press(kDebugStepInMessage);
    ASSERT_TRUE(wait_until([&] { return CurrentEntry() == "[Done]"; }));
    gPrefs.BreakAtStart = true;
}

// The mark "BrkS" puts on the first row is a ring, not the user's red dot, and it goes
// when the run ends; the user's own marks stay.
TEST_F(DebugWindow, TheStartMarkIsARingThatGoesWithTheRun)
{
    debugWindow->Show();
    StartRun("10 A=1\n20 B=2\n30 END\n");
    ASSERT_TRUE(BreaksAt(0));
    ClickSource(1, 3);
    TSrcCodeView* source = view()->SrcCodeView();
    ASSERT_TRUE(source->Lines().Lines()[1].BreakPoint);
    const auto markCentre = [&](int row) {
        const QImage shot = source->viewport()->grab().toImage();
        const QRect rect = source->visualRect(source->model()->index(row, 0));
        const int size = std::min(rect.height() - 2, 12);
        return shot.pixel(TSrcCodeView::MARK_LEFT + size / 2, rect.top() + rect.height() / 2);
    };
    const QRgb red = qRgb(220, 30, 30);
    EXPECT_EQ(markCentre(1), red) << "the user's mark";
    EXPECT_TRUE(source->Lines().Lines()[0].BreakPoint);
    EXPECT_NE(markCentre(0), red) << "the start's mark looks like the user's";

    Press(kDebugRunMessage);
    ASSERT_TRUE(BreaksAt(1));
    Press(kDebugRunMessage);
    ASSERT_TRUE(RunsToTheEnd());
    EXPECT_FALSE(source->Lines().Lines()[0].BreakPoint) << "the start's mark stayed after the run";
    EXPECT_TRUE(source->Lines().Lines()[1].BreakPoint);
}

// A run that an error or STOP ends is over, as one that reaches its end: the current
// entry says how it ended and no button offers to go on, whether it ran or stepped there.
TEST_F(DebugWindow, ARunThatAnErrorOrStopEndsShowsItEndedWithTheButtonsOff)
{
    struct Case {
        const char* list;
        bool breakAtStart;
        const char* entry;
    };
    const Case cases[] = {
        {"10 A=1\n20 PRINT A\n30 B=1/0\n40 END\n", false, "[Error]"},
        {"10 A=1\n20 PRINT A\n30 B=1/0\n40 END\n", true, "[Error]"},
        {"10 A=1\n20 STOP\n30 END\n", false, "[Break]"},
    };
    debugWindow->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + (c.breakAtStart ? ", stepped" : ", run"));
        gPrefs.BreakAtStart = c.breakAtStart;
        StartRun(c.list);
        if (c.breakAtStart) {
            // Stepped onto the error's line, then over it.
            ASSERT_TRUE(BreaksAt(0));
            for (const int row : {1, 2}) {
                Press(kDebugStepOverMessage);
                ASSERT_TRUE(BreaksAt(row));
            }
            Press(kDebugStepOverMessage);
        }
        ASSERT_TRUE(wait_until([&] { return CurrentEntry() == c.entry; })) << CurrentEntry();
        for (const char* name : {"TBRun", "TBPause", "TBStepOver", "TBStepIn", "TBStepOut", "TBKill"}) {
            TToolButton* button = view()->ToolBar()->FindItem(name);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_FALSE(button->isEnabled()) << name;
        }
        EXPECT_EQ(BreakingRow(), -1) << "no row stands highlighted as a pause";
    }
    gPrefs.BreakAtStart = true;
}

TEST_F(DebugWindow, AfterARunTimeErrorTheButtonsReachNoMachine)
{
    // The error stands far down the list, so showing it scrolls.
    std::string list = "10 A=1\n";
    for (int line = 100; line < 1000; line += 10) list += std::to_string(line) + " REM\n";
    list += "1000 B=1/0\n";
    for (int line = 1100; line < 2000; line += 10) list += std::to_string(line) + " REM\n";
    debugWindow->Show();
    gPrefs.BreakAtStart = false;
    StartRun(list);
    ASSERT_TRUE(wait_until([&] { return runView()->RunEnded(); }));
    TSrcCodeView* source = view()->SrcCodeView();
    const int errorRow = source->Lines().Row(1000);
    ASSERT_GT(errorRow, 0);
    ASSERT_TRUE(wait_until([&] { return source->indexAt(QPoint(30, 2)).row() == errorRow; }))
        << "'sslr' brings the error's line to the top of the source list";
    EXPECT_EQ(alerts.Count(), 1u);
    EXPECT_NE(CurrentEntry(), "[Done]");

    // The next run's set-up lets go of the machine first. While the run view still
    // holds it, no button reaches it.
    view()->SetVMachine(nullptr);
    EXPECT_FALSE(view()->HasDebugger());
    Press(kDebugPauseMessage);
    ClickSource(errorRow, 3);
    Press(kDebugKillMessage);
    QApplication::processEvents();
    EXPECT_TRUE(source->Lines().Lines()[static_cast<size_t>(errorRow)].BreakPoint)
        << "the margin still marks the line in the list";
    bool reached = false;
    runView()->Session().WithMachine([&](TVMachine& machine) {
        auto* debugger = dynamic_cast<TDebugger*>(&machine);
        ASSERT_NE(debugger, nullptr);
        reached = true;
        EXPECT_NE(debugger->DebugRunMode(), DRM_STOP) << "Pause";
        EXPECT_TRUE(debugger->BreakPoints().empty()) << "the margin";
    });
    EXPECT_TRUE(reached) << "Kill left the run view's machine alone";
    EXPECT_FALSE(gAppPrivacy.Killed.load());

    // Once the run view has deleted it, the buttons reach nothing either.
    runView()->Session().QuitBasic();
    EXPECT_EQ(runView()->Session().VMachine(), nullptr);
    Press(kDebugPauseMessage);
    ClickSource(errorRow, 3);
    Press(kDebugKillMessage);
    QApplication::processEvents();
    EXPECT_FALSE(source->Lines().Lines()[static_cast<size_t>(errorRow)].BreakPoint);
    EXPECT_FALSE(gAppPrivacy.Killed.load());
    gPrefs.BreakAtStart = true;
}

TEST_F(DebugWindow, ArraysOpenIntoTheirElements)
{
    debugWindow->Show();
    gPrefs.BreakAtStart = false;
    StartRun("10 DIM X(2,3)\n20 X(1,0)=5\n");
    ASSERT_TRUE(wait_until([&] { return CurrentEntry() == "[Done]"; }));
    QTreeWidgetItem* x = view()->VarView()->VarItem("X!");
    ASSERT_NE(x, nullptr);
    EXPECT_FALSE(x->isExpanded());
    x->setExpanded(true);
    ASSERT_EQ(x->childCount(), 12);
    EXPECT_EQ(x->child(0)->text(0).toStdString(), "X!(0,0) : 0");
    EXPECT_EQ(x->child(4)->text(0).toStdString(), "X!(1,0) : 5");
    EXPECT_EQ(x->child(11)->text(0).toStdString(), "X!(2,3) : 0");
    gPrefs.BreakAtStart = true;
}

// Values that INPUT, READ, LINE INPUT and SWAP store show in their rows at the next
// break and after the end.
TEST_F(DebugWindow, TheVariableListShowsWhatStatementsStored)
{
    debugWindow->Show();
    StartRun("10 A=1:D=2\n20 INPUT B\n30 READ B$\n40 LINE INPUT C$\n50 SWAP A,D\n60 END\n70 DATA HELLO\n");
    ASSERT_TRUE(BreaksAt(0));
    for (const char* key = "7\rsay, hi\r"; *key != 0; ++key) runView()->Session().Rsrc().PushToKeyBuf(key, 1);
    Press(kDebugStepInMessage);
    ASSERT_TRUE(BreaksAt(1));
    Press(kDebugStepInMessage);
    ASSERT_TRUE(BreaksAt(2));
    EXPECT_EQ(VarRow("B!"), "B! : 7");
    Press(kDebugStepInMessage);
    ASSERT_TRUE(BreaksAt(3));
    EXPECT_EQ(VarRow("B$"), "B$ : HELLO");
    Press(kDebugRunMessage);
    ASSERT_TRUE(wait_until([&] { return CurrentEntry() == "[Done]"; }));
    EXPECT_EQ(VarRow("B!"), "B! : 7");
    EXPECT_EQ(VarRow("C$"), "C$ : say, hi");
    EXPECT_EQ(VarRow("A!"), "A! : 2");
    EXPECT_EQ(VarRow("D!"), "D! : 1");
}

// Under old listings a line that does not compile raises its error when the run
// reaches it; the list shows only the variables of the lines that compile.
TEST_F(DebugWindow, TheVariableListLeavesOutALineThatDoesNotCompile)
{
    gPrefs.OldListings = true;
    runWindow->PostMessage(platform::Message(kPrefsOldListingsChanged));
    ASSERT_TRUE(wait_until([&] { return runView()->Session().OldListings(); }));
    debugWindow->Show();
    gPrefs.BreakAtStart = false;
    StartRun("10 A=1\n20 VEC=2:B=3\n30 FORI=1TOVECTOR:PRNT%=4\n40 PRINT \"END\"\n");
    gPrefs.OldListings = false;
    gPrefs.BreakAtStart = true;
    ASSERT_TRUE(wait_until([&] { return CurrentEntry() == "[Error]"; })) << CurrentEntry();
    const QTreeWidget* list = view()->VarView();
    std::vector<std::string> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) rows.push_back(list->topLevelItem(i)->text(0).toStdString());
    EXPECT_EQ(rows, (std::vector<std::string>{"A! : 1", "B! : 3", "VEC! : 2"}));
}

// A line, a call, a return or an assignment is answered as soon as it is handed over,
// before the window's thread has done anything: the machine never waits for a
// repaint. The lists catch up at the next one.
TEST_F(DebugWindow, WaitingReportsAreAnsweredBeforeTheListsRepaint)
{
    debugWindow->Show();
    StartRun(GOSUB_PROGRAM);
    ASSERT_TRUE(BreaksAt(0));
    int64_t run = 0;
    runView()->Session().WithMachine([&](TVMachine& machine) {
        if (auto* debugger = dynamic_cast<TDebugger*>(&machine)) run = debugger->RunNumber();
    });
    ASSERT_NE(run, 0);
    const auto report = [&](uint32_t what, int32_t line) {
        platform::Message message(what);
        message.AddInt64(debug_msg::Run, run);
        if (line > 0) message.AddInt32(debug_msg::LineNum, line);
        auto channel = std::make_shared<platform::ReplyChannel>();
        EXPECT_TRUE(view()->Deliver(message, TDebugReply(channel), TDebugSink::DELIVERY_TIMEOUT));
        std::lock_guard lock(channel->mutex);
        return channel->done;
    };
    EXPECT_TRUE(report(debug_msg::CallAdded, 20));
    EXPECT_TRUE(report(debug_msg::CurLine, 100));
    EXPECT_TRUE(report(debug_msg::CallAdded, 100));
    EXPECT_TRUE(report(debug_msg::CallRemoved, 0));
    EXPECT_TRUE(report(debug_msg::CurLine, 110));
    ASSERT_TRUE(wait_until([&] { return CurrentEntry().find("110 RETURN") != std::string::npos; }));
    ASSERT_EQ(view()->CallStackView()->CallCount(), 1);
    EXPECT_EQ(view()->CallStackView()->item(0)->text().toStdString(), "20 GOSUB 100");
}

TEST_F(DebugWindow, AFirstBreakPointSkipsLeadingEmptyLines)
{
    debugWindow->Show();
    view()->SetSrcCode("\n10 A=1\n");
    EXPECT_EQ(view()->SrcCodeView()->FirstLineNum(), 10);
    EXPECT_FALSE(view()->SrcCodeView()->Lines().Lines()[0].BreakPoint);
    EXPECT_TRUE(view()->SrcCodeView()->Lines().Lines()[1].BreakPoint);
}

TEST_F(DebugWindow, TheSharedFlatToolBarSettingReachesTheOpenWindow)
{
    bool saved = true;
    if (gIAPs.GetBool("FlatToolBar", &saved) != 0) gIAPs.AddItem(new TIAPItemFlatToolBar);
    gIAPs.GetBool("FlatToolBar", &saved);
    debugWindow->Show();
    // The application takes the notice into gIAPs, then posts it to the window.
    auto announce = [&](const char* item) {
        platform::Message notice(kIAPChangedMessage);
        notice.AddString("IAP:SrcIAPItem", item);
        debugWindow->PostMessage(notice);
    };
    for (const bool flat : {!view()->ToolBar()->IsFlat(), view()->ToolBar()->IsFlat()}) {
        gIAPs.SetBool("FlatToolBar", flat);
        announce("AccKeyFormat2");
        QApplication::processEvents();
        EXPECT_NE(view()->ToolBar()->IsFlat(), flat) << "another item's notice changes nothing";
        announce("FlatToolBar");
        EXPECT_TRUE(wait_until([&] { return view()->ToolBar()->IsFlat() == flat; })) << flat;
    }
    gIAPs.SetBool("FlatToolBar", saved);
}

TEST_F(DebugWindow, TheDebugFontNoticeGivesTheListsTheSizeOfThePreferences)
{
    // 'pdfc' carries no fields: the window reads the new size from gPrefs.
    const float saved = gPrefs.DebugFontSize;
    debugWindow->Show();
    for (const float size : {23.5f, 8.0f}) {
        gPrefs.DebugFontSize = size;
        QApplication::processEvents();
        ASSERT_NE(view()->SrcCodeView()->font().pointSizeF(), size) << "the preference alone changes nothing";
        debugWindow->PostMessage(platform::Message(kPrefsDebugFontChanged));
        EXPECT_TRUE(wait_until([&] { return view()->SrcCodeView()->font().pointSizeF() == size; })) << size;
        EXPECT_EQ(view()->CallStackView()->font().pointSizeF(), size);
        EXPECT_EQ(view()->VarView()->font().pointSizeF(), size);
    }
    gPrefs.DebugFontSize = saved;
    view()->SetFontFamilyAndSize();
}

TEST_F(DebugWindow, TheToolBarHasItsSevenItemsWithTips)
{
    const char* const names[] = {"TBRun", "TBPause", "TBStepOver", "TBStepIn", "TBStepOut", "TBKill"};
    EXPECT_EQ(view()->ToolBar()->CountItems(), 7);
    for (const char* name : names) {
        TToolButton* button = view()->ToolBar()->FindItem(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->Tip().empty()) << name;
    }
}

// The buttons act on a live debugged run only, and look it: enabled from the run's
// set-up until it ends, is killed, or the next set-up lets go of its machine.
TEST_F(DebugWindow, TheToolButtonsAreEnabledOnlyWhileADebuggedRunIsLive)
{
    const char* const names[] = {"TBRun", "TBPause", "TBStepOver", "TBStepIn", "TBStepOut", "TBKill"};
    auto enabled = [&] {
        std::vector<std::string> on;
        for (const char* name : names)
            if (TToolButton* button = view()->ToolBar()->FindItem(name); button && button->isEnabled())
                on.emplace_back(name);
        return on;
    };
    const std::vector<std::string> all(std::begin(names), std::end(names));
    debugWindow->Show();
    EXPECT_TRUE(enabled().empty()) << "before any run";

    StartRun(GOSUB_PROGRAM);
    ASSERT_TRUE(BreaksAt(0));
    EXPECT_EQ(enabled(), all) << "in a break";
    Press(kDebugStepInMessage);
    ASSERT_TRUE(BreaksAt(1));
    EXPECT_EQ(enabled(), all) << "after a step";
    Press(kDebugRunMessage);
    ASSERT_TRUE(wait_until([&] { return CurrentEntry() == "[Done]"; }));
    EXPECT_TRUE(enabled().empty()) << "after the run's end";

    StartRun(GOSUB_PROGRAM);
    ASSERT_TRUE(BreaksAt(0));
    EXPECT_EQ(enabled(), all);
    Press(kDebugKillMessage);
    EXPECT_TRUE(enabled().empty()) << "after Kill";
    ASSERT_TRUE(wait_until([&] { return CurrentEntry() == "[Killed]"; }));
    EXPECT_TRUE(enabled().empty());

    StartRun(GOSUB_PROGRAM);
    ASSERT_TRUE(BreaksAt(0));
    view()->SetVMachine(nullptr);
    EXPECT_TRUE(enabled().empty()) << "the next set-up let go of the machine";
}

}  // namespace

namespace {

// The key goes where the user presses it: to the focused source list of the active
// debug window.
void press_key(TDebugWindow* window, TSrcCodeView* list, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    window->activateWindow();
    list->setFocus();
    ASSERT_TRUE(wait_until([&] { return window->isActiveWindow(); }));
    QTest::keyClick(list, key, modifiers);
}

QAction* debug_menu_item(TDebugView* view, const char* name)
{
    return view->MenuBar()->findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace

TEST_F(DebugWindow, TheKeysOfDebuggersContinueStepAndKillAndTheMenuNamesThem)
{
    struct Item {
        const char* name;
        const char* label;
        QKeySequence keys;
    };
    const Item items[] = {
        {"TBRun", "Run(R)", QKeySequence(Qt::Key_F5)},
        {"TBPause", "Pause(P)", QKeySequence()},
        {"TBStepOver", "Step Over(O)", QKeySequence(Qt::Key_F10)},
        {"TBStepIn", "Step In(I)", QKeySequence(Qt::Key_F11)},
        {"TBStepOut", "Step Out(T)", QKeySequence(Qt::SHIFT | Qt::Key_F11)},
        {"BreakPoint", "Break Point(B)", QKeySequence(Qt::Key_F9)},
        {"TBKill", "Kill(K)", QKeySequence(Qt::SHIFT | Qt::Key_F5)},
    };
    for (const Item& item : items) {
        QAction* action = debug_menu_item(view(), item.name);
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(shown_menu_text(action), item.label);
        EXPECT_EQ(action->shortcut(), item.keys) << item.name;
    }

    debugWindow->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(debugWindow.get()));
    TSrcCodeView* list = view()->SrcCodeView();
    StartRun("10 A=1\n20 GOSUB 100\n30 END\n100 B=2\n105 C=3\n110 RETURN\n");
    ASSERT_TRUE(BreaksAt(0));
    press_key(debugWindow.get(), list, Qt::Key_F10);
    ASSERT_TRUE(BreaksAt(1));
    press_key(debugWindow.get(), list, Qt::Key_F11);
    ASSERT_TRUE(BreaksAt(3)) << "into the subroutine";
    press_key(debugWindow.get(), list, Qt::Key_F11, Qt::ShiftModifier);
    ASSERT_TRUE(BreaksAt(5)) << "on its way out, at its RETURN";
    press_key(debugWindow.get(), list, Qt::Key_F5);
    ASSERT_TRUE(wait_until([&] { return CurrentEntry() == "[Done]"; }));

    StartRun(GOSUB_PROGRAM);
    ASSERT_TRUE(BreaksAt(0));
    press_key(debugWindow.get(), list, Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_TRUE(wait_until([&] { return CurrentEntry() == "[Killed]"; }));
    EXPECT_FALSE(debug_menu_item(view(), "TBRun")->isEnabled()) << "no run to continue";
}

// Between runs the source list shows the editor's list as it is edited and renumbered,
// with the break points of the list moved along.
TEST_F(DebugWindow, BetweenRunsTheSourceFollowsTheEditorAndItsRenumbering)
{
    const auto rows = [&] {
        std::vector<std::string> texts;
        for (const TSrcLine& line : view()->SrcCodeView()->Lines().Lines())
            texts.push_back((line.BreakPoint ? "* " : "") + line.Text);
        return texts;
    };
    view()->ListStateChanged({1, "", false});
    StartRun(GOSUB_PROGRAM);
    ASSERT_TRUE(BreaksAt(0));
    ClickSource(3, TSrcCodeView::MARGIN);
    view()->ListTextChanged(std::string(GOSUB_PROGRAM) + "120 REM\n");
    EXPECT_EQ(rows().size(), 5u) << "the run's own lines while it runs";
    Press(kDebugRunMessage);
    ASSERT_TRUE(BreaksAt(3)) << "at the break point set during the run";
    Press(kDebugRunMessage);
    ASSERT_TRUE(wait_until([&] { return CurrentEntry() == "[Done]"; }));
    EXPECT_EQ(rows(),
              (std::vector<std::string>{"10 A=1", "20 GOSUB 100", "30 END", "* 100 B=2", "110 RETURN", "120 REM"}));

    std::string renumbered = std::string(GOSUB_PROGRAM) + "120 REM\n";
    const std::string before = renumbered;
    ASSERT_TRUE(Renumber(renumbered, 1000, 10, 100, false).Done);
    view()->ListRenumbered(before, renumbered);
    view()->ListTextChanged(renumbered);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1000 A=1", "1100 GOSUB 1300", "1200 END", "* 1300 B=2", "1400 RETURN",
                                                "1500 REM"}));
    gPrefs.BreakAtStart = false;
    StartRun(renumbered);
    EXPECT_TRUE(BreaksAt(3)) << "the run stops at the moved break point";
    gPrefs.BreakAtStart = true;
}

// A list's break points are kept with its file: the next session, opening the same
// file, shows them and stops at them.
TEST_F(DebugWindow, BreakPointsComeBackWithTheListAfterARestart)
{
    TTempFolder settings("kivo-debug-settings");
    // The settings folder is the test's own until it ends, also when it ends early.
    struct ConfigHome {
        QByteArray old = qgetenv("XDG_CONFIG_HOME");
        ~ConfigHome()
        {
            if (old.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", old);
        }
    } home;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(settings.Path().string()));
    const std::string file = (settings.Path() / "gosub.bas").string();
    gPrefs.BreakAtStart = false;
    {
        TDebugWindow session(platform::Rect{0, 0, 599, 499});
        TDebugView* first = session.DebugView();
        first->ListStateChanged({7, file, false});
        first->ListTextChanged(GOSUB_PROGRAM);
        session.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&session));
        TSrcCodeView* list = first->SrcCodeView();
        const QRect rect = list->visualRect(list->model()->index(3, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(TSrcCodeView::MARGIN, rect.center().y()));
        EXPECT_TRUE(first->BreakPoints().Contains(100));
    }
    debugWindow = std::make_unique<TDebugWindow>(platform::Rect{0, 0, 599, 499});
    debugWindow->SetRunView(runView());
    runView()->Session().SetDebugSink(view());
    view()->ListStateChanged({1, file, false});
    view()->ListTextChanged(GOSUB_PROGRAM);
    EXPECT_TRUE(view()->SrcCodeView()->Lines().Lines()[3].BreakPoint);
    StartRun(GOSUB_PROGRAM);
    EXPECT_TRUE(BreaksAt(3));
    gPrefs.BreakAtStart = true;
}

namespace {

// Keeps the frame the native window has when it is first exposed.
class TExposeWatcher : public QObject {
public:
    TExposeWatcher(QWindow* window, QRect* exposedAt) : QObject(window), mWindow(window), mExposedAt(exposedAt) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mWindow && event->type() == QEvent::Expose && mExposedAt->isNull())
            *mExposedAt = mWindow->geometry();
        return false;
    }

private:
    QWindow* mWindow;
    QRect* mExposedAt;
};

}  // namespace

// The application places the window as it first shows, where the other windows are by
// then: the place is taken before the window appears, and never again once the user
// may have moved it.
TEST_F(DebugWindow, ItIsPlacedOnceAsItFirstShows)
{
    TDebugWindow window(platform::Rect{0, 0, 599, 499});
    int placings = 0;
    QRect exposedAt;
    window.winId();
    window.windowHandle()->installEventFilter(new TExposeWatcher(window.windowHandle(), &exposedAt));
    window.PlaceAtFirstShow([&] {
        ++placings;
        window.setGeometry(QRect(200, 150, 600, 500));
    });
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(placings, 1);
    EXPECT_EQ(exposedAt, QRect(200, 150, 600, 500)) << "placed before it shows";
    EXPECT_EQ(window.geometry(), QRect(200, 150, 600, 500));

    window.Hide();
    window.setGeometry(QRect(40, 60, 600, 500));
    window.Show();
    QApplication::processEvents();
    EXPECT_EQ(placings, 1);
    EXPECT_EQ(window.geometry(), QRect(40, 60, 600, 500)) << "where it was left";
}
