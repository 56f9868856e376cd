// The dialogs' commands in the running application: the menu items that open them,
// Renumber and Go to Line on the edited list, and the document type at the first start.

#include <gtest/gtest.h>

#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>

#include "ShellTesting.h"
#include "foundation/PrefsMessages.h"
#include "machine/devices/ScreenText.h"
#include "tests/TestPaths.h"
#include "ui/app/AppMessages.h"
#include "ui/app/BasicApp.h"
#include "ui/app/EditTxtView.h"
#include "ui/app/KivoBasicWindow.h"
#include "ui/appdialogs/AppDialogs.h"
#include "ui/appdialogs/RenumView.h"
#include "ui/runwindow/RunWindow.h"
#include "ui/widgets/SimpleInput.h"

namespace {

using namespace shell_testing;

class DialogCommands : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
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
    std::string Screen() const { return shown_screen_text(RunView()->Session().Rsrc()); }
    bool Ended() const { return RunView()->Session().VMachine() != nullptr && RunView()->RunEnded(); }
    // Runs the edited list as the Run item does and waits for its end.
    void RunToEnd()
    {
        app->MainWindow()->PostMessage(kRunMessage, Editor());
        ASSERT_TRUE(wait_until([&] { return RunView()->Session().VMachine() != nullptr && RunView()->RunEnded(); }));
    }
    static std::string Fixture(const char* name)
    {
        std::ifstream in(test_paths::FixtureDir() + "/ui/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The next alert is modal: it is read and answered from within its own loop, by
    // `timer`; `asked` gets its text, and `answer` acts on it.
    static void AnswerTheNextAlert(QTimer& timer, std::string& asked, std::function<void(QMessageBox*)> answer)
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&timer, &asked, answer] {
            QMessageBox* alert = open_alert();
            if (alert == nullptr) return;
            asked = alert->text().toStdString();
            timer.stop();
            answer(alert);
        });
        timer.start();
    }
    // A question that guards the list takes a letter only with Alt.
    static std::function<void(QMessageBox*)> press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return [key, modifiers](QMessageBox* alert) {
            QTest::keyClick(alert->focusWidget() ? alert->focusWidget() : alert, key, modifiers);
        };
    }

    std::unique_ptr<TBasicApp> app;
};

TEST_F(DialogCommands, TheApplicationHandlesEveryDialogCommand)
{
    for (uint32_t what : {kGoToLineMessage, kRunLineMessage, kRenumberMessage, kRegisterMimeMessage,
                          kCommonPrefsMessage, kHelpMessage, kAboutRequestedMessage})
        EXPECT_TRUE(app->HandlesCommand(what)) << std::hex << what;
    for (uint32_t what : {kGoToLineRequest, kRenumberRequest, kRunLineRequest})
        EXPECT_TRUE(Editor()->HandlesCommand(what)) << std::hex << what;
}

TEST_F(DialogCommands, GoToLineFromTheMenuOpensItsDialogBelowTheMainWindow)
{
    app->PostMessage(platform::Message(kGoToLineMessage));
    ASSERT_TRUE(wait_until([&] { return app->Dialogs()->GoToLineWin() != nullptr; }));
    TSimpleInputWindow* dialog = app->Dialogs()->GoToLineWin();
    EXPECT_FALSE(dialog->IsHidden());
    EXPECT_EQ(dialog->Frame().top, app->MainWindow()->Frame().top + 20);
}

// The Renumber dialog opens clear of the line numbers it renumbers: at the main
// window's right edge, or beside a main window too narrow for that.
TEST_F(DialogCommands, TheRenumberDialogLeavesTheLineNumbersInSight)
{
    Editor()->TextView()->SetText("65529 PRINT \"LAST\"\n");
    const QRect wide = app->MainWindow()->geometry();
    for (const int width : {wide.width(), 260}) {
        SCOPED_TRACE(width);
        if (app->Dialogs()->RenumWin()) app->Dialogs()->RenumWin()->Hide();
        app->MainWindow()->resize(width, wide.height());
        QApplication::processEvents();
        app->PostMessage(platform::Message(kRenumberMessage));
        ASSERT_TRUE(wait_until([&] { return app->Dialogs()->RenumWin() && !app->Dialogs()->RenumWin()->IsHidden(); }));
        const TEditTxtView* text = Editor()->TextView();
        QTextCursor afterNumber(text->document());
        afterNumber.setPosition(6);
        const int numbersRight = text->viewport()->mapToGlobal(text->cursorRect(afterNumber).topLeft()).x();
        const platform::Rect dialog = app->Dialogs()->RenumWin()->Frame();
        EXPECT_GT(dialog.left, static_cast<float>(numbersRight)) << "the dialog covers the line numbers";
        EXPECT_EQ(dialog.top, app->MainWindow()->Frame().top + 20);
    }
}

TEST_F(DialogCommands, ARenumberedListRunsTheSameAndItsNewLinesAreFound)
{
    const std::string list = Fixture("renum.bas");
    ASSERT_FALSE(list.empty());
    Editor()->TextView()->SetText(list);
    RunToEnd();
    const std::string shown = "FORTY\nTHIRTY\nOk\n";
    ASSERT_NE(Screen().find(" 1\n" + shown), std::string::npos) << Screen();

    platform::Message renumber(kRenumberRequest);
    renumber.AddInt32("NewLine", 100);
    renumber.AddInt32("OldLine", 1);
    renumber.AddInt32("Step", 10);
    app->MainWindow()->PostMessage(renumber, Editor());
    ASSERT_TRUE(wait_until([&] { return Editor()->TextView()->Text() != list; }));
    EXPECT_EQ(Editor()->TextView()->Text(),
              "100 RESTORE 140:READ A:PRINT A:GOTO 110\n110 ON A GOTO 120,130\n120 GOSUB 130:PRINT \"THIRTY\":END\n"
              "130 PRINT \"FORTY\":RETURN\n140 DATA 1\n");
    EXPECT_TRUE(Editor()->TextView()->IsModified());

    const size_t before = Screen().size();
    RunToEnd();
    EXPECT_NE(Screen().find(" 1\n" + shown, before > 40 ? before - 40 : 0), std::string::npos) << Screen();

    platform::Message goTo(kGoToLineRequest);
    goTo.AddString(kSimpleInputTextField, "120");
    app->MainWindow()->PostMessage(goTo, Editor());
    ASSERT_TRUE(wait_until([&] { return Editor()->TextView()->textCursor().blockNumber() == 2; }));
}

// Under the old-listings setting a list whose line 20 is written twice runs ONE, NEW.
// Renumber by keys asks first, and the keys answer: Escape leaves the list, E keeps
// every line (the run changes, as chosen), Return keeps the run.
TEST_F(DialogCommands, RenumberOfRepeatedNumbersUnderTheSettingAsksAndTheKeysChoose)
{
    gPrefs.OldListings = true;
    app->PostMessage(platform::Message(kPrefsOldListingsChanged));
    ASSERT_TRUE(wait_until([&] { return RunView()->Session().OldListings(); }));
    // The run clears the screen first, so that the screen is what the run shows.
    const std::string list = "5 CLS\n10 PRINT \"ONE\"\n20 PRINT \"OLD\"\n20 PRINT \"NEW\"\n";
    const auto runOnce = [&] {
        const TRunSerial before = Editor()->HandOff().LastRun();
        app->MainWindow()->PostMessage(kRunMessage, Editor());
        return wait_until([&] { return Editor()->HandOff().LastRun() != before && Ended(); });
    };
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::string after;
        std::string runs;
    };
    const Case cases[] = {
        {"Escape cancels", Qt::Key_Escape, Qt::NoModifier, list, "ONE\nNEW\nOk\n"},
        {"Alt+E keeps every line", Qt::Key_E, Qt::AltModifier,
         "100 CLS\n110 PRINT \"ONE\"\n120 PRINT \"OLD\"\n130 PRINT \"NEW\"\n", "ONE\nOLD\nNEW\nOk\n"},
        {"Return keeps every line", Qt::Key_Return, Qt::NoModifier,
         "100 CLS\n110 PRINT \"ONE\"\n120 PRINT \"OLD\"\n130 PRINT \"NEW\"\n", "ONE\nOLD\nNEW\nOk\n"},
        {"Alt+R keeps the run", Qt::Key_R, Qt::AltModifier, "100 CLS\n110 PRINT \"ONE\"\n120 PRINT \"NEW\"\n",
         "ONE\nNEW\nOk\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor()->TextView()->SetText(list);
        ASSERT_TRUE(runOnce());
        ASSERT_EQ(Screen(), "ONE\nNEW\nOk\n");
        std::string asked;
        QTimer answer;
        AnswerTheNextAlert(answer, asked, press(c.key, c.modifiers));
        app->PostMessage(platform::Message(kRenumberMessage));
        ASSERT_TRUE(wait_until([&] { return app->Dialogs()->RenumWin() && !app->Dialogs()->RenumWin()->IsHidden(); }));
        const TRenumView* dialog = app->Dialogs()->RenumWin()->View();
        for (const auto& [field, typed] :
             {std::pair{dialog->NewLineField(), "100"}, std::pair{dialog->OldLineField(), "1"},
              std::pair{dialog->StepField(), "10"}}) {
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, typed);
        }
        QTest::keyClick(dialog->StepField(), Qt::Key_Return);
        ASSERT_TRUE(wait_until([&] { return !answer.isActive() && open_alert() == nullptr; }));
        EXPECT_NE(asked.find("Line 20 is written more than once"), std::string::npos) << asked;
        ASSERT_TRUE(wait_until([&] { return Editor()->TextView()->Text() == c.after; }))
            << Editor()->TextView()->Text();
        ASSERT_TRUE(runOnce());
        EXPECT_EQ(Screen(), c.runs);
    }
}

// With the old-listings setting off, line 20 does not compile, and would with it on:
// Renumber asks first. Cancel is the default, and Escape and the close box answer it
// too; Alt+A renumbers anyway, the crunched jump left as it was.
TEST_F(DialogCommands, RenumberAsksBeforeLeavingJumpsOnlyTheOtherSettingReads)
{
    ASSERT_FALSE(RunView()->Session().OldListings());
    const std::string list = "10 A=1\n20 IFA=1THEN40\n30 END\n40 PRINT \"YES\"\n";
    struct Case {
        const char* name;
        std::function<void(QMessageBox*)> answer;
        std::string after;
    };
    const Case cases[] = {
        {"Return", press(Qt::Key_Return), list},
        {"Escape", press(Qt::Key_Escape), list},
        {"the close box", [](QMessageBox* alert) { alert->close(); }, list},
        {"Alt+A", press(Qt::Key_A, Qt::AltModifier), "100 A=1\n110 IFA=1THEN40\n120 END\n130 PRINT \"YES\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor()->TextView()->SetText(list);
        std::string asked;
        QTimer answer;
        AnswerTheNextAlert(answer, asked, c.answer);
        platform::Message renumber(kRenumberRequest);
        renumber.AddInt32("NewLine", 100);
        renumber.AddInt32("OldLine", 1);
        renumber.AddInt32("Step", 10);
        app->MainWindow()->PostMessage(renumber, Editor());
        ASSERT_TRUE(wait_until([&] { return !answer.isActive() && open_alert() == nullptr; }));
        EXPECT_NE(asked.find("setting off, these lines do not compile"), std::string::npos) << asked;
        EXPECT_NE(asked.find("20 IFA=1THEN40"), std::string::npos) << asked;
        // The answer and the renumbering that follows it come within one message.
        EXPECT_EQ(Editor()->TextView()->Text(), c.after);
    }
}

TEST_F(DialogCommands, TheFirstStartInstallsTheDocumentTypeInTheUsersDataFolder)
{
    EXPECT_TRUE(std::filesystem::exists(root / "data/mime/packages/kivo-basic-build.xml"));
    EXPECT_FALSE(std::filesystem::exists(root / "data/applications/kivo-basic-build.desktop"))
        << "the preferred application is the Register MIME command's";
}

}  // namespace
