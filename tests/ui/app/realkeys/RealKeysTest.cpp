// The main window under a real X server with key events from xdotool, as a user types
// them: Ctrl+K in the focused editor fires Kill and leaves the text alone, Ctrl+S held
// on after Ctrl is let go saves and types no "s", Alt+F opens the File menu and types
// nothing, and typed text goes into the list. (With QTest's
// synthetic keys on xcb, Ctrl+K reached the editor instead, which deleted to the end
// of the line.) A name chosen with Return while the open panel's completion list is
// shown opens the list, and the next keys go into it: the completion list closes with
// the panel. A line typed after Ctrl+Home in a list that begins with a byte-order mark
// goes after the mark. And in the whole application, the answer typed after Ctrl+R
// reaches the program's INPUT, not the list. Keys typed into the list while a program
// CHAINs itself go on into the list and never answer the save question that follows,
// at any pace, so the file stays as it was; a list that runs itself by name runs the
// file or asks, whatever is typed into it meanwhile; one Escape that closes a menu
// gives the keys back to the list or the running program; the run window's panels
// take the keys typed after they open and give them back to the running program.
// Ctrl with a letter reaches LINE INPUT, INPUT$ and INKEY$ as its control code, never as
// the letter, and Ctrl+C still stops the program.
// Run under xvfb-run.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <vector>

#include "../ShellTesting.h"
#include "machine/devices/ScreenText.h"
#include "session/FormatSource.h"
#include "ui/app/AppMessages.h"
#include "ui/app/BasicApp.h"
#include "ui/app/EditTxtView.h"
#include "ui/app/KivoBasicWindow.h"
#include "ui/guibase/QuestionBar.h"
#include "ui/runwindow/RunWindow.h"

namespace {

using namespace shell_testing;

void Xdotool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(xdotool.waitForFinished(10000));
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

std::string file_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RealKeys : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X server (xvfb-run)";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "needs xdotool";
        window = std::make_unique<TKivoBasicWindow>(platform::Rect{40, 40, 539, 339});
        window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        text = window->BasicView()->TextView();
        Xdotool({"windowfocus", "--sync", QString::number(window->winId())});
        window->activateWindow();
        text->setFocus();
        ASSERT_TRUE(wait_until([&] { return text->hasFocus() && window->isActiveWindow(); }));
    }
    void TearDown() override
    {
        window.reset();
        ShellFixture::TearDown();
    }

    std::unique_ptr<TKivoBasicWindow> window;
    TEditTxtView* text = nullptr;
};

TEST_F(RealKeys, CtrlKFiresKillAndLeavesTheText)
{
    text->SetText("10 PRINT 1\n20 END");
    text->Select(3, 3);
    Xdotool({"key", "ctrl+k"});
    ASSERT_TRUE(wait_until([] { return gAppPrivacy.Killed.load(); }));
    QTest::qWait(100);
    EXPECT_EQ(text->Text(), "10 PRINT 1\n20 END");
    EXPECT_FALSE(text->IsModified());
}

TEST_F(RealKeys, TypedTextGoesIntoTheList)
{
    Xdotool({"type", "10 PRINT \"HI\""});
    ASSERT_TRUE(wait_until([&] { return text->Text() == "10 PRINT \"HI\""; })) << text->Text();
    EXPECT_TRUE(text->IsModified());
}

// A new first line typed after Ctrl+Home in a list that begins with a byte-order mark
// goes after the mark: the list compiles and renumbers as it looks.
TEST_F(RealKeys, ANewFirstLineAfterCtrlHomeGoesAfterAByteOrderMark)
{
    text->SetText("\uFEFF10 PRINT \"A\"\n20 END");
    text->Select(8, 8);
    Xdotool({"key", "ctrl+Home"});
    Xdotool({"type", "5 CLS"});
    Xdotool({"key", "Return"});
    const std::string typed = "\uFEFF5 CLS\n10 PRINT \"A\"\n20 END";
    ASSERT_TRUE(wait_until([&] { return text->Text() == typed; })) << text->Text();
    const TFormattedSource source = format_source_for_compiler(text->Text());
    EXPECT_EQ(source.Text, "5 CLS\n10 PRINT \"A\"\n20 END");
    EXPECT_EQ(source.Error, "");
    platform::Message renumber(platform::fourcc("rnmr"));
    renumber.AddInt32("NewLine", 100);
    renumber.AddInt32("OldLine", 1);
    renumber.AddInt32("Step", 10);
    window->BasicView()->RenumberRqtd(&renumber);
    EXPECT_EQ(text->Text(), "\uFEFF100 CLS\n110 PRINT \"A\"\n120 END");
}

TEST_F(RealKeys, AltFOpensTheFileMenuAndTypesNothing)
{
    text->SetText("10 GOTO 10");
    text->SetModified(false);
    Xdotool({"key", "alt+f"});
    QMenu* file = window->MenuBar()->actions().front()->menu();
    ASSERT_TRUE(wait_until([&] { return file->isVisible(); }));
    Xdotool({"key", "Escape"});
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(wait_until([&] { return !file->isVisible() && QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(text->Text(), "10 GOTO 10");
    EXPECT_FALSE(text->IsModified());
}

// Counts the presses of one key without Ctrl that reach the application, before the
// application's own filters see them, and sees Shift come up: typed after the key, it
// says that every event of the key has been handled.
class PlainPresses : public QObject {
public:
    explicit PlainPresses(Qt::Key key) : mKey(key) { QApplication::instance()->installEventFilter(this); }
    int count = 0;
    bool shiftUp = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress && key->key() == mKey && !(key->modifiers() & Qt::ControlModifier))
            ++count;
        if (event->type() == QEvent::KeyRelease && key->key() == Qt::Key_Shift) shiftUp = true;
        return QObject::eventFilter(watched, event);
    }

private:
    Qt::Key mKey;
};

// Ctrl+S held, Ctrl let go first, S held on for over a second: the server repeats the
// plain letter, and none of it reaches the list or the saved file.
TEST_F(RealKeys, CtrlSHeldOnAfterCtrlIsLetGoSavesAndTypesNothing)
{
    const std::filesystem::path list = root / "held.bas";
    std::ofstream(list, std::ios::binary) << "10 PRINT 1\r\n";
    platform::Message open(kRefsReceivedMessage);
    open.AddRef("refs", platform::EntryRef{list.string()});
    window->PostMessage(open);
    ASSERT_TRUE(wait_until([&] { return text->Text() == "10 PRINT 1\n"; })) << text->Text();
    text->Select(10, 10);
    Xdotool({"type", "2"});
    ASSERT_TRUE(wait_until([&] { return text->Text() == "10 PRINT 12\n"; })) << text->Text();

    const PlainPresses repeats(Qt::Key_S);
    Xdotool({"keydown", "ctrl", "keydown", "s", "keyup", "ctrl", "sleep", "1.5", "keyup", "s", "key", "shift"});
    ASSERT_TRUE(wait_until([&] { return repeats.shiftUp && !text->IsModified(); })) << text->Text();
    if (repeats.count == 0) GTEST_SKIP() << "the X server repeated no key";
    EXPECT_EQ(text->Text(), "10 PRINT 12\n");
    EXPECT_EQ(file_bytes(list), "10 PRINT 12\r\n");
}

TEST_F(RealKeys, ReturnInTheOpenPanelsCompletionOpensTheListAndTheNextKeysGoThere)
{
    const std::filesystem::path lists = root / "lists";
    std::filesystem::create_directories(lists);
    std::ofstream(lists / "prog.bas") << "10 PRINT \"X\"\n";
    gExitStates.MainPanelFolder = lists.string();
    window->PostMessage(kOpenMessage);
    ASSERT_TRUE(wait_until([&] { return window->OpenPanel() && window->OpenPanel()->isVisible(); }));
    QFileDialog* panel = window->OpenPanel();
    auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(name->completer(), nullptr);
    Xdotool({"windowfocus", "--sync", QString::number(panel->winId())});
    ASSERT_TRUE(wait_until([&] { return name->hasFocus(); }));

    Xdotool({"type", "prog.bas"});
    ASSERT_TRUE(wait_until([&] { return name->completer()->popup()->isVisible(); })) << "the completion list shows";
    Xdotool({"key", "Return"});
    ASSERT_TRUE(wait_until([&] { return text->Text() == "10 PRINT \"X\"\n"; })) << text->Text();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(name->completer()->popup()->isVisible());

    ASSERT_TRUE(wait_until([&] { return window->isActiveWindow() && text->hasFocus(); }));
    Xdotool({"type", "YZ"});
    ASSERT_TRUE(wait_until([&] { return text->Text() == "YZ10 PRINT \"X\"\n"; })) << text->Text();
    EXPECT_EQ(name->text().toStdString(), "prog.bas") << "no key went to the hidden panel";
}

// The open panel chosen from the keyboard (Alt+F, then O) and closed with Escape gives
// the keys back to the list: the menu bar, which had them while its menu was open, does
// not keep them.
TEST_F(RealKeys, TheOpenPanelChosenFromTheKeyboardGivesTheKeysBackToTheList)
{
    gExitStates.MainPanelFolder = root.string();
    Xdotool({"key", "alt+f"});
    QMenu* file = window->MenuBar()->actions().front()->menu();
    ASSERT_TRUE(wait_until([&] { return file->isVisible(); }));
    Xdotool({"key", "o"});
    ASSERT_TRUE(wait_until([&] { return window->OpenPanel() && window->OpenPanel()->isVisible(); }));
    QFileDialog* panel = window->OpenPanel();
    Xdotool({"windowfocus", "--sync", QString::number(panel->winId())});
    ASSERT_TRUE(wait_until([&] { return panel->isActiveWindow(); }));
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(wait_until([&] { return !panel->isVisible(); }));

    ASSERT_TRUE(wait_until([&] { return window->isActiveWindow(); }));
    Xdotool({"type", "10 END"});
    EXPECT_TRUE(wait_until([&] { return text->Text() == "10 END"; })) << text->Text();
    EXPECT_TRUE(text->hasFocus());
}

// One Escape that closes a menu opened with Alt and its letter gives the keys back to
// the list: the letters typed next are not taken as the titles' letters.
TEST_F(RealKeys, OneEscapeThatClosesAMenuGivesTheKeysBackToTheList)
{
    Xdotool({"key", "alt+e"});
    ASSERT_TRUE(wait_until([] { return QApplication::activePopupWidget() != nullptr; }));
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(wait_until([] { return QApplication::activePopupWidget() == nullptr; }));
    Xdotool({"type", "fe"});
    EXPECT_TRUE(wait_until([&] { return text->Text() == "fe"; })) << text->Text();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no letter opened a menu";
}

class RealKeysApp : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X server (xvfb-run)";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "needs xdotool";
        app = std::make_unique<TBasicApp>();
        TKivoBasicWindow* main = app->MainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        Xdotool({"windowfocus", "--sync", QString::number(main->winId())});
        main->activateWindow();
        main->BasicView()->TextView()->setFocus();
        ASSERT_TRUE(wait_until([&] { return main->BasicView()->TextView()->hasFocus() && main->isActiveWindow(); }));
    }
    void TearDown() override
    {
        if (app && !app->IsQuitting()) app->Quit();
        app.reset();
        ShellFixture::TearDown();
    }
    std::string Screen() const { return shown_screen_text(app->RunWindow()->RunView()->Session().Rsrc()); }
    // Types a program that prints the code of every key it reads and runs it with
    // Ctrl+R; the run window then has the keyboard.
    void RunAProgramThatPrintsEachKeysCode()
    {
        Xdotool({"type", "10 K$=INKEY$:IF K$<>\"\" THEN PRINT ASC(K$)"});
        Xdotool({"key", "Return"});
        Xdotool({"type", "20 GOTO 10"});
        TEditTxtView* text = app->MainWindow()->BasicView()->TextView();
        ASSERT_TRUE(wait_until([&] { return text->Text().find("20 GOTO 10") != std::string::npos; })) << text->Text();
        Xdotool({"key", "ctrl+r"});
        ASSERT_TRUE(wait_until([&] { return app->RunWindow()->isActiveWindow(); }))
            << "the run window has the keyboard";
    }

    std::unique_ptr<TBasicApp> app;
};

TEST_F(RealKeysApp, TheAnswerTypedAfterCtrlRReachesTheProgramAndNotTheList)
{
    Xdotool({"type", "10 INPUT A:PRINT A*2"});
    TEditTxtView* text = app->MainWindow()->BasicView()->TextView();
    ASSERT_TRUE(wait_until([&] { return text->Text() == "10 INPUT A:PRINT A*2"; })) << text->Text();
    Xdotool({"key", "ctrl+r"});
    ASSERT_TRUE(wait_until([&] { return Screen().find("? ") != std::string::npos; })) << Screen();
    ASSERT_TRUE(wait_until([&] { return app->RunWindow()->isActiveWindow(); })) << "the run window has the keyboard";
    Xdotool({"type", "21"});
    Xdotool({"key", "Return"});
    ASSERT_TRUE(wait_until([&] { return Screen().find(" 42\nOk\n") != std::string::npos; })) << Screen();
    EXPECT_EQ(text->Text(), "10 INPUT A:PRINT A*2");
}

// Ctrl+Q, Ctrl+W, Ctrl+A typed at a LINE INPUT add nothing to the answer; INPUT$ and
// INKEY$ read each Ctrl+letter as its control code (Ctrl+A 1 ... Ctrl+Z 26, Ctrl+[ 27),
// and Ctrl+C is STOP still.
TEST_F(RealKeysApp, CtrlLettersReachTheProgramAsControlCodes)
{
    const char* const lines[] = {
        "10 LINE INPUT \"NAME? \";N$:PRINT \"[\";N$;\"]\"",
        "20 A$=INPUT$(2):PRINT ASC(A$);ASC(MID$(A$,2))",
        "30 K$=INKEY$:IF K$<>\"\" THEN PRINT ASC(K$);",
        "40 GOTO 30",
    };
    std::string list;
    for (const char* line : lines) {
        if (!list.empty()) Xdotool({"key", "Return"});
        Xdotool({"type", line});
        list += (list.empty() ? "" : "\n") + std::string(line);
    }
    TEditTxtView* text = app->MainWindow()->BasicView()->TextView();
    ASSERT_TRUE(wait_until([&] { return text->Text() == list; })) << text->Text();
    Xdotool({"key", "ctrl+r"});
    ASSERT_TRUE(wait_until([&] { return Screen().find("NAME?") != std::string::npos; })) << Screen();
    ASSERT_TRUE(wait_until([&] { return app->RunWindow()->isActiveWindow(); })) << "the run window has the keyboard";

    Xdotool({"type", "--delay", "150", "ab"});
    Xdotool({"key", "--delay", "150", "ctrl+q", "ctrl+w", "ctrl+a"});
    Xdotool({"type", "c"});
    Xdotool({"key", "Return"});
    ASSERT_TRUE(wait_until([&] { return Screen().find("[abc]\n") != std::string::npos; })) << Screen();

    Xdotool({"key", "--delay", "150", "ctrl+e", "ctrl+l"});
    ASSERT_TRUE(wait_until([&] { return Screen().find(" 5  12\n") != std::string::npos; })) << Screen();

    Xdotool({"key", "--delay", "150", "ctrl+q", "ctrl+w", "ctrl+a", "ctrl+z", "ctrl+d", "ctrl+bracketleft"});
    ASSERT_TRUE(wait_until([&] { return Screen().find(" 17  23  1  26  4  27") != std::string::npos; })) << Screen();
    Xdotool({"key", "ctrl+c"});
    EXPECT_TRUE(wait_until([&] { return app->RunWindow()->RunView()->RunEnded(); })) << Screen();
    EXPECT_EQ(text->Text(), list) << "no key went into the list";
}

// Runs `script` with sh while the test goes on: what it types may meet a modal
// question, whose own event loop then runs inside the test's waits.
class Typist {
public:
    explicit Typist(const QString& script)
    {
        mShell.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
        mShell.waitForStarted();
    }
    ~Typist() { mShell.waitForFinished(); }
    bool Done() const { return mShell.state() == QProcess::NotRunning; }

private:
    QProcess mShell;
};

// The paces at which the typist types, in milliseconds a key: KIVO_TYPING_PACES (say
// "150 600 1000 2000" for a run by hand), else a quick and a slow one.
std::vector<int> typing_paces()
{
    std::vector<int> paces;
    const QString given = qEnvironmentVariable("KIVO_TYPING_PACES", QStringLiteral("150 600"));
    for (const QString& pace : given.split(QLatin1Char(' '), Qt::SkipEmptyParts)) paces.push_back(pace.toInt());
    return paces;
}

// A list that runs itself again by name, opened and run with Ctrl+R; the user comes
// back to the main window, goes to the end of the list and types, at a typist's pace,
// as the runs go on. The first key changes the list and the next run asks whether to
// save it, in the bar above the list: every key goes on into the list, the letters of
// the bar's buttons, Return, Space and Tab too, whatever the pace, and the file stays
// byte for byte as it was until Escape answers "Cancel".
TEST_F(RealKeysApp, TypingWhileAListRunsItselfByNameNeverWritesTheFile)
{
    const char* const statements[] = {"CHAIN", "RUN"};
    for (const int pace : typing_paces()) {
        for (const char* statement : statements) {
            SCOPED_TRACE(std::string(statement) + " at " + std::to_string(pace) + " ms a key");
            const std::filesystem::path path = root / "chainme.bas";
            const std::string list = std::string("10 PRINT \"CH\";RND(1)\n20 ") + statement + " \"chainme.bas\"\n";
            std::ofstream(path, std::ios::binary) << list;
            TKivoBasicWindow* main = app->MainWindow();
            TEditTxtView* text = main->BasicView()->TextView();
            const TQuestionBar* bar = main->BasicView()->QuestionBar();
            text->SetModified(false);
            Xdotool({"windowfocus", "--sync", QString::number(main->winId())});
            ASSERT_TRUE(wait_until([&] { return main->isActiveWindow() && text->hasFocus(); }));
            platform::Message open(kRefsReceivedMessage);
            open.AddRef("refs", platform::EntryRef{path.string()});
            main->PostMessage(open);
            ASSERT_TRUE(wait_until([&] { return text->Text() == list && !text->IsModified(); })) << text->Text();

            Xdotool({"key", "ctrl+r"});
            const TRunSerial first = main->BasicView()->HandOff().LastRun();
            ASSERT_TRUE(wait_until([&] { return main->BasicView()->HandOff().LastRun() >= first + 10; }))
                << "the list runs itself again and again";
            Xdotool({"mousemove", "--window", QString::number(main->winId()), "200", "200", "click", "1"});
            Xdotool({"windowfocus", "--sync", QString::number(main->winId())});
            ASSERT_TRUE(wait_until([&] { return main->isActiveWindow() && text->hasFocus(); }));

            bool asked = false;
            bool written = false;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (bar->Waiting() > 0) asked = true;
                if (file_bytes(path) != list) written = true;
            });
            watch.start(10);
            {
                // One xdotool a key: its own --delay holds each key down for half the
                // delay, long enough at a slow pace for the X server to repeat it.
                QString script = QStringLiteral("xdotool key ctrl+End");
                const QString sleep = QStringLiteral(" && sleep %1").arg(pace / 1000.0);
                for (const char* key : {"y", "n", "Return", "space", "Tab", "y", "1", "n", "space", "y"})
                    script += sleep + QStringLiteral(" && xdotool key ") + QLatin1String(key);
                script += QStringLiteral(" && sleep 1 && xdotool key Escape");
                Typist typist(script);
                ASSERT_TRUE(wait_until([&] { return typist.Done() && asked && bar->Waiting() == 0; }))
                    << "asked: " << asked << ", waiting: " << bar->Waiting();
            }
            watch.stop();
            EXPECT_FALSE(open_alert()) << "the question took no box of its own";
            EXPECT_FALSE(written);
            EXPECT_EQ(file_bytes(path), list);
            EXPECT_EQ(text->Text(), list + "yn\n \ty1n y") << "every key typed went into the list";
        }
    }
}

// A list that runs itself by name again and again, with keys typed into it at 0.15 s a
// key: a letter typed into its PRINT and taken back with BackSpace, twenty times. Each
// run is the file as it is on disk or, when a run comes while the letter is there, a
// question in the bar (answered No here, which reads the file again): no run ever
// prints what the half-typed list would print.
TEST_F(RealKeysApp, KeysTypedIntoASelfRunningListNeverRunAnotherText)
{
    const std::filesystem::path path = root / "chainme.bas";
    const std::string list = "10 PRINT \"x\":FOR I=1 TO 20000:NEXT\n20 RUN \"chainme.bas\"\n";
    std::ofstream(path, std::ios::binary) << list;
    TKivoBasicWindow* main = app->MainWindow();
    TEditTxtView* text = main->BasicView()->TextView();
    const TQuestionBar* bar = main->BasicView()->QuestionBar();
    platform::Message open(kRefsReceivedMessage);
    open.AddRef("refs", platform::EntryRef{path.string()});
    main->PostMessage(open);
    ASSERT_TRUE(wait_until([&] { return text->Text() == list && !text->IsModified(); })) << text->Text();
    Xdotool({"key", "ctrl+r"});
    const TRunSerial first = main->BasicView()->HandOff().LastRun();
    ASSERT_TRUE(wait_until([&] { return main->BasicView()->HandOff().LastRun() >= first + 3; }));
    Xdotool({"mousemove", "--window", QString::number(main->winId()), "200", "200", "click", "1"});
    Xdotool({"windowfocus", "--sync", QString::number(main->winId())});
    ASSERT_TRUE(wait_until([&] { return main->isActiveWindow() && text->hasFocus(); }));

    bool ranOther = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (Screen().find("xy") != std::string::npos) ranOther = true;
    });
    watch.start(10);
    const auto afterX = static_cast<int32_t>(list.find('x') + 1);
    int questions = 0;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("try " + std::to_string(i));
        ASSERT_TRUE(wait_until([&] { return text->Text() == list; })) << text->Text();
        text->Select(afterX, afterX);
        {
            Typist typist(QStringLiteral("xdotool key y && sleep 0.15 && xdotool key BackSpace && sleep 0.15"));
            ASSERT_TRUE(wait_until([&] { return typist.Done(); }));
        }
        if (bar->Waiting() > 0) {
            ++questions;
            Xdotool({"key", "alt+n"});
            ASSERT_TRUE(wait_until([&] { return bar->Waiting() == 0; }));
        }
    }
    const TRunSerial before = main->BasicView()->HandOff().LastRun();
    EXPECT_TRUE(wait_until([&] { return main->BasicView()->HandOff().LastRun() > before; })) << "the runs go on";
    watch.stop();
    EXPECT_FALSE(ranOther) << Screen();
    EXPECT_FALSE(open_alert()) << "no compile error, no box";
    EXPECT_EQ(file_bytes(path), list);
    RecordProperty("QuestionsAsked", questions);
}

// A menu of the run window opened with Alt and its letter and closed with one Escape
// gives the keys back to the running program: the next arrow and letter reach it.
TEST_F(RealKeysApp, OneEscapeThatClosesARunWindowMenuGivesTheKeysBackToTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(RunAProgramThatPrintsEachKeysCode());
    int answers = 0;
    for (const char* title : {"alt+c", "alt+1", "alt+w"}) {
        SCOPED_TRACE(title);
        Xdotool({"key", title});
        ASSERT_TRUE(wait_until([] { return QApplication::activePopupWidget() != nullptr; }));
        Xdotool({"key", "Escape"});
        ASSERT_TRUE(wait_until([] { return QApplication::activePopupWidget() == nullptr; }));
        Xdotool({"key", "Up"});
        Xdotool({"key", "a"});
        answers += 2;
        // Up is code 30 on this machine, "a" is 97.
        ASSERT_TRUE(wait_until([&] {
            const std::string screen = Screen();
            size_t count = 0;
            for (size_t at = 0; (at = screen.find(" 30\n 97\n", at)) != std::string::npos; ++at) ++count;
            return count * 2 == static_cast<size_t>(answers);
        })) << Screen();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no key opened a menu";
    }
}

// The drive folder panel and the MIDI recording panel open from the run window's
// keys while a program runs: the panel's name field takes what is typed next, and
// after Escape the next key reaches the program again. Not one typed key is lost to
// the program or taken by it.
TEST_F(RealKeysApp, TheRunWindowsPanelsTakeTheKeysAndGiveThemBackToTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(RunAProgramThatPrintsEachKeysCode());
    TRunWindow* run = app->RunWindow();
    const std::vector<std::pair<const char*, QStringList>> panels = {
        {"drive 1's folder", {"alt+1", "Return"}},
        {"Record to MIDI File", {"alt+m", "r"}},
    };
    int answers = 0;
    for (const auto& [name, opening] : panels) {
        SCOPED_TRACE(name);
        for (const QString& key : opening) Xdotool({"key", "--delay", "150", key});
        QWidget* panel = nullptr;
        ASSERT_TRUE(wait_until([&] {
            panel = QApplication::activeWindow();
            return qobject_cast<QFileDialog*>(panel) != nullptr;
        })) << "the panel has the keyboard";
        Xdotool({"type", "--delay", "150", "zzz"});
        auto* field = qobject_cast<QLineEdit*>(panel->focusWidget());
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(wait_until([&] { return field->text().endsWith(QLatin1String("zzz")); }))
            << field->text().toStdString();
        Xdotool({"key", "Escape"});
        ASSERT_TRUE(wait_until([&] { return !panel->isVisible() && run->isActiveWindow(); }));
        Xdotool({"key", "a"});
        ++answers;
        ASSERT_TRUE(wait_until([&] {
            const std::string screen = Screen();
            size_t count = 0;
            for (size_t at = 0; (at = screen.find(" 97\n", at)) != std::string::npos; ++at) ++count;
            return count == static_cast<size_t>(answers);
        })) << Screen();
        EXPECT_EQ(Screen().find(" 122"), std::string::npos) << "no key typed into the panel reached the program";
    }
}

}  // namespace
