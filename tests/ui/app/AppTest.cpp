// The application object: start-up with and without the splash, the frames stored at
// quit and used at the next start, runs from the editor (typed list, Run, Kill, the
// machine's requests), and requests that wait while a compile-error alert is open.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <vector>

#include "ShellTesting.h"
#include "document/ListQuestions.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/devices/ScreenText.h"
#include "platform/Modifiers.h"
#include "session/AutoBackup.h"
#include "tests/ui/GatedDebugSink.h"
#include "ui/app/AppMessages.h"
#include "ui/app/AppStart.h"
#include "ui/app/BasicApp.h"
#include "ui/app/DebugWindowMetrics.h"
#include "ui/app/DebugWindowPlace.h"
#include "ui/app/DesktopOpens.h"
#include "ui/app/EditorMetrics.h"
#include "ui/app/FirstStartFrames.h"
#include "ui/app/KivoBasicWindow.h"
#include "ui/app/SplashWindow.h"
#include "ui/appdialogs/AppDialogs.h"
#include "ui/debugwindow/DebugView.h"
#include "ui/debugwindow/DebugWindow.h"
#include "ui/debugwindow/SrcCodeView.h"
#include "ui/guibase/GeometryQt.h"
#include "ui/guibase/MessageFilter.h"
#include "ui/runwindow/RunWindow.h"
#include "ui/widgets/TextViewerWindow.h"

namespace {

using namespace shell_testing;

class App : public ShellFixture {
protected:
    void TearDown() override
    {
        if (app && !app->IsQuitting()) app->Quit();
        app.reset();
        ShellFixture::TearDown();
    }
    void Start()
    {
        app = std::make_unique<TBasicApp>();
        QApplication::processEvents();
    }
    TKivoBasicView* Editor() const { return app->MainWindow()->BasicView(); }
    TRunView* RunView() const { return app->RunWindow()->RunView(); }
    std::string Screen() const { return shown_screen_text(RunView()->Session().Rsrc()); }
    // Runs the list as the Run item does.
    void Run(const std::string& list)
    {
        Editor()->TextView()->SetText(list);
        app->MainWindow()->PostMessage(kRunMessage, Editor());
    }
    bool Ended() const { return RunView()->Session().VMachine() != nullptr && RunView()->RunEnded(); }
    // Starts with `lists` on the command line; the lists meant for instances of their
    // own gather in `elsewhere`, the numbers those instances are to take in `numbers`.
    void NameOnTheCommandLine(const std::vector<std::string>& lists)
    {
        std::vector<std::string> arguments = {"kivo-basic"};
        arguments.insert(arguments.end(), lists.begin(), lists.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        elsewhere.clear();
        numbers.clear();
        post_desktop_opens(*app, static_cast<int>(argv.size()), argv.data(),
                           [this](const std::string& path, int instance) {
                               elsewhere.push_back(path);
                               numbers.push_back(instance);
                               return true;
                           });
    }

    std::unique_ptr<TBasicApp> app;
    std::vector<std::string> elsewhere;
    std::vector<int> numbers;
};

// Ctrl on a recent list, Alt on a drop and the reset keys at start ask the held keys.
TEST_F(App, AStartAsMainDoesReadsTheHeldKeys)
{
    platform::set_modifier_reader(nullptr);
    char name[] = "kivo-basic";
    char* argv[] = {name, nullptr};
    prepare_application(1, argv);
    gPrefs.ShowSplash = false;
    Start();
    QWindow* window = app->MainWindow()->windowHandle();
    ASSERT_TRUE(window);
    QTest::keyPress(window, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(platform::modifiers() & platform::kCommandKey, platform::kCommandKey);
    QTest::keyRelease(window, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(platform::modifiers() & platform::kCommandKey, 0u);
    platform::set_modifier_reader(nullptr);
}

TEST_F(App, FirstStartPutsTheWindowsAtTheDefaultFrames)
{
    Start();
    EXPECT_EQ(app->MainWindow()->Frame().left, 5);
    EXPECT_EQ(app->MainWindow()->Frame().top, 24);
    // The 1024 x 768 screen has no room for the run window beside the editor: it goes to
    // the right edge, leaving the left of the list showing.
    EXPECT_EQ(app->RunWindow()->Frame().right, 1023 - 5);
    EXPECT_EQ(app->RunWindow()->Frame().top, 44);
    EXPECT_FALSE(app->MainWindow()->IsHidden());
    EXPECT_TRUE(app->RunWindow()->IsHidden()) << "the run window waits hidden for the first run";
}

TEST_F(App, QuitStoresTheFramesAndTheNextStartUsesThem)
{
    Start();
    app->MainWindow()->MoveTo({100, 120});
    app->RunWindow()->MoveTo({200, 220});
    const platform::Rect debugFrame = app->DebugWindow()->Frame();
    app->Quit();
    EXPECT_TRUE(gAppPrivacy.Quitting);
    EXPECT_EQ(gExitStates.MainWindowFrame.left, 100);
    EXPECT_EQ(gExitStates.MainWindowFrame.top, 120);
    EXPECT_EQ(gExitStates.RunWindowFrame.left, 200);
    EXPECT_EQ(gExitStates.RunWindowFrame.top, 220);
    EXPECT_EQ(gExitStates.DebugWindowFrame, debugFrame);
    ASSERT_EQ(gExitStates.SaveToFile(), 0);
    app.reset();

    gExitStates = TExitStates();
    gAppPrivacy.Quitting = false;
    // Its result is not looked at: a file without panel folders reads as incomplete.
    gExitStates.LoadFromFile();
    ASSERT_EQ(gExitStates.MainWindowFrame.left, 100);
    Start();
    EXPECT_EQ(app->MainWindow()->Frame().left, 100);
    EXPECT_EQ(app->MainWindow()->Frame().top, 120);
    EXPECT_EQ(app->RunWindow()->Frame().left, 200);
    EXPECT_EQ(app->RunWindow()->Frame().top, 220);
}

// On the 1024 x 768 test screen, with no saved frames: the editor shows at least 80
// whole columns, with the scroll bar of a long list, and 25 lines, the run window opens
// at 1x (the largest zoom that fits) right of the editor's corner, and every window is
// whole on the screen.
TEST_F(App, FirstStartSizesTheWindowsForTheScreen)
{
    Start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    TKivoBasicWindow* main = app->MainWindow();
    TRunWindow* run = app->RunWindow();
    run->Show();
    app->DebugWindow()->Show();
    QApplication::processEvents();
    for (QWidget* window :
         {static_cast<QWidget*>(main), static_cast<QWidget*>(run), static_cast<QWidget*>(app->DebugWindow())})
        EXPECT_TRUE(screen.contains(window->frameGeometry())) << window->objectName().toStdString();

    const TEditTxtView* text = Editor()->TextView();
    const QFontMetricsF font(text->font());
    const double margin = 2 * text->document()->documentMargin();
    EXPECT_GE((text->viewport()->width() - margin) / font.horizontalAdvance(QLatin1Char('0')), 80.0);
    EXPECT_GE((text->viewport()->height() - margin) / font.lineSpacing(), 25.0);

    // 80 characters of a long list, the caret after them, without a horizontal scroll.
    const bool wrap = gPrefs.WordWrap.load();
    gPrefs.WordWrap = false;
    Editor()->TextView()->SetWordWrap();
    std::string list;
    for (int line = 1000; line < 1200; ++line)
        list += std::to_string(line) + " " + std::string(75, line % 2 ? 'W' : '0') + "\n";
    Editor()->TextView()->SetText(list);
    Editor()->TextView()->Select(80, 80);
    QApplication::processEvents();
    EXPECT_TRUE(text->verticalScrollBar()->isVisible());
    EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(text->cursorRect().right(), text->viewport()->width());
    gPrefs.WordWrap = wrap;

    EXPECT_EQ(run->RunView()->Zoom().factor, 1);
    EXPECT_EQ(run->size(), run->ContentSizeFor(1));
    EXPECT_GT(run->Frame().left, main->Frame().left);
    EXPECT_GT(run->Frame().top, main->Frame().top);
}

// With the windows' real measures, on screens from 1024 x 768 to 1920 x 1080, for the
// first instance and a second one: the run and debug windows leave the editor's status
// bar and the start of its lines in sight, and the debug window shows some lines of a
// long list whole. At 1920 x 1080 the run window opens at 2x beside the editor and the
// debug window covers neither.
TEST_F(App, EveryWindowsFirstFrameLeavesTheEditorsLinesAndStatusBarInSight)
{
    Start();
    TRunWindow* run = app->RunWindow();
    auto* debug = dynamic_cast<TDebugWindow*>(app->DebugWindow());
    ASSERT_NE(debug, nullptr);
    // Measured as at a start, before the list comes.
    const float runBar = static_cast<float>(run->ContentSizeFor(1).height() - 400);
    const TEditorMetrics editor = editor_metrics(*app->MainWindow());
    const TDebugMetrics debugMetrics = debug_window_metrics(*debug);
    std::string list;
    for (int line = 10; line <= 400; line += 10) list += std::to_string(line) + " PRINT " + std::to_string(line) + "\n";
    debug->DebugView()->ListTextChanged(list);
    const platform::Rect screens[] = {{0, 0, 1023, 767}, {0, 0, 1365, 767}, {0, 0, 1279, 1023}, {0, 0, 1919, 1079}};
    for (const platform::Rect& screen : screens)
        for (int instance : {1, 2}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(screen.right + 1)) + " x " +
                         std::to_string(static_cast<int>(screen.bottom + 1)) + ", instance " +
                         std::to_string(instance));
            const TFirstStartFrames stored = first_start_frames(screen, editor, runBar, debugMetrics);
            const TFirstStartFrames frames = opened_frames(stored, instance, {screen}, editor);
            EXPECT_TRUE(editor_in_sight(editor_parts(frames.main, editor), {frames.run, frames.debug}));
            EXPECT_TRUE(list_shows(frames.main, {frames.run, frames.debug}));

            debug->setGeometry(to_qrect(frames.debug));
            debug->Show();
            QApplication::processEvents();
            const TSrcCodeView* source = debug->DebugView()->SrcCodeView();
            int whole = 0;
            for (int row = 0; row < source->model()->rowCount(); ++row)
                if (source->viewport()->rect().contains(source->visualRect(source->model()->index(row, 0)))) ++whole;
            EXPECT_GE(whole, 5);
            debug->Hide();
        }
    const TFirstStartFrames fullHD = first_start_frames({0, 0, 1919, 1079}, editor, runBar, debugMetrics);
    EXPECT_EQ(fullHD.run.right - fullHD.run.left + 1, 1280);
    EXPECT_FALSE(to_qrect(fullHD.debug).intersects(to_qrect(fullHD.run)));
    EXPECT_FALSE(to_qrect(fullHD.debug).intersects(to_qrect(fullHD.main)));
    EXPECT_FALSE(to_qrect(fullHD.run).intersects(to_qrect(fullHD.main)));
}

// With the windows' real measures at 1024 x 768 and 1366 x 768, for six instances, the
// editor at each instance's first frame showing a note of two lines: its status bar
// and every menu's title lie where the placing keeps them, none behind the menu
// bar's chevron, and the instance's run and debug windows cover neither.
TEST_F(App, ManyInstancesFirstFramesLeaveTheMenusAndATwoLineStatusBarInSight)
{
    Start();
    TKivoBasicWindow* main = app->MainWindow();
    auto* debug = dynamic_cast<TDebugWindow*>(app->DebugWindow());
    ASSERT_NE(debug, nullptr);
    const float runBar = static_cast<float>(app->RunWindow()->ContentSizeFor(1).height() - 400);
    const TEditorMetrics editor = editor_metrics(*main);
    const TDebugMetrics debugMetrics = debug_window_metrics(*debug);
    main->Show();
    Editor()->SetStatBarStr(std::string(110, 'W') + " " + std::string(30, 'W'));
    const auto global = [](const QWidget* widget, const QRect& rect) {
        return QRect(widget->mapToGlobal(rect.topLeft()), rect.size());
    };
    const platform::Rect screens[] = {{0, 0, 1023, 767}, {0, 0, 1365, 767}};
    for (const platform::Rect& screen : screens) {
        const TFirstStartFrames stored = first_start_frames(screen, editor, runBar, debugMetrics);
        for (int instance = 1; instance <= 6; ++instance) {
            SCOPED_TRACE(std::to_string(static_cast<int>(screen.right + 1)) + " x 768, instance " +
                         std::to_string(instance));
            const TFirstStartFrames frames = opened_frames(stored, instance, {screen}, editor);
            main->setGeometry(to_qrect(frames.main));
            QApplication::processEvents();
            const QLabel* status = Editor()->StatusBar();
            ASSERT_GE(status->height(), 2 * status->fontMetrics().lineSpacing()) << "a note of two lines";
            const TEditorParts parts = editor_parts(frames.main, editor);
            EXPECT_TRUE(to_qrect(parts.statusBar).contains(global(status, status->rect())));
            QMenuBar* menuBar = main->MenuBar();
            for (QAction* menu : menuBar->actions()) {
                EXPECT_TRUE(menuBar->actionGeometry(menu).isValid()) << menu->text().toStdString();
                EXPECT_TRUE(to_qrect(parts.menus).contains(global(menuBar, menuBar->actionGeometry(menu))))
                    << menu->text().toStdString();
            }
            const auto* chevron = menuBar->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
            EXPECT_TRUE(chevron == nullptr || !chevron->isVisible());
            EXPECT_TRUE(editor_in_sight(parts, {frames.run, frames.debug}));
        }
    }
}

// Ctrl+Q quits from the debug window and from the run window once its program has
// ended, asking first about the list's changes as the main window's Quit does: Cancel
// keeps everything open, No quits.
TEST_F(App, CtrlQQuitsFromTheDebugAndRunWindowsAfterTheSaveQuestion)
{
    enum class Where { Debug, Run };
    for (Where where : {Where::Debug, Where::Run}) {
        SCOPED_TRACE(where == Where::Debug ? "the debug window" : "the run window");
        Start();
        TScriptedListAsker asker;
        Editor()->Asker().SetOverride(&asker);
        auto* debug = dynamic_cast<TDebugWindow*>(app->DebugWindow());
        ASSERT_NE(debug, nullptr);
        QWidget* window = debug;
        QWidget* target = debug->DebugView()->SrcCodeView();
        if (where == Where::Run) {
            Run("10 PRINT \"DONE\"\n");
            ASSERT_TRUE(wait_until([&] { return Ended() && Screen().find("Ok") != std::string::npos; }));
            window = app->RunWindow();
            target = RunView();
        }
        // A change not saved yet.
        Editor()->TextView()->SetText("10 PRINT \"DONE\"\n");
        Editor()->TextView()->SetModified(true);
        window->show();
        const auto press = [&] {
            window->activateWindow();
            target->setFocus();
            ASSERT_TRUE(wait_until([&] { return window->isActiveWindow() && QApplication::focusWidget() == target; }));
            QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
        };
        asker.Answers = {0};  // Cancel
        press();
        ASSERT_TRUE(wait_until([&] { return asker.Questions.size() == 1; }));
        EXPECT_NE(asker.Questions[0].Text.find("Save the changes"), std::string::npos) << asker.Questions[0].Text;
        QApplication::processEvents();
        EXPECT_FALSE(app->IsQuitting());
        asker.Answers = {1};  // No
        press();
        ASSERT_TRUE(wait_until([&] { return app->IsQuitting(); }));
        Editor()->Asker().SetOverride(nullptr);
        app.reset();
        gAppPrivacy.Quitting = false;
    }
}

// The debug window's Window menu brings the main and the run window forward, so that
// the keyboard can leave it without a window manager.
TEST_F(App, TheDebugWindowsWindowMenuBringsTheOtherWindowsBack)
{
    Start();
    auto* debug = dynamic_cast<TDebugWindow*>(app->DebugWindow());
    ASSERT_NE(debug, nullptr);
    ASSERT_NE(debug->WindowMenu(), nullptr);
    const auto item = [&](const char* name) { return debug->WindowMenu()->findChild<QAction*>(name); };
    ASSERT_NE(item("MainWindow"), nullptr);
    ASSERT_NE(item("RunWindow"), nullptr);
    EXPECT_EQ(item("Quit")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    debug->Appear();
    app->MainWindow()->Hide();
    item("MainWindow")->trigger();
    ASSERT_TRUE(wait_until([&] { return !app->MainWindow()->IsHidden(); }));
    ASSERT_TRUE(app->RunWindow()->IsHidden());
    item("RunWindow")->trigger();
    ASSERT_TRUE(wait_until([&] { return !app->RunWindow()->IsHidden(); }));
}

// The debug window shows the editor's list as it is typed and renumbered, its break
// point moved along.
TEST_F(App, TheDebugWindowFollowsTheEditorAndItsRenumbering)
{
    Start();
    TDebugView* debug = dynamic_cast<TDebugWindow&>(*app->DebugWindow()).DebugView();
    const auto rows = [&] {
        std::vector<std::string> texts;
        for (const TSrcLine& line : debug->SrcCodeView()->Lines().Lines())
            texts.push_back((line.BreakPoint ? "* " : "") + line.Text);
        return texts;
    };
    Editor()->TextView()->SetText("10 A=1\n20 GOTO 10\n");
    ASSERT_TRUE(wait_until([&] { return rows().size() == 2; }));
    platform::Message mark(kBreakPointChanged);
    mark.AddInt32("LineNum", 20);
    mark.AddBool("BPSet", true);
    debug->MessageReceived(&mark);

    platform::Message renumber(kRenumberRequest);
    renumber.AddInt32("NewLine", 100);
    renumber.AddInt32("OldLine", 10);
    renumber.AddInt32("Step", 100);
    app->MainWindow()->PostMessage(renumber, Editor());
    ASSERT_TRUE(wait_until([&] { return !rows().empty() && rows().front() == "100 A=1"; }));
    EXPECT_EQ(rows(), (std::vector<std::string>{"100 A=1", "* 200 GOTO 100"}));
}

// Saved frames open as they were saved, size and all, whatever suits the screen.
TEST_F(App, SavedFramesAreKeptAsTheyWereSaved)
{
    const platform::Rect main{50, 60, 749, 459};
    const platform::Rect run{300, 200, 999, 699};
    gExitStates.MainWindowFrame = main;
    gExitStates.RunWindowFrame = run;
    gExitStates.MainWindowFrameSaved = true;
    gExitStates.RunWindowFrameSaved = true;
    gExitStates.RunWindowZoom = 0;  // Fit: the window keeps its size
    Start();
    EXPECT_EQ(app->MainWindow()->Frame(), main);
    EXPECT_EQ(app->RunWindow()->Frame(), run);
}

TEST_F(App, AFrameOffEveryScreenIsPulledIntoTheMainScreen)
{
    gExitStates.MainWindowFrame = platform::Rect{5000, 4000, 5495, 4276};
    gExitStates.MainWindowFrameSaved = true;
    Start();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const platform::Rect frame = app->MainWindow()->Frame();
    EXPECT_LE(frame.right, screen.right() - 5 + 1);
    EXPECT_LE(frame.bottom, screen.bottom() - 5 + 1);
    EXPECT_GE(frame.left, 0);
}

// A settings file may hold any numbers for a frame; the windows still open on the screen.
TEST_F(App, ASavedFrameWithAbsurdNumbersOpensOnTheMainScreen)
{
    gExitStates.MainWindowFrame = platform::Rect{1e30f, -1e30f, 3e30f, 1e30f};
    gExitStates.RunWindowFrame = platform::Rect{-4e9f, 5e9f, -3e9f, 6e9f};
    gExitStates.MainWindowFrameSaved = true;
    gExitStates.RunWindowFrameSaved = true;
    Start();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const platform::Rect frame : {app->MainWindow()->Frame(), app->RunWindow()->Frame()}) {
        EXPECT_GE(frame.left, screen.left());
        EXPECT_GE(frame.top, screen.top());
        EXPECT_LE(frame.left, screen.right());
        EXPECT_LE(frame.top, screen.bottom());
    }
}

bool frames_meet(const platform::Rect& a, const platform::Rect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Frames the user left. On the test screen (1024 x 768) the default frame beside the
// run window would run off the right edge: the debug window goes below the run window
// instead.
TEST_F(App, TheDebugWindowOpensWholeOnTheScreenAndClearOfTheRunWindow)
{
    struct Case {
        const char* name;
        platform::Rect kept;
        bool staysPut;
    };
    const Case cases[] = {
        {"the default", TExitStates().DebugWindowFrame, false},
        {"the earlier default, wholly under the run window", {45, 64, 540, 340}, false},
        {"partly under the run window", {300, 64, 795, 340}, false},
        {"clear of it", {520, 480, 1015, 756}, true},
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        gExitStates.DebugWindowFrame = c.kept;
        gExitStates.DebugWindowFrameSaved = true;
        gExitStates.DebugWindowMoved = true;
        Start();
        const platform::Rect run = app->RunWindow()->Frame();
        const platform::Rect debug = app->DebugWindow()->Frame();
        EXPECT_FALSE(frames_meet(run, debug)) << "neither hides the other";
        EXPECT_TRUE(screen.contains(to_qrect(debug))) << "the whole frame is on the screen";
        EXPECT_EQ(debug.right - debug.left, c.kept.right - c.kept.left) << "it keeps its size";
        if (c.staysPut) {
            EXPECT_EQ(debug, c.kept);
        }
    }
}

// Sessions of one settings folder, each showing the debug window as a debugged run
// does and quitting: a debug window the user never moved opens where it first did
// (at 1024 x 768 over the editor, partly under the run window) and keeps its size;
// one the user moved and sized opens where it was left, here below the run window
// over the editor's status bar, in the session after and in the ones after that too.
TEST_F(App, TheDebugWindowOpensWhereItFirstDidUntilTheUserMovesIt)
{
    const auto session = [&](const std::function<void(TBasicWindow&)>& meanwhile) {
        Start();
        app->DebugWindow()->Appear();
        QApplication::processEvents();
        const platform::Rect opened = app->DebugWindow()->Frame();
        meanwhile(*app->DebugWindow());
        app->Quit();
        EXPECT_EQ(gExitStates.SaveToFile(), 0);
        app.reset();
        gExitStates = TExitStates();
        gAppPrivacy.Quitting = false;
        gExitStates.LoadFromFile();
        return opened;
    };
    const auto untouched = [](TBasicWindow&) {};
    const platform::Rect first = session(untouched);
    EXPECT_EQ(session(untouched), first) << "the second start";
    EXPECT_EQ(session(untouched), first) << "the third start";

    const platform::Rect left{379, 474, 874, 759};
    ASSERT_GT(left.top, gExitStates.RunWindowFrame.bottom) << "clear of the run window";
    ASSERT_LT(left.top, gExitStates.MainWindowFrame.bottom) << "over the editor's status bar";
    session([&](TBasicWindow& debug) { debug.setGeometry(to_qrect(left)); });
    EXPECT_EQ(session(untouched), left) << "the start after the move";
    EXPECT_EQ(session(untouched), left) << "a later start";
}

// Quit leaves no window shown, the help window and a dialog included: Qt's quit would
// give up on one that hides rather than closes, and the application would run on with
// no window.
TEST_F(App, QuitLeavesNoWindowShown)
{
    Start();
    QTemporaryDir exeFolder;
    {
        QFile guide(QDir(exeFolder.path()).filePath(QStringLiteral("user-guide.md")));
        ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
        guide.write("# Guide\n");
    }
    app->Dialogs()->SetExecutable(exeFolder.path().toStdString() + "/", "kivo-basic");
    app->Dialogs()->MItemUserGuideClicked();
    app->Dialogs()->MItemRenumberClicked();
    ASSERT_TRUE(app->Dialogs()->HelpWin() && app->Dialogs()->HelpWin()->isVisible());
    app->Quit();
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->windowTitle().toStdString();
}

// A second instance: its windows open a step right and down of the first's, its
// titles end in its number, and the frames it stores are the first's again.
TEST_F(App, ASecondInstanceOpensItsWindowsApartUnderNumberedTitles)
{
    Start();
    EXPECT_EQ(app->Instance(), 1);
    const std::string lone = app->MainWindow()->windowTitle().toStdString();
    EXPECT_EQ(lone.find("(2)"), std::string::npos) << lone;
    EXPECT_EQ(app->RunWindow()->windowTitle().toStdString().find("(2)"), std::string::npos);
    const platform::Rect debugFrame = app->DebugWindow()->Frame();
    const platform::Rect runFrame = app->RunWindow()->Frame();
    app.reset();

    // The first instance runs meanwhile: it holds the first slot.
    const auto first = TBackupSlot::Claim(backup_folder());
    ASSERT_TRUE(first);
    Start();
    EXPECT_EQ(app->Instance(), 2);
    // Its windows step right and down of the first's; the first's run window lies at the
    // right edge, so the second's goes across only as far as the screen leaves.
    const platform::Rect main = app->MainWindow()->Frame();
    const float down = main.top - 24;
    EXPECT_GT(main.left, 5);
    EXPECT_GT(down, 0);
    EXPECT_GE(app->RunWindow()->Frame().left, runFrame.left);
    EXPECT_LE(app->RunWindow()->Frame().left, runFrame.left + (main.left - 5));
    EXPECT_EQ(app->RunWindow()->Frame().top, runFrame.top + down);
    EXPECT_LE(app->RunWindow()->Frame().right, 1023);
    EXPECT_NE(app->DebugWindow()->Frame(), debugFrame);
    for (QWidget* window : {static_cast<QWidget*>(app->MainWindow()), static_cast<QWidget*>(app->RunWindow()),
                            static_cast<QWidget*>(app->DebugWindow())}) {
        const std::string title = window->windowTitle().toStdString();
        ASSERT_GE(title.size(), 4u);
        EXPECT_EQ(title.substr(title.size() - 4), " (2)") << title;
    }
    EXPECT_EQ(app->MainWindow()->windowTitle().toStdString(), lone + " (2)");
    app->Quit();
    EXPECT_EQ(gExitStates.MainWindowFrame.left, 5);
    EXPECT_EQ(gExitStates.MainWindowFrame.top, 24);
    EXPECT_EQ(gExitStates.RunWindowFrame.left, runFrame.left);
    EXPECT_EQ(gExitStates.RunWindowFrame.top, runFrame.top);
}

// Lists named on the command line: the first opens in this editor and each further one
// in an instance of its own; one that cannot be opened is named in an alert with the
// reason, and the editor keeps its new list.
TEST_F(App, ListsNamedOnTheCommandLineOpenOrAreNamedWithTheReason)
{
    QTemporaryDir folder;
    const std::string there = (folder.path() + QStringLiteral("/THERE.BAS")).toStdString();
    std::ofstream(there, std::ios::binary) << "10 PRINT 1\n";
    const std::string second = (folder.path() + QStringLiteral("/SECOND.BAS")).toStdString();
    std::ofstream(second, std::ios::binary) << "10 PRINT 2\n";
    const std::string missing = (folder.path() + QStringLiteral("/NOSUCH.BAS")).toStdString();
    const std::string aFolder = folder.path().toStdString();
    const std::string utf16 = (folder.path() + QStringLiteral("/WIDE.BAS")).toStdString();
    std::ofstream(utf16, std::ios::binary) << std::string("\xFF\xFE"
                                                          "1\0"
                                                          "0\0"
                                                          " \0"
                                                          "E\0"
                                                          "N\0"
                                                          "D\0",
                                                          14);
    const std::string utf16Refused = "The list " + utf16 +
                                     " cannot be loaded: it is a UTF-16 text (little-endian, with its byte order "
                                     "mark). Lists are read in UTF-8, Shift-JIS and JIS: save it in one of these "
                                     "with another editor, then open it.";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string text;                    // the editor's afterwards
        std::string error;                   // the alert; empty for none
        std::vector<std::string> elsewhere;  // the lists opened in instances of their own
    };
    const Case cases[] = {
        {"a list that is there", {there}, "10 PRINT 1\n", "", {}},
        {"a list that is not", {missing}, "", "The list " + missing + " cannot be loaded: there is no such file.", {}},
        {"a folder", {aFolder}, "", "The list " + aFolder + " cannot be loaded: it is a folder.", {}},
        {"a name after --", {"--"}, "", "", {}},
        {"two lists", {there, second}, "10 PRINT 1\n", "", {second}},
        // The first list that opens takes the editor: none leaves an empty window.
        {"three lists, the first missing",
         {missing, there, second},
         "10 PRINT 1\n",
         "The list " + missing + " cannot be loaded: there is no such file.",
         {second}},
        {"a UTF-16 text, then a list", {utf16, there}, "10 PRINT 1\n", utf16Refused, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        TScriptedListAsker asker;
        Editor()->Asker().SetOverride(&asker);
        NameOnTheCommandLine(c.arguments);
        // What comes, comes through the window's queue.
        const auto arrived = [&] { return !asker.Errors.empty() || Editor()->TextView()->Text() != ""; };
        if (c.text.empty() && c.error.empty()) {
            for (int i = 0; i < 20; ++i) QApplication::processEvents();
        } else {
            ASSERT_TRUE(wait_until(arrived));
        }
        EXPECT_EQ(Editor()->TextView()->Text(), c.text);
        EXPECT_EQ(elsewhere, c.elsewhere);
        if (c.error.empty()) {
            EXPECT_TRUE(asker.Errors.empty()) << asker.Errors.front();
        } else {
            ASSERT_EQ(asker.Errors.size(), 1u);
            EXPECT_EQ(asker.Errors[0], c.error);
        }
        Editor()->Asker().SetOverride(nullptr);
        app->Quit();
        app.reset();
    }
}

// An instance another one started for its one list ends when that list does not open,
// and leaves no empty window behind; one started by the user stays, as does one whose
// list opened.
TEST_F(App, AnInstanceStartedForAListThatDoesNotOpenEnds)
{
    QTemporaryDir folder;
    const std::string list = (folder.path() + QStringLiteral("/THERE.BAS")).toStdString();
    std::ofstream(list, std::ios::binary) << "10 PRINT 1\n";
    const std::string missing = (folder.path() + QStringLiteral("/NOSUCH.BAS")).toStdString();
    struct Case {
        const char* name;
        bool startedForIt;
        std::string named;
        bool ends;
    };
    const Case cases[] = {
        {"started for a list that is not there", true, missing, true},
        {"started for a list that opens", true, list, false},
        {"started by the user", false, missing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.startedForIt)
            qputenv(kStartedForOneListVariable, "1");
        else
            qunsetenv(kStartedForOneListVariable);
        Start();
        TScriptedListAsker asker;
        Editor()->Asker().SetOverride(&asker);
        NameOnTheCommandLine({c.named});
        qunsetenv(kStartedForOneListVariable);
        ASSERT_TRUE(wait_until([&] { return !asker.Errors.empty() || !Editor()->TextView()->Text().empty(); }));
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        EXPECT_EQ(app->IsQuitting(), c.ends);
        EXPECT_EQ(app->MainWindow()->isVisible(), !c.ends);
        Editor()->Asker().SetOverride(nullptr);
        if (!app->IsQuitting()) app->Quit();
        app.reset();
    }
}

// More lists than a desktop opens at once without a word: the question says how many,
// and each answer opens what it says, the first in this editor, the others elsewhere.
TEST_F(App, ManyListsNamedOnTheCommandLineAskFirst)
{
    QTemporaryDir folder;
    std::vector<std::string> named;
    for (int i = 1; i <= 50; ++i) {
        named.push_back((folder.path() + QStringLiteral("/L%1.BAS").arg(i)).toStdString());
        std::ofstream(named.back(), std::ios::binary) << "10 PRINT " << i << "\n";
    }
    const std::vector<std::string> others(named.begin() + 1, named.end());
    struct Case {
        const char* name;
        std::size_t count;          // the lists named
        std::deque<int32_t> click;  // the answer; none when no question is asked
        std::string text;           // the editor's afterwards
        std::vector<std::string> elsewhere;
    };
    const Case cases[] = {
        {"five open without a question", 5, {}, "10 PRINT 1\n", {named.begin() + 1, named.begin() + 5}},
        {"six ask; Cancel opens none", 6, {0}, "", {}},
        {"fifty ask; Open First opens the first here", 50, {1}, "10 PRINT 1\n", {}},
        {"fifty ask; Open All 50 opens them all", 50, {2}, "10 PRINT 1\n", others},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        TScriptedListAsker asker;
        asker.Answers = c.click;
        Editor()->Asker().SetOverride(&asker);
        NameOnTheCommandLine({named.begin(), named.begin() + static_cast<std::ptrdiff_t>(c.count)});
        ASSERT_TRUE(wait_until([&] { return !asker.Questions.empty() || !Editor()->TextView()->Text().empty(); }));
        EXPECT_EQ(Editor()->TextView()->Text(), c.text);
        EXPECT_EQ(elsewhere, c.elsewhere);
        if (c.click.empty()) {
            EXPECT_TRUE(asker.Questions.empty());
        } else {
            ASSERT_EQ(asker.Questions.size(), 1u);
            const std::string& text = asker.Questions[0].Text;
            EXPECT_EQ(text.rfind("Open " + std::to_string(c.count) + " lists? ", 0), 0u) << text;
            EXPECT_NE(text.find(std::to_string(c.count - 1) + " new instances start at once"), std::string::npos)
                << text;
        }
        Editor()->Asker().SetOverride(nullptr);
        app->Quit();
        app.reset();
    }
}

// The instances started for the lists named take the free numbers after this one's in
// the order the lists were named, so their windows step on from here in that order
// whichever of them starts up first; one started so takes the number it was handed.
TEST_F(App, InstancesStartedForNamedListsAreNumberedInTheOrderNamed)
{
    QTemporaryDir folder;
    std::vector<std::string> named;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        named.push_back((folder.path() + QStringLiteral("/%1.BAS").arg(QLatin1String(name))).toStdString());
        std::ofstream(named.back(), std::ios::binary) << "10 PRINT \"" << name << "\"\n";
    }
    struct Case {
        const char* name;
        std::vector<int> runningBefore;  // the numbers of instances running before this one
        std::vector<int> runningBeside;  // started after it, before the lists are named
        int own;
        std::vector<int> numbers;  // handed to the instances of B, C, D and E
    };
    const Case cases[] = {
        {"alone", {}, {}, 1, {2, 3, 4, 5}},
        {"beside the first", {1}, {}, 2, {3, 4, 5, 6}},
        {"a number taken meanwhile", {}, {3}, 1, {2, 4, 5, 6}},
        {"after a gap", {1, 2}, {4}, 3, {5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<TBackupSlot>> running;
        for (int number : c.runningBefore) running.push_back(TBackupSlot::Claim(backup_folder(), number));
        Start();
        for (int number : c.runningBeside) running.push_back(TBackupSlot::Claim(backup_folder(), number));
        EXPECT_EQ(app->Instance(), c.own);
        NameOnTheCommandLine(named);
        ASSERT_TRUE(wait_until([&] { return elsewhere.size() == named.size() - 1; }));
        EXPECT_EQ(Editor()->TextView()->Text(), "10 PRINT \"A\"\n");
        EXPECT_EQ(elsewhere, std::vector<std::string>(named.begin() + 1, named.end()));
        EXPECT_EQ(numbers, c.numbers);
        app->Quit();
        app.reset();
    }

    // Started for one of them, an instance takes the number handed to it, and nothing it
    // starts in turn inherits that number.
    qputenv(kInstanceNumberVariable, "4");
    std::unique_ptr<TBackupSlot> handed = claim_instance_slot();
    EXPECT_FALSE(qEnvironmentVariableIsSet(kInstanceNumberVariable));
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->Number(), 4);
    app = std::make_unique<TBasicApp>(std::move(handed));
    EXPECT_EQ(app->Instance(), 4);
    EXPECT_NE(app->MainWindow()->windowTitle().toStdString().find(" (4)"), std::string::npos);
}

TEST_F(App, TheSplashShowsOnlyWhenAskedAndGoesWhenReady)
{
    Start();
    EXPECT_EQ(app->SplashWindow(), nullptr);
    app.reset();

    gPrefs.ShowSplash = true;
    app = std::make_unique<TBasicApp>();
    ASSERT_NE(app->SplashWindow(), nullptr);
    EXPECT_EQ(app->SplashWindow()->View()->StatusBar()->text().toStdString(), " Adjusting sub windows...");
    EXPECT_FALSE(app->SplashWindow()->IsHidden());
    ASSERT_TRUE(wait_until([&] { return app->SplashWindow() == nullptr; }));
    EXPECT_FALSE(app->MainWindow()->IsHidden());
}

// A backup left by a crash is offered at start: the question comes once the splash
// has gone and the main window is up, so that nothing lies over it.
TEST_F(App, TheRestoreQuestionComesAfterTheSplashHasGone)
{
    const std::filesystem::path folder = root / "TAVREN" / "KivoBASIC";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "AutoSave.bas", std::ios::binary) << "10 PRINT \"left by a crash\"";
    gPrefs.ShowSplash = true;
    struct Seen {
        bool asked = false;
        bool splashShown = false;
        bool mainShown = false;
        std::string text;
    } seen;
    // The question is modal: it is looked at, and declined, from within its own loop.
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QMessageBox* alert = open_alert();
        if (alert == nullptr || seen.asked) return;
        seen.asked = true;
        seen.text = alert->text().toStdString();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible()) continue;
            if (widget->objectName() == "SplashWindow") seen.splashShown = true;
            if (dynamic_cast<TKivoBasicWindow*>(widget) != nullptr) seen.mainShown = true;
        }
        alert->done(0);
    });
    watch.start();
    Start();
    ASSERT_TRUE(wait_until([&] { return seen.asked; }));
    EXPECT_NE(seen.text.find("It begins with: 10 PRINT"), std::string::npos) << seen.text;
    EXPECT_FALSE(seen.splashShown) << "the splash went before the question came";
    EXPECT_TRUE(seen.mainShown) << "the question comes over the shown main window";
    EXPECT_EQ(app->SplashWindow(), nullptr);
}

TEST(Splash, StatusTextsKeepALeadingBlank)
{
    TSplashWindow splash(platform::Rect{0, 0, 1, 1});
    platform::Message status(kSplashStatusMessage);
    status.AddString("StatStr", "Creating windows...");
    splash.SetSplashStrRqtd(&status);
    EXPECT_EQ(splash.View()->StatusBar()->text().toStdString(), " Creating windows...");
    platform::Message empty(kSplashStatusMessage);
    splash.SetSplashStrRqtd(&empty);
    EXPECT_EQ(splash.View()->StatusBar()->text().toStdString(), " Creating windows...")
        << "a message without the text changes nothing";
    splash.View()->SetStatBarStr(nullptr);
    EXPECT_TRUE(splash.View()->StatusBar()->text().isEmpty());
    EXPECT_EQ(splash.width(), splash.View()->Image().width() + 4);
    EXPECT_EQ(splash.height(), splash.View()->Image().height() + 18);
}

TEST_F(App, ATypedListRunsInTheRunWindow)
{
    Start();
    TEditTxtView* text = Editor()->TextView();
    text->setFocus();
    QTest::keyClicks(text, "10 PRINT \"HELLO\"");
    app->MainWindow()->PostMessage(kRunMessage, Editor());
    ASSERT_TRUE(wait_until([&] { return Ended(); }));
    EXPECT_NE(Screen().find("HELLO\nOk\n"), std::string::npos) << Screen();
    EXPECT_FALSE(app->RunWindow()->IsHidden()) << "a run brings the run window forward";
    EXPECT_TRUE(Editor()->StatusBar()->text().isEmpty());
}

TEST_F(App, KillStopsARunAndTheListStaysWhatWasTyped)
{
    Start();
    Run("10 GOTO 10\n");
    ASSERT_TRUE(wait_until([&] { return RunView()->Session().VMachine() != nullptr; }));
    // Typing while the program runs goes into the list.
    Editor()->TextView()->moveCursor(QTextCursor::End);
    QTest::keyClicks(Editor()->TextView(), "20 REM");
    app->MainWindow()->PostMessage(kKillMessage, Editor());
    ASSERT_TRUE(wait_until([&] { return RunView()->Session().VMachine() == nullptr; }));
    EXPECT_TRUE(gAppPrivacy.Killed);
    EXPECT_EQ(Editor()->TextView()->Text(), "10 GOTO 10\n20 REM");
}

TEST_F(App, ARunGivesTheRunWindowTheKeyboardAndTheListStaysAsTyped)
{
    Start();
    // The run window is open behind the main window from an earlier run.
    Run("10 PRINT 1\n");
    ASSERT_TRUE(wait_until([&] { return Ended(); }));
    TEditTxtView* text = Editor()->TextView();
    text->SetText(std::string());
    app->MainWindow()->activateWindow();
    text->setFocus();
    ASSERT_TRUE(wait_until([&] { return QApplication::focusWidget() == text; }));
    QTest::keyClicks(text, "10 INPUT A:PRINT A*2");
    app->MainWindow()->PostMessage(kRunMessage, Editor());
    ASSERT_TRUE(wait_until([&] { return Screen().find("? ") != std::string::npos; })) << Screen();
    ASSERT_TRUE(wait_until([&] { return QApplication::focusWidget() == RunView(); }))
        << "the keyboard is still with "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nobody");
    // Keys sent to the application, as the user types them.
    QTest::keyClicks(nullptr, "21");
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    ASSERT_TRUE(wait_until([&] { return Ended(); }));
    EXPECT_NE(Screen().find("? 21\n 42\nOk\n"), std::string::npos) << Screen();
    EXPECT_EQ(text->Text(), "10 INPUT A:PRINT A*2");
    EXPECT_FALSE(app->RunWindow()->IsHidden());
}

TEST_F(App, TheMachinesRunRequestRunsTheListAgain)
{
    Start();
    Run("10 PRINT \"A\";\n20 IF X=0 THEN X=1: RUN 30\n30 PRINT \"B\"\n");
    // RUN clears the variables, so the second run prints B and ends.
    ASSERT_TRUE(wait_until([&] { return Screen().find("B\nOk") != std::string::npos; })) << Screen();
}

TEST_F(App, AKillBetweenTwoRepeatedRunsEndsTheRepeats)
{
    gExitStates.RepeatRun = true;
    Start();
    Run("10 PRINT 1\n");
    ASSERT_TRUE(wait_until([&] { return Screen().find("Ok") != std::string::npos; })) << Screen();
    app->MainWindow()->PostMessage(kKillMessage, Editor());
    ASSERT_TRUE(wait_until([] { return gAppPrivacy.Killed.load(); }));
    // The repeat asked for by a run that ended just before the Kill comes due after it.
    TRunRequest repeat;
    repeat.NotFore = true;
    platform::Message due = followed_request_message(kVMachineRunDue, repeat, Editor()->HandOff().LastRun());
    Editor()->VMachineRunDue(&due);
    EXPECT_EQ(RunView()->Session().VMachine(), nullptr);
    EXPECT_TRUE(gAppPrivacy.Killed.load());
}

// Sees the machines' run requests once they are due (and the rest of a request after
// its list is loaded), and holds them when asked, so that a test hands each on when it
// chooses.
class DueRunRequests : public TMessageFilter {
public:
    explicit DueRunRequests(bool holding) : TMessageFilter(kVMachineRunDue), mHolding(holding) {}
    TFilterResult Filter(platform::Message* message, platform::Handler**) override
    {
        seen.push_back(*message);
        return mHolding ? TFilterResult::Skip : TFilterResult::Dispatch;
    }
    std::vector<platform::Message> seen;

private:
    bool mHolding;
};

TEST_F(App, AKilledRunsRepeatIsNotFollowedAfterAQuickNewRunButTheNewRunsIs)
{
    gExitStates.RepeatRun = true;
    Start();
    auto* hold = new DueRunRequests(true);
    app->MainWindow()->AddCommonFilter(hold);
    Run("10 PRINT 1\n");
    ASSERT_TRUE(wait_until([&] { return hold->seen.size() == 1; }));
    // Kill, and at once the user's own run, before the killed run's repeat is due.
    app->MainWindow()->PostMessage(kKillMessage, Editor());
    Run("10 PRINT 2:A$=INPUT$(1)\n");
    // It waits for a key once it has printed.
    ASSERT_TRUE(wait_until([&] { return Screen().find(" 2\n") != std::string::npos; })) << Screen();
    const platform::Message killedRepeat = hold->seen[0];
    Editor()->VMachineRunDue(const_cast<platform::Message*>(&killedRepeat));

    // Had it been followed, the program would start again and print once more.
    RunView()->Session().Rsrc().PushToKeyBuf("x", 1);
    ASSERT_TRUE(wait_until([&] { return Ended(); }));
    EXPECT_EQ(Screen().find(" 2\n"), Screen().rfind(" 2\n")) << Screen();

    // The user's run is repeated as before.
    ASSERT_TRUE(wait_until([&] { return hold->seen.size() == 2; }));
    const platform::Message userRepeat = hold->seen[1];
    Editor()->VMachineRunDue(const_cast<platform::Message*>(&userRepeat));
    RunView()->Session().Rsrc().PushToKeyBuf("x", 1);
    ASSERT_TRUE(wait_until([&] { return Ended() && hold->seen.size() == 3; }));
    EXPECT_NE(Screen().find(" 2\n"), Screen().rfind(" 2\n")) << Screen();
}

// Counts the messages of one code that reach the window.
class SeenMessages : public TMessageFilter {
public:
    explicit SeenMessages(uint32_t what) : TMessageFilter(what) {}
    TFilterResult Filter(platform::Message*, platform::Handler**) override
    {
        ++count;
        return TFilterResult::Dispatch;
    }
    int count = 0;
};

// Answers the save question as "No", after a Kill was given while it was open.
class KillWhileAsked : public TListAsker {
public:
    explicit KillWhileAsked(TBasicApp& app) : mApp(app) {}
    int32_t Ask(const TListQuestion&) override
    {
        ++asked;
        mApp.MainWindow()->PostMessage(kKillMessage, mApp.MainWindow()->BasicView());
        return 1;
    }
    void ShowError(const std::string&) override {}
    int asked = 0;

private:
    TBasicApp& mApp;
};

// A Kill given while a run's RUN "file" asks whether to save the list acts at once: the
// question goes as "Cancel" and the run ends; the answer that comes after it ("No")
// finds no question, so the list is neither replaced nor run.
TEST_F(App, AKillWhileARunFileAsksEndsTheRunAndALaterAnswerLoadsNothing)
{
    const std::filesystem::path drive = std::filesystem::path(root) / "drive";
    std::filesystem::create_directories(drive);
    std::ofstream(drive / "next.bas") << "10 PRINT 222\n";
    Start();
    ASSERT_TRUE(RunView()->Session().Rsrc().DrvFolders.Set(0, drive.string()));
    KillWhileAsked asker(*app);
    Editor()->Asker().SetOverride(&asker);
    auto* due = new DueRunRequests(false);
    app->MainWindow()->AddCommonFilter(due);
    // The typed list is not saved, so the load asks first.
    const std::string list = "10 RUN \"next.bas\"\n";
    Run(list);
    Editor()->TextView()->SetModified(true);
    ASSERT_TRUE(wait_until([&] { return asker.asked == 1 && gAppPrivacy.Killed.load(); }));
    // A mark queued now comes after the Kill and the answer.
    platform::Message mark = run_request_message(kVMachineRunDue, TRunRequest{});
    mark.AddBool("Mark", true);
    app->MainWindow()->PostMessage(mark, Editor());
    ASSERT_TRUE(wait_until([&] { return !due->seen.empty() && due->seen.back().HasField("Mark"); }));
    EXPECT_EQ(asker.asked, 1);
    EXPECT_FALSE(Editor()->RunQuestionWaits());
    EXPECT_EQ(Editor()->TextView()->Text(), list) << "the answer after the Kill replaced the list";
    EXPECT_EQ(RunView()->Session().VMachine(), nullptr) << "nothing runs";
    // A line the program printed, not the banner's free memory, which may hold "222".
    EXPECT_FALSE(std::regex_search(Screen(), std::regex("(^|\n) 222 *(\n|$)"))) << Screen();
    Editor()->Asker().SetOverride(nullptr);
}

// A new list, never saved, has no folder for drive 1: the error of its RUN "file" says
// so and how to give it one, in the alert and on the screen.
TEST_F(App, RunOfAFileFromANewListSaysDriveOneHasNoFolder)
{
    Start();
    ASSERT_EQ(RunView()->Session().Rsrc().DrvFolders.Get(0), "");
    std::string alertText;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QMessageBox* alert = open_alert()) {
            alertText = alert->text().toStdString();
            alert->done(0);
            answer.stop();
        }
    });
    answer.start();
    Run("10 RUN \"b.bas\"\n");
    ASSERT_TRUE(wait_until([&] { return Ended() && !answer.isActive(); }));
    const std::string said = "Disk offline: drive 1 has no folder (save the list, or choose one in the FDD1 menu)";
    EXPECT_NE(alertText.find(said + "."), std::string::npos) << alertText;
    // The screen's rows are 80 columns wide: the message goes on into the next one.
    std::string screen = Screen();
    screen.erase(std::remove(screen.begin(), screen.end(), '\n'), screen.end());
    EXPECT_NE(screen.find(said + " in 10Ok"), std::string::npos) << Screen();
}

// Closes the run window while the save question waits, then answers "No".
class CloseRunWindowWhileAsked : public TListAsker {
public:
    explicit CloseRunWindowWhileAsked(TBasicApp& app) : mApp(app) {}
    int32_t Ask(const TListQuestion&) override
    {
        ++asked;
        mApp.RunWindow()->Hide();
        return 1;
    }
    void ShowError(const std::string&) override {}
    int asked = 0;

private:
    TBasicApp& mApp;
};

// The user closes the run window while a program's RUN "file" asks about the unsaved
// list, then answers "No": the named list runs in its window, brought forward with
// the keyboard, so that the keys typed go to its INPUT and not into the list.
TEST_F(App, AProgramsRunOfAListShowsTheRunWindowTheUserClosed)
{
    const std::filesystem::path drive = std::filesystem::path(root) / "drive";
    std::filesystem::create_directories(drive);
    std::ofstream(drive / "b.bas") << "10 INPUT \"NAME\";N$\n20 PRINT \"HELLO \";N$\n";
    Start();
    ASSERT_TRUE(RunView()->Session().Rsrc().DrvFolders.Set(0, drive.string()));
    CloseRunWindowWhileAsked asker(*app);
    Editor()->Asker().SetOverride(&asker);
    Run("10 RUN \"b.bas\"\n");
    Editor()->TextView()->SetModified(true);
    ASSERT_TRUE(wait_until([&] { return asker.asked == 1; }));
    ASSERT_TRUE(wait_until([&] { return Screen().find("NAME?") != std::string::npos; })) << Screen();
    TRunWindow* run = app->RunWindow();
    EXPECT_TRUE(run->isVisible()) << "b.bas waits for input in a window nobody can see";
    ASSERT_TRUE(wait_until([&] { return run->isActiveWindow(); })) << "the keys would go into the list";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("KIVO"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(wait_until([&] { return Ended(); }));
    EXPECT_NE(Screen().find("HELLO KIVO"), std::string::npos) << Screen();
    EXPECT_EQ(Editor()->TextView()->Text().find("KIVO"), std::string::npos) << "typed into the list";
    Editor()->Asker().SetOverride(nullptr);
}

TEST_F(App, ARunRightAfterAKillWaitsForTheKilledMachineWithoutHoldingTheWindow)
{
    Start();
    TGatedDebugSink debug;
    RunView()->Session().SetDebugSink(&debug);
    gExitStates.UseDebugger = true;
    Run("10 PRINT \"BEFORE\"\n20 GOTO 10\n");
    ASSERT_TRUE(wait_until([&] { return RunView()->Session().VMachine() != nullptr; }));
    ASSERT_TRUE(debug.gate.WaitUntilEntered());
    gExitStates.UseDebugger = false;
    auto* seen = new SeenMessages(kRunMessage);
    app->MainWindow()->AddCommonFilter(seen);

    app->MainWindow()->PostMessage(kKillMessage, Editor());
    Run("10 PRINT 5\n");
    ASSERT_TRUE(wait_until([&] { return seen->count == 1; }));
    EXPECT_FALSE(debug.gate.IsOpen()) << "the Run waited for the killed machine";
    EXPECT_EQ(RunView()->Session().VMachine(), nullptr);

    debug.gate.Open();
    ASSERT_TRUE(wait_until([&] { return Ended(); }));
    EXPECT_NE(Screen().find(" 5\nOk\n"), std::string::npos) << Screen();
    EXPECT_FALSE(debug.gate.OpenedByGuard());
    RunView()->Session().SetDebugSink(dynamic_cast<TDebugWindow*>(app->DebugWindow())->DebugView());
}

TEST_F(App, QuitWhileAProgramWaitsForInputEndsIt)
{
    Start();
    Run("10 INPUT A$\n20 GOTO 10\n");
    ASSERT_TRUE(wait_until([&] { return RunView()->Session().VMachine() != nullptr; }));
    app->Quit();
    EXPECT_EQ(RunView()->Session().VMachine(), nullptr);
}

TEST_F(App, ARunRequestWaitsWhileTheCompileErrorAlertIsOpen)
{
    Start();
    // The alert runs its own event loop inside the Run handler, so what happens while
    // it is open is done by a timer that runs inside that loop.
    std::string alertText;
    bool ranInsideAlert = false;
    QTimer whileOpen;
    whileOpen.setInterval(10);
    int ticksOpen = 0;
    QObject::connect(&whileOpen, &QTimer::timeout, [&] {
        QMessageBox* alert = open_alert();
        if (!alert) return;
        if (ticksOpen++ == 0) {
            alertText = alert->text().toStdString();
            // The machine's request arrives while the alert is open.
            Editor()->TextView()->SetText("10 PRINT 7\n");
            Editor()->RunRequested(TRunRequest{}, Editor()->HandOff().LastRun());
            return;
        }
        if (ticksOpen < 20) return;  // 200 ms, ten times the request's wait
        ranInsideAlert = RunView()->Session().VMachine() != nullptr;
        whileOpen.stop();
        alert->done(0);
    });
    whileOpen.start();
    Run("10 PRINT (\n");
    ASSERT_TRUE(wait_until([&] { return !whileOpen.isActive(); }));
    EXPECT_NE(alertText.find("Line: 10"), std::string::npos) << alertText;
    EXPECT_FALSE(ranInsideAlert) << "nothing runs inside the open alert";

    ASSERT_TRUE(wait_until([&] { return Ended(); }));
    QTest::qWait(100);
    const std::string screen = Screen();
    EXPECT_NE(screen.find(" 7\nOk"), std::string::npos) << screen;
    EXPECT_EQ(screen.find(" 7\nOk"), screen.rfind(" 7\nOk")) << "the request ran once";
    EXPECT_EQ(open_alert(), nullptr);
}

}  // namespace
