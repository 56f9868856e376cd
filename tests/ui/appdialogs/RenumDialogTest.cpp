// The Renumber dialog: its layout, the values it sends for what the fields hold,
// Escape and Enter, and its labels following the shared accelerator format.

#include "ui/appdialogs/RenumWindow.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "AppDialogsTestSupport.h"
#include "platform/Locale.h"
#include "ui/guibase/AcceleratorLabels.h"
#include "ui/guibase/ControlLabels.h"
#include "ui/guibase/GeometryQt.h"

namespace {

// Each test builds a fresh dialog at 100,100 whose requests go to a recording target; Sent then
// reads them back as values plus their "Taken" notes.
class RenumDialog : public ::testing::Test {
protected:
    RenumDialog()
    {
        // Called before the window is made, so the settings and data folders are already temporary
        // and the accelerator format item is in gIAPs when the dialog reads them; later fixtures
        // get the same single instance.
        TemporaryUserFolders::Get();
        window = std::make_unique<TRenumWindow>(platform::Rect{100, 100, 400, 400});
        window->SetTarget(platform::Messenger(&target.handler));
    }
    // gIAPs lives for the whole process, so the format one test changes is put back here;
    // otherwise later tests would see relabelled fields.
    ~RenumDialog() override { gIAPs.SetString("AccKeyFormat2", kDefaultAccKeyFormat); }

    void Open()
    {
        window->Appear();
        QApplication::setActiveWindow(window.get());
        // Focus and key tests need a shown, exposed window; as a gtest ASSERT inside a helper, a
        // failure ends only Open, not the test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void Fill(const char* newLine, const char* oldLine, const char* step)
    {
        View()->NewLineField()->setText(QString::fromUtf8(newLine));
        View()->OldLineField()->setText(QString::fromUtf8(oldLine));
        View()->StepField()->setText(QString::fromUtf8(step));
    }
    TRenumView* View() const { return window->View(); }
    // The values of every 'rnmr' sent so far.
    std::vector<TRenumberValues> Sent()
    {
        std::vector<TRenumberValues> all;
        // Every message received so far is checked as a complete 'rnmr' with all three numbers.
        for (const platform::Message& m : target.Drain()) {
            EXPECT_EQ(m.what, kRenumberDialogCode);
            TRenumberValues values;
            EXPECT_EQ(m.FindInt32("NewLine", &values.NewLine), platform::kOk);
            EXPECT_EQ(m.FindInt32("OldLine", &values.OldLine), platform::kOk);
            EXPECT_EQ(m.FindInt32("Step", &values.Step), platform::kOk);
            std::string note;
            // The note is optional and its result unchecked, so a request without one records an
            // empty string; taken therefore grows by exactly one per request.
            m.FindString("Taken", &note);
            taken.push_back(note);
            all.push_back(values);
        }
        // Clearing here is what makes each call report only the requests sent since the previous
        // call.
        target.handler.received.clear();
        return all;
    }
    std::string Shown(const QLineEdit* field) const { return field->text().toStdString(); }
    std::vector<std::string> taken;  // the "Taken" note of each request sent

    RecordingTarget target;
    std::unique_ptr<TRenumWindow> window;
};

TEST_F(RenumDialog, LaysOutThreeFieldsAboveCancelAndOK)
{
    // Bounds is the content rectangle from 0,0 (190 by 122), while the window keeps the top-left
    // corner it was given.
    EXPECT_EQ(window->Bounds(), (platform::Rect{0, 0, 190, 122}));
    EXPECT_EQ(window->pos(), QPoint(100, 100));
    EXPECT_EQ(View()->NewLineField()->geometry().right(), 180);
    EXPECT_EQ(View()->StepField()->geometry().bottom(), 79);
    EXPECT_EQ(View()->CancelButton()->geometry(), to_qrect(platform::Rect{10, 90, 90, 112}));
    EXPECT_EQ(View()->OKButton()->geometry(), to_qrect(platform::Rect{100, 90, 180, 112}));
    EXPECT_TRUE(View()->OKButton()->isDefault());
    EXPECT_EQ(window->windowTitle(), "Renumber");
}

TEST_F(RenumDialog, OKSendsTheSettledValuesAndTheFieldsShowThem)
{
    struct Case {
        const char* newLine;
        const char* oldLine;
        const char* step;
        TRenumberValues sent;
        const char* taken;  // what the dialog says of values other than those typed
    };
    // Blank fields fall back to 10, 1 and 10 with no note; 0 or -5 settles at 1; "abc" also
    // settles at 1; "3x" keeps its leading digits as 3. Each change is noted, but a leading blank
    // as in " 20" is not.
    const Case cases[] = {
        {"", "", "", {10, 1, 10}, ""},
        {"0", "5", "10", {1, 5, 10}, "New Line \"0\" was taken as 1."},
        {"-5", "0", "10", {1, 1, 10}, "New Line \"-5\" was taken as 1. Old Line \"0\" was taken as 1."},
        {"abc", "1", "10", {1, 1, 10}, "New Line \"abc\" was taken as 1."},
        {"100", "20", "3x", {100, 20, 3}, "Step \"3x\" was taken as 3."},
        {"100", " 20", "3", {100, 20, 3}, ""},
    };
    // The same window is reopened for every case, and Fill overwrites whatever the last case left.
    for (const Case& c : cases) {
        taken.clear();
        Open();
        Fill(c.newLine, c.oldLine, c.step);
        View()->OKButton()->click();
        Pump();
        EXPECT_TRUE(window->isHidden()) << c.newLine;
        const std::vector<TRenumberValues> sent = Sent();
        ASSERT_EQ(sent.size(), 1u) << c.newLine;
        EXPECT_EQ(sent[0].NewLine, c.sent.NewLine) << c.newLine;
        EXPECT_EQ(sent[0].OldLine, c.sent.OldLine) << c.oldLine;
        EXPECT_EQ(sent[0].Step, c.sent.Step) << c.step;
        // After OK the fields are rewritten with the settled values, so "abc" reads back as "1".
        EXPECT_EQ(Shown(View()->NewLineField()), std::to_string(c.sent.NewLine));
        EXPECT_EQ(Shown(View()->OldLineField()), std::to_string(c.sent.OldLine));
        EXPECT_EQ(Shown(View()->StepField()), std::to_string(c.sent.Step));
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0], c.taken) << c.newLine << "," << c.oldLine << "," << c.step;
    }
}

// Opened for the first time, the fields show the values OK then uses.
TEST_F(RenumDialog, FirstOpenedTheFieldsShowTheValuesOKUses)
{
    Open();
    const std::string shown[] = {Shown(View()->NewLineField()), Shown(View()->OldLineField()),
                                 Shown(View()->StepField())};
    View()->OKButton()->click();
    Pump();
    const std::vector<TRenumberValues> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(shown[0], std::to_string(sent[0].NewLine));
    EXPECT_EQ(shown[1], std::to_string(sent[0].OldLine));
    EXPECT_EQ(shown[2], std::to_string(sent[0].Step));
    // The first-open values need no settling, so the single note is empty.
    EXPECT_EQ(taken, std::vector<std::string>{""});
}

TEST_F(RenumDialog, EscapeHidesAndSendsNothingAndTheFieldsKeepTheirText)
{
    Open();
    Fill("100", "20", "x");
    // Hiding after Escape may come through the event loop, hence the wait of up to two seconds.
    QTest::keyClick(View()->StepField(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isHidden(); }, 2000));
    Pump();
    EXPECT_TRUE(Sent().empty());
    // Nothing was settled or sent, so the unreadable "x" stays as typed.
    EXPECT_EQ(Shown(View()->StepField()), "x");
}

TEST_F(RenumDialog, EnterConfirms)
{
    Open();
    Fill("500", "1", "5");
    // Return in a field confirms through OK, the default button.
    QTest::keyClick(View()->NewLineField(), Qt::Key_Return);
    // The wait only peeks; Sent still finds the request afterwards, because only Sent clears the
    // handler's list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !target.Drain().empty(); }, 2000));
    const std::vector<TRenumberValues> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].NewLine, 500);
    EXPECT_TRUE(window->isHidden());
}

// Shown again, the dialog has New Line focused with its old value selected, as the
// line input dialogs have: typing a number replaces it rather than extending it.
TEST_F(RenumDialog, ReopenedItSelectsTheOldValueForTyping)
{
    Open();
    Fill("10", "1", "10");
    QTest::keyClick(View()->NewLineField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isHidden(); }, 2000));
    Pump();
    // Discards the first request so it cannot be mixed into later checks.
    Sent();
    View()->NewLineField()->deselect();
    // Moving the selection and focus away makes Open itself responsible for restoring both.
    View()->OKButton()->setFocus();
    Open();
    EXPECT_EQ(QApplication::focusWidget(), View()->NewLineField());
    EXPECT_EQ(View()->NewLineField()->selectedText(), QStringLiteral("10"));
    // The selected "10" is replaced, giving "100" rather than "10100".
    QTest::keyClicks(QApplication::focusWidget(), "100");
    EXPECT_EQ(Shown(View()->NewLineField()), "100");
}

TEST_F(RenumDialog, TheAcceleratorFormatRelabelsTheFieldsOnlyForItsOwnNotice)
{
    Open();
    const std::string before = control_label(View()->NewLineField());
    EXPECT_EQ(before, merge_accelerator_key(kDefaultAccKeyFormat, "N", platform::get_string("New Line: ")));

    // Any format other than the default makes a changed label visible.
    const std::string format = "\x01"
                               "a) ";
    ASSERT_EQ(gIAPs.SetString("AccKeyFormat2", format), 0);
    platform::Message other(kIAPChangedMessage);
    // A notice naming another item must leave the labels as they are.
    other.AddString("IAP:SrcIAPItem", "FlatToolBar");
    platform::Messenger(window.get()).SendMessage(other);
    Pump();
    EXPECT_EQ(control_label(View()->NewLineField()), before) << "another item's notice";

    platform::Message notice(kIAPChangedMessage);
    notice.AddString("IAP:SrcIAPItem", "AccKeyFormat2");
    platform::Messenger(window.get()).SendMessage(notice);
    Pump();
    EXPECT_EQ(control_label(View()->NewLineField()),
              merge_accelerator_key(format, "N", platform::get_string("New Line: ")));
    EXPECT_EQ(control_label(View()->OldLineField()),
              merge_accelerator_key(format, "L", platform::get_string("Old Line: ")));
    EXPECT_EQ(control_label(View()->StepField()), merge_accelerator_key(format, "S", platform::get_string("Step: ")));
    // Guards against the new format producing the same text as the default one.
    EXPECT_NE(control_label(View()->StepField()), before);
}

}  // namespace
