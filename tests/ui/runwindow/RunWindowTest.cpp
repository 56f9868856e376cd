// The run window: its menu bar and maximize, the close box, notices, the screen a real
// program leaves in it, and a Kill that does not wait for a busy machine.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "machine/devices/BasicRsrc.h"
#include "machine/screen/GraphicsPalette.h"
#include "tests/TestPaths.h"
#include "tests/ui/GatedDebugSink.h"
#include "tests/ui/MenuText.h"
#include "tests/ui/RecordingTarget.h"
#include "tests/ui/runwindow/RunWindowTesting.h"
#include "ui/guibase/QuestionBar.h"
#include "ui/runwindow/RunWindow.h"

using namespace run_window_testing;

namespace {

QStringList menu_labels(const TRunWindow& window)
{
    QStringList labels;
    for (QAction* menu : window.MenuBar()->actions()) {
        labels << QString::fromStdString(shown_menu_text(menu));
        for (QAction* item : menu->menu()->actions()) labels << QString::fromStdString(shown_menu_text(item));
    }
    return labels;
}

class RunWindow : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (window) window->RunView()->Session().KillBasic();
        window.reset();
    }
    void Open()
    {
        window = std::make_unique<TRunWindow>(platform::Rect{20, 40, 300, 300}, &alerts);
        window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    TRecordingAlertSink alerts;
    std::unique_ptr<QWidget> editor;  // outlives the window whose bar follows its bar
    std::unique_ptr<TRunWindow> window;
};

// The window system maximizes the window (as a window manager's maximize button
// does): the window stays maximized, the menu bar stays, and the view takes the rest
// of the window; restored, the window has its size back.
TEST_F(RunWindow, AMaximizeFromTheWindowSystemMaximizesTheWindow)
{
    Open();
    TRunView* view = window->RunView();
    const QSize normal = window->size();
    const int bar = window->MenuBar()->height();
    window->windowHandle()->setWindowStates(Qt::WindowMaximized);
    ASSERT_TRUE(wait_until([&] { return window->isMaximized() && window->size() != normal; }));
    EXPECT_TRUE(window->MenuBar()->isVisible());
    EXPECT_EQ(view->geometry(), QRect(0, bar + 1, window->width(), window->height() - bar - 1));
    window->windowHandle()->setWindowStates(Qt::WindowNoState);
    ASSERT_TRUE(wait_until([&] { return !window->isMaximized() && window->size() == normal; }));
}

// The close box with a program running asks whether to stop it: "Stop" kills the run
// and hides the window, "Cancel" (or Escape) leaves both as they were. With no run the
// window just hides.
TEST_F(RunWindow, CloseBoxAsksToStopARunningProgram)
{
    struct Case {
        const char* name;
        bool running;
        const char* button;  // the label of the alert's button to press, null for Escape
        bool hidden;
        bool ended;
    };
    const Case cases[] = {
        {"Stop", true, "Stop", true, true},
        {"Cancel", true, "Cancel", false, false},
        {"Escape", true, nullptr, false, false},
        {"no run", false, nullptr, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        TRunView* view = window->RunView();
        if (c.running) {
            ASSERT_TRUE(start_run(*view, "10 PRINT \"RUNNING\"\n20 GOTO 20\n"));
        }
        bool asked = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            answer.stop();
            asked = true;
            EXPECT_NE(box->text().toStdString().find("still running"), std::string::npos);
            if (!c.button) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* button : box->buttons())
                if (button->text().startsWith(QLatin1String(c.button))) button->click();
        });
        answer.start(5);
        window->close();
        ASSERT_TRUE(wait_until([&] { return window->isHidden() == c.hidden && (asked || !c.running); }));
        answer.stop();
        QTest::qWait(50);
        EXPECT_EQ(asked, c.running);
        EXPECT_EQ(window->isHidden(), c.hidden);
        EXPECT_EQ(view->RunEnded(), c.ended);
        if (c.running && !c.ended) {
            EXPECT_FALSE(gAppPrivacy.Killed.load());
        }
        view->Session().KillBasic();
        window.reset();
    }
}

TEST_F(RunWindow, OnlyTheAcceleratorFormatNoticeRebuildsTheMenus)
{
    Open();
    const QStringList before = menu_labels(*window);
    // A mark on the first menu's action, since a rebuilt menu may reuse its address.
    QAction* firstMenu = window->MenuBar()->actions().front();
    firstMenu->setProperty("kivo-test-old-menu", true);
    platform::Message flat(kIAPChangedMessage);
    flat.AddString("IAP:SrcIAPItem", "FlatToolBar");
    window->IAPChanged(&flat);
    EXPECT_EQ(window->MenuBar()->actions().front(), firstMenu) << "the menus stay as they are";
    EXPECT_EQ(menu_labels(*window), before);

    platform::Message format(kIAPChangedMessage);
    format.AddString("IAP:SrcIAPItem", "AccKeyFormat2");
    window->IAPChanged(&format);
    EXPECT_EQ(menu_labels(*window), before) << "rebuilt with the same format";
    EXPECT_FALSE(window->MenuBar()->actions().front()->property("kivo-test-old-menu").isValid()) << "rebuilt whole";
}

// Alt with a menu's letter opens that menu; every other key stays the program's: Alt
// with another letter, and F10, which is the machine's function key 10.
TEST_F(RunWindow, AltWithAMenusLetterOpensItAndOtherKeysReachTheProgram)
{
    Open();
    window->activateWindow();
    TRunView* view = window->RunView();
    view->setFocus();
    ASSERT_TRUE(wait_until([&] { return window->isActiveWindow() && view->hasFocus(); }));
    TBasicRsrc& rsrc = view->Session().Rsrc();
    rsrc.SetFuncKeyStr(10, "T");
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* menu;  // shown title; null: no menu opens
        std::string typed;
    };
    const Case cases[] = {
        {Qt::Key_1, Qt::AltModifier, "FDD1(1)", ""}, {Qt::Key_2, Qt::AltModifier, "FDD2(2)", ""},
        {Qt::Key_C, Qt::AltModifier, "Copy(C)", ""}, {Qt::Key_W, Qt::AltModifier, "Window(W)", ""},
        {Qt::Key_Z, Qt::AltModifier, nullptr, "z"},  {Qt::Key_F10, Qt::NoModifier, nullptr, "T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        rsrc.ClearKeyBuf();
        QTest::keyClick(view, c.key, c.modifiers);
        QApplication::processEvents();
        std::string open = "no menu";
        for (QAction* title : window->MenuBar()->actions())
            if (title->menu()->isVisible()) open = shown_menu_text(title);
        EXPECT_EQ(open, c.menu ? c.menu : "no menu");
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        std::string typed;
        for (std::string key; !(key = rsrc.PopFromKeyBufWithTimeout(0)).empty();) typed += key;
        EXPECT_EQ(typed, c.typed);
    }
}

// A menu opened with Alt and its letter and closed with one Escape gives the keys back
// to the program: the next arrow and letter reach it, not the menu bar. (The offscreen
// platform leaves the window inactive once a menu has closed: the keys go where the
// window's own focus is, as they would in the active window.)
TEST_F(RunWindow, OneEscapeThatClosesAMenuGivesTheKeysBackToTheProgram)
{
    Open();
    TRunView* view = window->RunView();
    TBasicRsrc& rsrc = view->Session().Rsrc();
    auto typed = [&] {
        std::string keys;
        for (std::string key; !(key = rsrc.PopFromKeyBufWithTimeout(0)).empty();) keys += key;
        return keys;
    };
    rsrc.ClearKeyBuf();
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_A);
    const std::string upAndA = typed();
    ASSERT_FALSE(upAndA.empty());
    for (const Qt::Key title : {Qt::Key_C, Qt::Key_1, Qt::Key_W}) {
        SCOPED_TRACE(QKeySequence(title | Qt::AltModifier).toString().toStdString());
        window->activateWindow();
        view->setFocus();
        ASSERT_TRUE(wait_until([&] { return window->isActiveWindow() && view->hasFocus(); }));
        QTest::keyClick(view, title, Qt::AltModifier);
        ASSERT_TRUE(wait_until([] { return QApplication::activePopupWidget() != nullptr; }));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        ASSERT_TRUE(wait_until([] { return QApplication::activePopupWidget() == nullptr; }));
        QApplication::processEvents();
        rsrc.ClearKeyBuf();
        EXPECT_EQ(window->focusWidget(), view);
        QTest::keyClick(window->focusWidget(), Qt::Key_Up);
        QTest::keyClick(window->focusWidget(), Qt::Key_A);
        EXPECT_EQ(typed(), upAndA);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no key opened a menu";
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
}

// While a run's question waits in the bar, Escape typed on the screen is the
// program's: a game that polls INKEY$ reads it and the question stays. It answers the
// question only once the user has clicked on the bar, and a click on the screen gives
// it back to the program.
TEST_F(RunWindow, EscapeOnTheScreenIsTheProgramsWhileARunsQuestionWaits)
{
    Open();
    editor = std::make_unique<QWidget>();
    auto* leader = new TQuestionBar(editor.get());
    window->FollowQuestions(leader);
    TQuestionBar* bar = window->Questions();
    TRunView* view = window->RunView();
    window->activateWindow();
    view->setFocus();
    ASSERT_TRUE(wait_until([&] { return window->isActiveWindow() && view->hasFocus(); }));
    ASSERT_TRUE(start_run(*view, "10 A$=INKEY$:IF A$=\"\" THEN 10\n20 PRINT \"GOT\";ASC(A$)\n30 GOTO 10\n"))
        << alerts.Last();
    platform::AlertContent question;
    question.text = "Save the changes?";
    question.buttons = {{"Cancel", 'c'}, {"No", 'n'}, {"Yes", 'y'}};
    question.escapeIndex = 0;
    std::vector<int32_t> answers;
    const auto ask = [&] { leader->Present(question, [&](int32_t answer) { answers.push_back(answer); }); };
    ask();
    ASSERT_TRUE(wait_until([&] { return !bar->isHidden(); }));

    QTest::keyClick(view, Qt::Key_Escape);
    ASSERT_TRUE(wait_until([&] { return screen_shows(*view, "GOT 27"); })) << screen_of(*view);
    QTest::keyClick(view, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(answers.empty()) << "Escape on the screen answered the question";
    EXPECT_EQ(leader->Waiting(), 1u);

    // Into the bar (its text, not a button) and out again to the screen.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 3, bar->height() / 2));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(view, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(answers.empty()) << "a click on the screen gives Escape back to the program";

    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 3, bar->height() / 2));
    view->Session().Rsrc().ClearKeyBuf();
    QTest::keyClick(view, Qt::Key_Escape);
    ASSERT_EQ(answers, std::vector<int32_t>{0}) << "after a click on the bar, Escape answers it";
    EXPECT_TRUE(bar->isHidden());

    // The next question starts with the keys on the screen again.
    ask();
    ASSERT_TRUE(wait_until([&] { return !bar->isHidden(); }));
    QTest::keyClick(view, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(answers.size(), 1u);
    leader->WithdrawAll();
}

TEST_F(RunWindow, QuitStoresTheFrame)
{
    Open();
    window->MoveTo(platform::Point{33, 55});
    const platform::Rect frame = window->Frame();
    EXPECT_TRUE(window->Quit());
    EXPECT_EQ(gExitStates.RunWindowFrame.left, frame.left);
    EXPECT_EQ(gExitStates.RunWindowFrame.bottom, frame.bottom);
}

TEST_F(RunWindow, ShowsTheScreenAProgramLeaves)
{
    Open();
    std::ifstream file(test_paths::FixtureDir() + "/ui/screen.bas", std::ios::binary);
    std::ostringstream list;
    list << file.rdbuf();
    TRunView* view = window->RunView();
    ASSERT_TRUE(start_run(*view, list.str())) << alerts.Last();
    ASSERT_TRUE(wait_until([&] { return view->RunEnded(); }));
    EXPECT_TRUE(alerts.Alerts().empty()) << alerts.Last();
    EXPECT_TRUE(screen_shows(*view, "漢字")) << screen_of(*view);
    // LINE (40,80)-(300,80),2 in the 200-line mode: screen rows 160 and 161.
    const QRgb red = digital_colour(2).red << 16 | digital_colour(2).green << 8 | digital_colour(2).blue;
    EXPECT_TRUE(wait_until([&] { return (view->BackBuffer().pixel(170, 160) & 0xFFFFFF) == red; }));
    EXPECT_EQ(window->windowTitle().toStdString(), "DISK-BASIC - Kivo-BASIC (Run Window)");
}

TEST_F(RunWindow, KillReturnsAtOnceWhileTheMachineIsBusyAndTheRunEndsAfterwards)
{
    Open();
    TRunView* view = window->RunView();
    TGatedDebugSink debug;
    view->Session().SetDebugSink(&debug);
    gExitStates.UseDebugger = true;
    const bool started = start_run(*view, "10 PRINT \"BEFORE\"\n20 GOTO 10\n");
    gExitStates.UseDebugger = false;
    ASSERT_TRUE(started) << alerts.Last();
    ASSERT_TRUE(debug.gate.WaitUntilEntered());

    EXPECT_TRUE(view->Session().KillBasic());
    EXPECT_FALSE(debug.gate.IsOpen()) << "Kill waited for the busy machine";
    EXPECT_TRUE(gAppPrivacy.Killed.load());
    EXPECT_EQ(view->Session().VMachine(), nullptr);
    // The window goes on answering while the machine is still busy.
    window->MoveTo(platform::Point{30, 50});
    QApplication::processEvents();
    EXPECT_EQ(window->Frame().left, 30);

    // Once its report is through, the killed machine ends and says so on the screen.
    debug.gate.Open();
    ASSERT_TRUE(wait_until([&] { return screen_shows(*view, "Ok"); })) << screen_of(*view);
    EXPECT_FALSE(debug.gate.OpenedByGuard());
    view->Session().QuitBasic();
    view->Session().SetDebugSink(nullptr);
    gAppPrivacy.Killed = false;
}

}  // namespace

namespace {

// Ctrl+R in the run window runs the list again and Ctrl+Q quits once the program has
// ended; while it runs, each is the program's key (as every Ctrl key but C, its
// control code) and nothing else happens.
TEST_F(RunWindow, CtrlRAndCtrlQActAsInTheMainWindowOnlyOnceTheProgramHasEnded)
{
    struct Case {
        Qt::Key key;
        const char* typed;  // what the program reads of it
        uint32_t sent;      // to the application, once the program has ended
    };
    const Case cases[] = {
        {Qt::Key_R, "K 18", kRunListAgainMessage},
        {Qt::Key_Q, "K 17", platform::kQuitRequestedMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Open();
        RecordingTarget app;
        window->SetApplicationTarget(platform::Messenger(&app.handler));
        TRunView* view = window->RunView();
        ASSERT_TRUE(start_run(*view, "10 A$=INPUT$(1)\n20 PRINT \"K\";ASC(A$)\n"));
        QTest::keyClick(view, c.key, Qt::ControlModifier);
        ASSERT_TRUE(wait_until([&] { return screen_shows(*view, c.typed); })) << screen_of(*view);
        ASSERT_TRUE(wait_until([&] { return view->Session().MachineEnded(); }));
        QApplication::processEvents();
        EXPECT_TRUE(app.Drain().empty());

        QTest::keyClick(view, c.key, Qt::ControlModifier);
        ASSERT_TRUE(wait_until([&] { return !app.Drain().empty(); }));
        EXPECT_EQ(app.Drain().front().what, c.sent);
        EXPECT_EQ(app.Drain().size(), 1u);
        view->Session().KillBasic();
        window.reset();
    }
}

QAction* printer_output_item(const TRunWindow& window)
{
    QAction* printer = nullptr;
    for (QAction* menu : window.MenuBar()->actions()) {
        for (QAction* item : menu->menu()->actions()) {
            if (shown_menu_text(item).find("Printer Output") != std::string::npos) printer = item;
        }
    }
    return printer;
}

TEST_F(RunWindow, PrinterOutputOfARunThatPrintedNothingSaysSo)
{
    Open();
    QAction* printer = printer_output_item(*window);
    ASSERT_NE(printer, nullptr) << menu_labels(*window).join(" | ").toStdString();
    printer->trigger();
    ASSERT_TRUE(wait_until([&] { return alerts.Count() == 1; }));
    EXPECT_NE(alerts.Last().find("printed nothing"), std::string::npos) << alerts.Last();
}

// What a run printed is shown in the application's own read-only window, with no
// desktop viewer needed.
TEST_F(RunWindow, PrinterOutputShowsWhatTheRunPrintedInAWindowOfItsOwn)
{
    Open();
    QTemporaryDir folder;
    TRunView* view = window->RunView();
    view->Session().SetOldListings(true);
    view->Session().SetPrinterFolder(folder.path().toStdString());
    ASSERT_TRUE(start_run(*view, "10 LPRINT \"HELLO\"\n20 LPRINT \"\u6F22\u5B57\"\n"));
    std::string printed;
    ASSERT_TRUE(wait_until([&] {
        std::ifstream file(view->Session().PrinterFile(), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        printed = bytes.str();
        return printed.find("\u6F22\u5B57") != std::string::npos && screen_shows(*view, "Ok");
    }));
    QAction* printer = printer_output_item(*window);
    ASSERT_NE(printer, nullptr);
    printer->trigger();
    ASSERT_TRUE(wait_until([&] { return view->PrinterOutputWin() && view->PrinterOutputWin()->isVisible(); }));
    EXPECT_EQ(alerts.Count(), 0);
    EXPECT_EQ(view->PrinterOutputWin()->TextView()->toPlainText().toStdString(), printed);
    EXPECT_NE(printed.find("HELLO"), std::string::npos);
    EXPECT_TRUE(view->PrinterOutputWin()->TextView()->isReadOnly());
    view->PrinterOutputWin()->Hide();
}

}  // namespace
