// The whole application under a real X server without a window manager, typed into
// with xdotool as a user types: every dialog and panel takes the keys typed after it
// opens, and gives them back to the list when it closes, so that not one key lands in
// the list behind it or goes nowhere; pasting with no clipboard owner keeps the list;
// Replace All, Save and Undo work from the keys alone; the restore offer at start
// answers no plain key and leaves the keys with the list; so does the alert of a list
// named at start that does not open. Run under xvfb-run.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "../ShellTesting.h"
#include "ui/app/AppMessages.h"
#include "ui/app/BasicApp.h"
#include "ui/app/DesktopOpens.h"
#include "ui/app/EditTxtView.h"
#include "ui/app/KivoBasicWindow.h"
#include "ui/widgets/FindPanel.h"

namespace {

using namespace shell_testing;

void Xdotool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(xdotool.waitForFinished(10000));
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

// The shown window that has the keyboard, or null.
QWidget* active_window()
{
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

class KeysTaken : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X server (xvfb-run)";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "needs xdotool";
        gExitStates.MainPanelFolder = root.string();
        app = std::make_unique<TBasicApp>();
        main = app->MainWindow();
        text = main->BasicView()->TextView();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        // The user clicks into the list once; from then on only keys.
        Xdotool({"windowfocus", "--sync", QString::number(main->winId())});
        ASSERT_TRUE(wait_until([&] { return main->isActiveWindow() && text->hasFocus(); }));
    }
    void TearDown() override
    {
        if (app && !app->IsQuitting()) app->Quit();
        app.reset();
        ShellFixture::TearDown();
    }
    // Waits until a window other than the main one has the keyboard.
    QWidget* DialogWithKeys()
    {
        QWidget* dialog = nullptr;
        wait_until([&] {
            dialog = active_window();
            return dialog && dialog != main;
        });
        return dialog != main ? dialog : nullptr;
    }
    bool KeysBackInTheList()
    {
        return wait_until([&] { return main->isActiveWindow() && text->hasFocus(); });
    }

    std::unique_ptr<TBasicApp> app;
    TKivoBasicWindow* main = nullptr;
    TEditTxtView* text = nullptr;
};

// Each dialog opens from the keyboard, takes what is typed next (its field shows it),
// closes with Return or Escape and leaves the keys with the list again.
TEST_F(KeysTaken, EveryDialogAndPanelTakesTheKeysAndGivesThemBack)
{
    const std::string list = "10 PRINT 1\n20 REM\n";
    text->SetText(list);
    text->SetModified(false);
    struct Step {
        const char* name;
        QStringList opening;  // xdotool key arguments
        const char* typed;
        const char* closing;
        // The answer of the alert the dialog raises as it closes, typed from another
        // process once the alert has the keyboard: its modal loop runs inside this test's
        // waits.
        const char* answer = nullptr;
    };
    // The alert is seen by its keyboard, and answered only then: a key sent before it
    // had the keyboard would leave its modal loop, and the test, waiting for ever.
    bool alertHadKeys = false;
    const char* pendingAnswer = nullptr;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, main, [&](QWindow* window) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!window || widget->windowHandle() != window || !qobject_cast<QMessageBox*>(widget)) continue;
            alertHadKeys = true;
            if (pendingAnswer) {
                QProcess::startDetached(QStringLiteral("xdotool"),
                                        {QStringLiteral("key"), QLatin1String(pendingAnswer)});
                pendingAnswer = nullptr;
            }
        }
    });
    const Step steps[] = {
        {"Go to Line of a line that is not there, and its alert", {"alt+e", "g"}, "70", "Return", "Return"},
        {"Go to Line", {"alt+e", "g"}, "20", "Return"},
        {"Renumber", {"alt+e", "r"}, "555", "Escape"},
        {"Run (with Line Number)", {"alt+r", "l"}, "10", "Escape"},
        {"the open panel", {"ctrl+o"}, "zzz", "Escape"},
        {"the save panel", {"alt+f", "a"}, "yyy", "Escape"},
        {"TAVREN Common Preferences", {"alt+t", "s"}, "", "Escape"},
        {"About", {"alt+h", "a"}, "", "Escape"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        for (const QString& key : step.opening) Xdotool({"key", "--delay", "150", key});
        QWidget* dialog = DialogWithKeys();
        ASSERT_NE(dialog, nullptr) << "a dialog has the keyboard";
        if (*step.typed) {
            Xdotool({"type", "--delay", "150", step.typed});
            auto* field = qobject_cast<QLineEdit*>(dialog->focusWidget());
            ASSERT_NE(field, nullptr);
            ASSERT_TRUE(wait_until([&] { return field->text().endsWith(QLatin1String(step.typed)); }))
                << field->text().toStdString();
        }
        alertHadKeys = false;
        pendingAnswer = step.answer;
        Xdotool({"key", step.closing});
        ASSERT_TRUE(wait_until([&] { return !dialog->isVisible() && (alertHadKeys || !step.answer); }));
        ASSERT_TRUE(KeysBackInTheList());
        EXPECT_EQ(text->Text(), list);
    }
    // Go to Line left the caret at line 20.
    Xdotool({"type", "X"});
    EXPECT_TRUE(wait_until([&] { return text->Text() == "10 PRINT 1\nX20 REM\n"; })) << text->Text();
}

// Ctrl+H, a search text, Tab, a replacement and Alt+A replace every match; Ctrl+S writes
// the replaced list to its file and Ctrl+Z brings the whole list back in one step. A
// search for text that is not there says so and changes nothing. While the panel has
// the keys, none of them lands in the list.
TEST_F(KeysTaken, ReplaceAllSaveAndUndoFromTheKeys)
{
    const std::string list = "10 PRINT \"A\"\n20 PRINT \"B\"\n30 GOTO 10\n";
    const std::string replaced = "10 ? \"A\"\n20 ? \"B\"\n30 GOTO 10\n";
    const std::filesystem::path file = root / "magazine.bas";
    std::ofstream(file, std::ios::binary) << list;
    platform::Message open(kRefsReceivedMessage);
    open.AddRef("refs", platform::EntryRef{file.string()});
    main->PostMessage(open);
    ASSERT_TRUE(wait_until([&] { return text->Text() == list && !text->IsModified(); })) << text->Text();
    TFindPanel* panel = main->BasicView()->FindPanel();
    const auto read = [&] {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };

    Xdotool({"key", "--delay", "150", "ctrl+h"});
    ASSERT_TRUE(wait_until([&] { return panel->SearchField()->hasFocus(); }));
    Xdotool({"type", "--delay", "150", "PRINT"});
    ASSERT_TRUE(wait_until([&] { return panel->SearchField()->text() == QStringLiteral("PRINT"); }));
    Xdotool({"key", "--delay", "150", "Tab"});
    ASSERT_TRUE(wait_until([&] { return panel->ReplaceField()->hasFocus(); }));
    Xdotool({"type", "--delay", "150", "?"});
    ASSERT_TRUE(wait_until([&] { return panel->ReplaceField()->text() == QStringLiteral("?"); }));
    EXPECT_EQ(text->Text(), list) << "nothing typed reached the list";
    Xdotool({"key", "--delay", "150", "alt+a"});
    ASSERT_TRUE(wait_until([&] { return text->Text() == replaced; })) << text->Text();
    EXPECT_EQ(panel->Note(), "Replaced 2 matches.");

    Xdotool({"key", "--delay", "150", "ctrl+s"});
    ASSERT_TRUE(wait_until([&] { return read() == replaced && !text->IsModified(); })) << read();
    Xdotool({"key", "--delay", "150", "ctrl+z"});
    ASSERT_TRUE(wait_until([&] { return text->Text() == list; })) << text->Text();
    EXPECT_EQ(read(), replaced);

    // The search field has the keys again, its text selected: the next text takes its place.
    Xdotool({"key", "--delay", "150", "ctrl+f"});
    ASSERT_TRUE(wait_until([&] { return panel->SearchField()->hasFocus(); }));
    Xdotool({"type", "--delay", "150", "GOSUB"});
    Xdotool({"key", "--delay", "150", "Return"});
    ASSERT_TRUE(wait_until([&] { return panel->Note() == "\"GOSUB\" was not found."; })) << panel->Note();
    EXPECT_EQ(text->Text(), list);
    Xdotool({"key", "--delay", "150", "Escape"});
    ASSERT_TRUE(KeysBackInTheList());
    EXPECT_FALSE(panel->isVisible());
}

// With no application owning the clipboard or the selection, Ctrl+V, Edit > Paste and a
// middle click paste nothing, and the list and the editor stay.
TEST_F(KeysTaken, PastingWithNoClipboardOwnerKeepsTheList)
{
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    QGuiApplication::clipboard()->clear(QClipboard::Selection);
    Xdotool({"type", "10 END"});
    ASSERT_TRUE(wait_until([&] { return text->Text() == "10 END"; })) << text->Text();
    Xdotool({"key", "ctrl+v"});
    Xdotool({"key", "alt+e"});
    ASSERT_TRUE(wait_until([] { return QApplication::activePopupWidget() != nullptr; }));
    Xdotool({"key", "v"});
    ASSERT_TRUE(wait_until([] { return QApplication::activePopupWidget() == nullptr; }));
    const QPoint middle = text->viewport()->mapToGlobal(text->viewport()->rect().center());
    Xdotool({"mousemove", "--sync", QString::number(middle.x()), QString::number(middle.y())});
    Xdotool({"click", "2"});
    Xdotool({"type", "0"});
    EXPECT_TRUE(wait_until([&] { return text->Text() == "10 END0"; })) << text->Text();
}

}  // namespace

namespace {

// The start-up offer of a backup left by a crash is a question the user did not ask:
// plain keys typed at once after the start answer nothing, Alt with a button's letter
// does, and then the keyboard is the list's.
class KeysTakenAtStart : public ShellFixture {};

TEST_F(KeysTakenAtStart, TheRestoreOfferIsAnsweredOnlyOnPurposeAndGivesTheKeysToTheList)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X server (xvfb-run)";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "needs xdotool";
    const std::filesystem::path folder = root / "TAVREN" / "KivoBASIC";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "AutoSave.bas", std::ios::binary) << "10 PRINT \"saved\"\n";
    const std::filesystem::path shown = root / "offer-shown";
    const std::filesystem::path altSent = root / "alt-n-sent";
    auto app = std::make_unique<TBasicApp>();
    TKivoBasicWindow* main = app->MainWindow();
    TEditTxtView* text = main->BasicView()->TextView();
    // The offer waits in a loop of its own: what happens meanwhile is watched from a
    // timer, and the keys come from a script that starts typing once the offer has
    // the keyboard.
    bool offered = false;
    bool answeredEarly = false;
    QElapsedTimer since;
    since.start();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QMessageBox* offer = open_alert();
        // Only a hang ends here: the offer never took the keys the script types.
        if (offer && since.elapsed() > 60000) offer->done(0);
        if (offer && offer->isVisible()) {
            if (!offered && active_window() == offer) {
                offered = true;
                std::ofstream(shown) << "";
            }
        } else if (offered && !std::filesystem::exists(altSent)) {
            answeredEarly = true;
        }
    });
    watch.start(5);
    QProcess typist;
    typist.start(
        QStringLiteral("sh"),
        {QStringLiteral("-c"),
         QStringLiteral(
             "for i in $(seq 300); do [ -e '%1' ] && break; sleep 0.1; done; xdotool type ny && xdotool key Return && "
             "sleep 0.5 && touch '%2' && xdotool key alt+n")
             .arg(QString::fromStdString(shown.string()), QString::fromStdString(altSent.string()))});
    ASSERT_TRUE(wait_until([&] { return offered && open_alert() == nullptr; })) << "offered: " << offered;
    typist.waitForFinished();
    watch.stop();
    EXPECT_FALSE(answeredEarly) << "plain keys answered the offer";
    ASSERT_TRUE(wait_until([&] { return main->isActiveWindow() && text->hasFocus(); }))
        << "the keyboard is the list's after the answer";
    Xdotool({"type", "10 END"});
    EXPECT_TRUE(wait_until([&] { return text->Text() == "10 END"; })) << text->Text();
    app->Quit();
    app.reset();
}

// A list named at start that cannot be read is named in an alert before the editor
// ever had the keyboard; once the alert is left with Escape, the keys go to the empty
// list, not to the desktop.
TEST_F(KeysTakenAtStart, TheAlertOfANamedListThatDoesNotOpenGivesTheKeysToTheList)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X server (xvfb-run)";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "needs xdotool";
    std::string named = (root / "WIDE.BAS").string();
    std::ofstream(named, std::ios::binary) << std::string("\xFF\xFE"
                                                          "1\0"
                                                          "0\0",
                                                          6);
    // As a user starts it: the splash has the keyboard first.
    gPrefs.ShowSplash = true;
    auto app = std::make_unique<TBasicApp>();
    TKivoBasicWindow* main = app->MainWindow();
    TEditTxtView* text = main->BasicView()->TextView();
    std::string program = "kivo-basic";
    char* argv[] = {program.data(), named.data(), nullptr};
    // The alert waits in a loop of its own: it is watched from a timer, which has
    // Escape typed once the alert has the keyboard.
    bool alertHadKeys = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QMessageBox* alert = open_alert();
        if (alertHadKeys || !alert || active_window() != alert) return;
        alertHadKeys = true;
        QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    });
    watch.start(5);
    post_desktop_opens(*app, 2, argv, [](const std::string&, int) { return true; });
    ASSERT_TRUE(wait_until([&] { return alertHadKeys && open_alert() == nullptr; })) << "the alert had the keyboard";
    watch.stop();
    ASSERT_TRUE(wait_until([&] { return main->isActiveWindow() && text->hasFocus(); }))
        << "the keyboard is the list's after the alert";
    Xdotool({"type", "10 END"});
    EXPECT_TRUE(wait_until([&] { return text->Text() == "10 END"; })) << text->Text();
    app->Quit();
    app.reset();
}

}  // namespace
