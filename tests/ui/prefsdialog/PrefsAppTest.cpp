// The dialog inside the application: Tool > Preferences... opens it, its notices reach
// the windows they concern, and OK is reported in the main window's status bar.

#include <QFileDialog>
#include <QLabel>
#include <algorithm>
#include <string>
#include <vector>

#include "tests/ui/prefsdialog/PrefsDialogTesting.h"
#include "ui/app/AppMessages.h"
#include "ui/app/BasicApp.h"
#include "ui/app/KivoBasicView.h"
#include "ui/app/KivoBasicWindow.h"
#include "ui/runwindow/RunWindow.h"

using namespace prefs_testing;

namespace {

// Each test gets a fresh settings folder from the base fixture, default preferences without the
// splash, and a new application; TearDown quits and destroys the application before resetting
// gPrefs and running the base TearDown, in reverse of SetUp.
class PrefsInApp : public SettingsDirFixture {
protected:
    void SetUp() override
    {
        SettingsDirFixture::SetUp();
        // gPrefs is global, so it is reset here and again in TearDown, and the splash is turned
        // off before the application is made.
        gPrefs = TPrefs();
        gPrefs.ShowSplash = false;
        app = std::make_unique<TBasicApp>();
    }
    void TearDown() override
    {
        app->Quit();
        app.reset();
        gPrefs = TPrefs();
        SettingsDirFixture::TearDown();
    }
    TPrefsWindow* OpenDialog()
    {
        // The command goes through the message queue, so the dialog appears later; after up to
        // five seconds this returns whatever PrefsWindow() holds, possibly null, with the failed
        // expectation recorded.
        app->PostMessage(kPreferencesMessage);
        EXPECT_TRUE(QTest::qWaitFor([&] { return app->PrefsWindow() && !app->PrefsWindow()->isHidden(); }, 5000));
        return app->PrefsWindow();
    }

    std::unique_ptr<TBasicApp> app;
};

TEST_F(PrefsInApp, ThePreferencesCommandOpensOneDialogBelowTheMainWindow)
{
    TPrefsWindow* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog's top sits 20 pixels below the main window's top.
    EXPECT_EQ(dialog->Frame().top, app->MainWindow()->Frame().top + 20);
    // Hiding keeps the window, so the second command must show the same object rather than build
    // another.
    dialog->Hide();
    EXPECT_EQ(OpenDialog(), dialog) << "the same window again";
}

// Keeps every text the status bar was painted with.
class PaintedTexts : public QObject {
public:
    // Watches the label from construction on; texts painted before this object exists are not
    // kept.
    explicit PaintedTexts(QLabel* label) : mLabel(label) { label->installEventFilter(this); }
    std::vector<std::string> texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Records the text at each paint, so a text set and replaced before any repaint is never
        // seen; returning false lets the label paint as usual.
        if (watched == mLabel && event->type() == QEvent::Paint) texts.push_back(mLabel->text().toStdString());
        return false;
    }

private:
    QLabel* mLabel;
};

TEST_F(PrefsInApp, TheStatusBarAsksForAMomentWhileTheDialogIsBuilt)
{
    QLabel* status = app->MainWindow()->BasicView()->StatusBar();
    app->MainWindow()->Show();
    // Paint events arrive only once the window is exposed, so this wait comes before recording
    // starts.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app->MainWindow()));
    app->MainWindow()->SetStatBarStr("Ready.");
    PaintedTexts painted(status);
    ASSERT_NE(OpenDialog(), nullptr);
    // The moment text must have been painted at least once while the dialog was built, and the bar
    // left empty afterwards.
    EXPECT_NE(std::find(painted.texts.begin(), painted.texts.end(), " Just a moment..."), painted.texts.end());
    EXPECT_EQ(status->text().toStdString(), "");
}

TEST_F(PrefsInApp, ARunFontSizeReachesTheRunViewAndOKIsReported)
{
    TPrefsWindow* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    TRunView* run = app->RunWindow()->RunView();
    // A font set in points reports a pixel size of -1, so the size compared is whichever of pixel
    // or point size is set.
    const int before = run->RunFont().pixelSize() > 0 ? run->RunFont().pixelSize() : run->RunFont().pointSize();
    dialog->View()->SetDelaySender(20000);
    auto* size = qobject_cast<QLineEdit*>(dialog->View()->Control("TxtCtrlRunWinFontSize"));
    size->setText(QStringLiteral("30"));
    // The new size must reach the run view while the dialog is still open, before OK is pressed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QFont& font = run->RunFont();
            return (font.pixelSize() > 0 ? font.pixelSize() : font.pointSize()) != before;
        },
        5000))
        << "the run view takes the new size";
    // OK hides the dialog and reports the change in the main window's status bar.
    qobject_cast<QPushButton*>(dialog->View()->Control("ButtonOK"))->click();
    QLabel* status = app->MainWindow()->BasicView()->StatusBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().contains(QStringLiteral("Preferences changed.")); }, 5000));
    EXPECT_TRUE(dialog->isHidden());
}

TEST_F(PrefsInApp, APrinterFolderChosenInTheDialogReachesTheRunSession)
{
    TPrefsWindow* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    const TRunSession& session = app->RunWindow()->RunView()->Session();
    const std::string chosen = (root / "printed").string();
    // First a chosen folder, then the empty string after the default button, so both setting and
    // resetting the folder must reach the session.
    for (const std::string& folder : {chosen, std::string()}) {
        if (folder.empty()) {
            qobject_cast<QPushButton*>(dialog->View()->Control("ButtonPrinterDefault"))->click();
        } else {
            qobject_cast<QPushButton*>(dialog->View()->Control("ButtonPrinterChoose"))->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->View()->PrinterFolderPanel() != nullptr; }, 5000));
            QFileDialog* panel = dialog->View()->PrinterFolderPanel();
            // The panel's fileSelected signal is emitted directly and the panel closed as
            // accepted, so no folder has to be picked by hand.
            emit panel->fileSelected(QString::fromStdString(folder));
            static_cast<QDialog*>(panel)->done(QDialog::Accepted);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return session.PrinterFolder() == folder; }, 5000)) << folder;
    }
}

TEST_F(PrefsInApp, MidiMenuRequestsReachAnOpenDialogAndAreDroppedBeforeIt)
{
    // Both requests are posted before any dialog exists; after the wait none may have been built
    // for them.
    app->PostMessage(kRecreateMenuMidiOutRqtd);
    app->PostMessage(kUpdateMenuMidiOutRqtd);
    QTest::qWait(50);
    EXPECT_EQ(app->PrefsWindow(), nullptr) << "nothing made for them";
    TPrefsWindow* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // With one output now in gPrefs, the update request must bring the open dialog's snapshot to
    // that one-entry list.
    gPrefs.SetMidiOutputs({"Synth A"});
    app->PostMessage(kUpdateMenuMidiOutRqtd);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->View()->Snapshot().MidiOutputs().size() == 1; }, 5000))
        << "the dialog's confirmed list follows";
}

}  // namespace
