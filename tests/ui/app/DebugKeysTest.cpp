// The debugger's keys in the whole application: while a debugged run waits in a break
// or for the keys of an INPUT, each of them acts or is refused with a word, pressed in
// the debug window, the run window or the main window alike; none of them reaches the
// program, which reads only what the user types for it.

#include <gtest/gtest.h>

#include <QMenuBar>
#include <algorithm>
#include <functional>
#include <string>

#include "ShellTesting.h"
#include "debugger/Debugger.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/devices/ScreenText.h"
#include "ui/app/AppMessages.h"
#include "ui/app/BasicApp.h"
#include "ui/app/KivoBasicWindow.h"
#include "ui/debugwindow/CallStackView.h"
#include "ui/debugwindow/DebugView.h"
#include "ui/debugwindow/DebugWindow.h"
#include "ui/debugwindow/SrcCodeView.h"
#include "ui/runwindow/RunWindow.h"

namespace {

using namespace shell_testing;

const char* const kInputList = "10 A=1\n"
                               "20 INPUT \"NAME\";P$\n"
                               "30 PRINT \"[\";P$;\"]\"\n"
                               "40 END\n";

enum class Where { Debug, Run, Main };
enum class Waits { Break, Input };

class DebugKeys : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        gExitStates.UseDebugger = true;
        gPrefs.BreakAtStart = true;
        app = std::make_unique<TBasicApp>();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (app && !app->IsQuitting()) app->Quit();
        app.reset();
        ShellFixture::TearDown();
    }
    TKivoBasicView* Editor() const { return app->MainWindow()->BasicView(); }
    TRunView* RunView() const { return app->RunWindow()->RunView(); }
    TDebugWindow* DebugWindow() const { return dynamic_cast<TDebugWindow*>(app->DebugWindow()); }
    TDebugView* Debug() const { return DebugWindow()->DebugView(); }
    TBasicRsrc& Rsrc() const { return RunView()->Session().Rsrc(); }
    std::string Screen() const { return shown_screen_text(Rsrc()); }
    std::string Status() const { return Debug()->StatusLine()->text().trimmed().toStdString(); }
    bool Killed() const { return Debug()->CallStackView()->count() > 0 && !Debug()->HasDebugger(); }
    bool BreaksOn(int32_t line) const
    {
        if (Debug()->Stand() != TDebugStand::Break) return false;
        for (const TSrcLine& row : Debug()->SrcCodeView()->Lines().Lines())
            if (row.Breaking) return row.LineNum == line;
        return false;
    }
    std::vector<int32_t> MachineBreakPoints() const
    {
        std::vector<int32_t> lines;
        RunView()->Session().WithMachine([&](TVMachine& machine) {
            if (auto* debugger = dynamic_cast<TDebugger*>(&machine)) lines = debugger->BreakPoints();
        });
        return lines;
    }
    // The run of the list waits on line 20: in a break before its INPUT, or in it.
    void RunUntil(Waits waits)
    {
        Editor()->TextView()->SetText(kInputList);
        app->MainWindow()->PostMessage(kRunMessage, Editor());
        ASSERT_TRUE(wait_until([&] { return BreaksOn(10); }));
        Debug()->Command(TDebugCommand::StepOver);
        ASSERT_TRUE(wait_until([&] { return BreaksOn(20); }));
        if (waits == Waits::Input) {
            Debug()->Command(TDebugCommand::StepOver);
            ASSERT_TRUE(wait_until([&] { return Debug()->Stand() == TDebugStand::Input; }));
        }
        // Whatever the windows did, the key is pressed where the case says.
        QApplication::processEvents();
    }
    // The key as the user presses it: in the active window, at its focused widget.
    void Press(Where where, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QWidget* window = where == Where::Debug ? static_cast<QWidget*>(DebugWindow())
                          : where == Where::Run ? static_cast<QWidget*>(app->RunWindow())
                                                : static_cast<QWidget*>(app->MainWindow());
        QWidget* target = where == Where::Debug ? static_cast<QWidget*>(Debug()->SrcCodeView())
                          : where == Where::Run ? static_cast<QWidget*>(RunView())
                                                : static_cast<QWidget*>(Editor()->TextView());
        window->show();
        window->activateWindow();
        target->setFocus();
        ASSERT_TRUE(wait_until([&] { return window->isActiveWindow() && QApplication::focusWidget() == target; }));
        // The list's caret on line 20, for F9 in the main window.
        if (where == Where::Main) Editor()->TextView()->Select(7, 7);
        QTest::keyClick(target, key, modifiers);
    }

    std::unique_ptr<TBasicApp> app;
};

TEST_F(DebugKeys, EveryDebuggerKeyActsOrIsRefusedInEveryWindowAndNeverReachesTheProgram)
{
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key keys[] = {
        {"F5", Qt::Key_F5, {}},
        {"F10", Qt::Key_F10, {}},
        {"F11", Qt::Key_F11, {}},
        {"Shift+F11", Qt::Key_F11, Qt::ShiftModifier},
        {"Shift+F5", Qt::Key_F5, Qt::ShiftModifier},
        {"F9", Qt::Key_F9, {}},
    };
    const char* const kInputRefusal = "The program waits for input";
    const std::function<bool()> inInput = [&] { return Debug()->Stand() == TDebugStand::Input; };
    const std::function<bool()> killed = [&] { return Killed(); };
    const std::function<bool()> breakPointOn20 = [&] {
        const std::vector<int32_t> lines = MachineBreakPoints();
        return Debug()->BreakPoints().Contains(20) && std::find(lines.begin(), lines.end(), 20) != lines.end();
    };
    // What each key does where the run waits: the outcome it leads to, or the word
    // that refuses it.
    struct Outcome {
        std::function<bool()> reached;
        const char* refusal;
    };
    const auto outcome = [&](const std::string& key, Waits waits) -> Outcome {
        if (key == "Shift+F5") return {killed, nullptr};
        if (key == "F9") return {breakPointOn20, nullptr};
        if (waits == Waits::Input) return {inInput, kInputRefusal};
        // From the break before the INPUT, Run and every step run into the INPUT.
        return {inInput, nullptr};
    };
    const Where windows[] = {Where::Debug, Where::Run, Where::Main};
    const char* const windowNames[] = {"debug", "run", "main"};
    for (const Waits waits : {Waits::Break, Waits::Input}) {
        for (int w = 0; w < 3; ++w) {
            for (const Key& key : keys) {
                SCOPED_TRACE(std::string(windowNames[w]) + " window, " + key.name +
                             (waits == Waits::Break ? ", in a break" : ", in INPUT"));
                RunUntil(waits);
                if (HasFatalFailure()) return;
                const Outcome expected = outcome(key.name, waits);
                Press(windows[w], key.key, key.modifiers);
                if (HasFatalFailure()) return;
                EXPECT_TRUE(wait_until(expected.reached));
                if (expected.refusal != nullptr)
                    EXPECT_NE(Status().find(expected.refusal), std::string::npos) << Status();
                else
                    EXPECT_EQ(Status().find(kInputRefusal), std::string::npos) << Status();
                // Nothing typed for the program (Kill's own line feed ends a waiting INPUT).
                EXPECT_LE(Rsrc().KeyBuffer.Size(), killed() ? 1u : 0u);
                EXPECT_FALSE(app->RunWindow()->isFullScreen());
                EXPECT_EQ(app->MainWindow()->findChild<QMenuBar*>()->activeAction(), nullptr) << "no menu opened";
                if (killed()) continue;
                // The program reads what the user types in the run window, and only that.
                if (Debug()->Stand() == TDebugStand::Break) Debug()->Command(TDebugCommand::Run);
                ASSERT_TRUE(wait_until(inInput));
                Rsrc().PushToKeyBuf("ok", 2);
                Rsrc().PushToKeyBuf("\n", 1);
                ASSERT_TRUE(wait_until([&] { return Screen().find("[ok]") != std::string::npos || BreaksOn(30); }))
                    << Screen();
                if (BreaksOn(30)) Debug()->Command(TDebugCommand::Run);
                ASSERT_TRUE(wait_until([&] { return Screen().find("[ok]") != std::string::npos; })) << Screen();
                EXPECT_NE(Screen().find("NAME? ok\n"), std::string::npos) << Screen();
                // The break point of F9 goes again, for the next case.
                if (Debug()->BreakPoints().Contains(20)) {
                    platform::Message clear(kBreakPointChanged);
                    clear.AddInt32("LineNum", 20);
                    clear.AddBool("BPSet", false);
                    Debug()->MessageReceived(&clear);
                }
            }
        }
    }
}

// Without a debugged run the keys are the windows' own again: the run window's F-keys
// type their strings for the program, and F10 opens the main window's first menu.
TEST_F(DebugKeys, WithoutADebuggedRunTheKeysAreTheWindowsOwn)
{
    gExitStates.UseDebugger = false;
    Editor()->TextView()->SetText("10 A$=INPUT$(1)\n20 PRINT \"<\";A$;\">\"\n");
    app->MainWindow()->PostMessage(kRunMessage, Editor());
    ASSERT_TRUE(wait_until([&] { return RunView()->Session().VMachine() != nullptr; }));
    Press(Where::Run, Qt::Key_F10, {});
    ASSERT_TRUE(wait_until([&] { return Screen().find('<') != std::string::npos; })) << Screen();

    Press(Where::Main, Qt::Key_F10, {});
    EXPECT_TRUE(wait_until([&] { return app->MainWindow()->findChild<QMenuBar*>()->activeAction() != nullptr; }));
    app->MainWindow()->findChild<QMenuBar*>()->setActiveAction(nullptr);

    // A debugged run that a run-time error ended gives the keys back too.
    gExitStates.UseDebugger = true;
    gPrefs.BreakAtStart = false;
    Editor()->TextView()->SetText("10 A=1/0\n");
    app->MainWindow()->PostMessage(kRunMessage, Editor());
    ASSERT_TRUE(wait_until([&] { return RunView()->Session().VMachine() != nullptr && RunView()->RunEnded(); }));
    EXPECT_EQ(Debug()->Stand(), TDebugStand::None);
    Press(Where::Main, Qt::Key_F10, {});
    EXPECT_TRUE(wait_until([&] { return app->MainWindow()->findChild<QMenuBar*>()->activeAction() != nullptr; }));
}

}  // namespace

namespace {

// The block of the cursor as the run window's picture shows it: none of the cell's
// pixels of the background, which the empty cell after it shows.
bool cursor_block_shown(TRunView& view, int cell)
{
    const TScreenSnapshot shot = view.Session().WholeScreen();
    const QImage& picture = view.BackBuffer();
    const int left = (cell % shot.TxtCols) * shot.CellWidth;
    const int top = (cell / shot.TxtCols) * shot.CellHeight;
    const QRgb background = picture.pixel(left + shot.CellWidth + 1, top + 1);
    for (int y = top; y < top + shot.CellHeight; ++y)
        for (int x = left; x < left + shot.CellWidth; ++x)
            if (picture.pixel(x, y) == background) return false;
    return true;
}

// A step onto an INPUT: the run window, brought forward for the answer, shows its
// cursor blinking after the prompt.
TEST_F(DebugKeys, AStepOntoAnInputShowsTheCursorAtItsPrompt)
{
    RunUntil(Waits::Input);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wait_until([&] { return Screen().find("NAME?") != std::string::npos; })) << Screen();
    const int cell = Rsrc().CsrIdx;
    EXPECT_TRUE(Rsrc().CsrShown.load());
    // It blinks: shown within two blinks, as the last frame drew it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cursor_block_shown(*RunView(), cell); }, 3000));
}

}  // namespace
