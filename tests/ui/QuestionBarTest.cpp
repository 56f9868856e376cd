// The bar where a running program's questions and alerts wait: it takes no key typed
// into the content beside it, whatever the key, and only a click, Alt with a button's
// letter or Escape answers it (and Return, in a follower's window, where the program
// waits); it comes forward in the window the user types in.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <functional>
#include <memory>

#include "foundation/Thread.h"
#include "ui/guibase/Alert.h"
#include "ui/guibase/ErrorAlertSink.h"
#include "ui/guibase/QuestionBar.h"

namespace {

// A window with the bar above a text field, as the editor has them.
struct BarWindow {
    BarWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        bar = new TQuestionBar(&window);
        edit = new QPlainTextEdit(&window);
        layout->addWidget(bar);
        layout->addWidget(edit);
        window.resize(500, 300);
        window.show();
        window.activateWindow();
        edit->setFocus();
        QApplication::processEvents();
    }
    QWidget window;
    TQuestionBar* bar;
    QPlainTextEdit* edit;
};

class Asking : public TThread {
public:
    explicit Asking(std::function<int32_t()> body) : TThread("asking", 10), mBody(std::move(body)) {}
    int32_t Execute() override
    {
        answer = mBody();
        return 0;
    }
    std::atomic<int32_t> answer{-100};

private:
    std::function<int32_t()> mBody;
};

int32_t ask_save()
{
    AlertOptions options;
    options.defaultIndex = 0;
    options.unbidden = true;
    return show_alert("* Kivo-BASIC *", "Save the changes to chainme.bas?", "Cancel", "No(N)", "Yes(Y)", 0,
                      AlertType::Info, options);
}

// The question of a RUN "file": the program's run waits for its answer.
int32_t ask_save_for_run()
{
    AlertOptions options;
    options.defaultIndex = 0;
    options.unbidden = true;
    options.runWaits = true;
    return show_alert("* Kivo-BASIC *", "Save the changes to chainme.bas?", "Cancel", "No(N)", "Yes(Y)", 0,
                      AlertType::Info, options);
}

bool wait_until(const std::function<bool()>& done)
{
    for (int i = 0; i < 500 && !done(); ++i) QTest::qWait(10);
    return done();
}

// The thread's answer once it has one; -1 when it had to be withdrawn.
int32_t answer_of(Asking& asking)
{
    const bool answered = wait_until([&] { return asking.IsTerminated(); });
    if (!answered) platform::withdraw_pending_alerts();
    asking.Wait(nullptr);
    return answered ? asking.answer.load() : -1;
}

// What a typist types into the list while the question waits: letters of its
// buttons, Return, Space, Tab, a digit.
void type_into(QPlainTextEdit* edit)
{
    for (Qt::Key key : {Qt::Key_Y, Qt::Key_N, Qt::Key_Return, Qt::Key_Space, Qt::Key_Tab, Qt::Key_1})
        QTest::keyClick(edit, key);
}
constexpr const char* kTyped = "yn\n \t1";

TEST(QuestionBar, TheKeysTypedGoOnIntoTheListAndOnlyMeantKeysAnswer)
{
    struct Case {
        const char* name;
        std::function<void(BarWindow&)> answer;
        int32_t expected;
    };
    const Case cases[] = {
        {"Alt+Y", [](BarWindow& w) { QTest::keyClick(w.edit, Qt::Key_Y, Qt::AltModifier); }, 2},
        {"Alt+N", [](BarWindow& w) { QTest::keyClick(w.edit, Qt::Key_N, Qt::AltModifier); }, 1},
        {"Escape", [](BarWindow& w) { QTest::keyClick(w.edit, Qt::Key_Escape); }, 0},
        {"a click on No", [](BarWindow& w) { QTest::mouseClick(w.bar->Buttons()[1], Qt::LeftButton); }, 1},
    };
    for (const Case& c : cases) {
        BarWindow w;
        Asking asking(ask_save);
        asking.Resume();
        ASSERT_TRUE(wait_until([&] { return !w.bar->ShownText().isEmpty(); })) << c.name;
        EXPECT_EQ(w.bar->ShownText(), "Save the changes to chainme.bas?") << "the title stays out of the bar";
        type_into(w.edit);
        QTest::qWait(50);
        EXPECT_EQ(w.edit->toPlainText(), kTyped) << c.name << ": every key typed reached the list";
        EXPECT_FALSE(w.bar->isHidden()) << c.name << ": a key typed for the list answered the question";
        EXPECT_EQ(asking.answer.load(), -100) << c.name;
        c.answer(w);
        EXPECT_EQ(answer_of(asking), c.expected) << c.name;
        EXPECT_TRUE(w.bar->isHidden()) << c.name;
        EXPECT_EQ(w.edit->toPlainText(), kTyped) << c.name << ": the answering key is not typed";
    }
}

// On the GUI thread the question waits in a loop of its own while the typing goes on.
TEST(QuestionBar, AQuestionOfTheGuiThreadWaitsWhileTheUserTypes)
{
    BarWindow w;
    QTimer::singleShot(20, &w.window, [&] {
        type_into(w.edit);
        QTest::keyClick(w.edit, Qt::Key_N, Qt::AltModifier);
    });
    EXPECT_EQ(ask_save(), 1);
    EXPECT_EQ(w.edit->toPlainText(), kTyped);
}

// An error of the GUI thread asks nothing: it stays in the bar while the thread goes
// on. A command of the user's withdraws everything the bar shows: a machine's error
// and question are answered as withdrawn, and their threads go on.
TEST(QuestionBar, AnErrorHoldsNoThreadAndACommandWithdrawsEverythingShown)
{
    BarWindow w;
    TErrorAlertSink sink("Kivo-BASIC");
    sink.ShowUnbiddenAlert("Compile Error\n\nSyntax error\n\nLine: 10\n");
    EXPECT_EQ(w.bar->Waiting(), 1u) << "shown, and this thread went on";
    Asking error([&] {
        sink.ShowUnbiddenAlert("Illegal function call in 20");
        return 7;
    });
    error.Resume();
    Asking question(ask_save);
    question.Resume();
    ASSERT_TRUE(wait_until([&] { return w.bar->Waiting() == 3; }));
    w.bar->WithdrawAll();
    EXPECT_TRUE(w.bar->isHidden());
    EXPECT_EQ(w.bar->Waiting(), 0u);
    EXPECT_EQ(answer_of(error), 7) << "the machine's error is over";
    EXPECT_EQ(answer_of(question), 0) << "the question answers Cancel";
    QTest::keyClick(w.edit, Qt::Key_U, Qt::AltModifier);
    QTest::keyClick(w.edit, Qt::Key_Y, Qt::AltModifier);
    EXPECT_TRUE(w.bar->isHidden()) << "nothing left for the bar's letters";
}

// Alerts wait in turn; a Kill withdraws the one of its thread; a bar that goes away
// answers what still waits as a withdrawn alert.
TEST(QuestionBar, AlertsWaitInTurnAndAWithdrawnOneGoes)
{
    auto w = std::make_unique<BarWindow>();
    TErrorAlertSink sink("Kivo-BASIC");
    Asking error([&] {
        sink.ShowUnbiddenAlert("Compile Error\n\nSyntax error\n\nLine: 10\n");
        return 0;
    });
    error.Resume();
    ASSERT_TRUE(wait_until([&] { return w->bar->Waiting() == 1; }));
    EXPECT_EQ(w->bar->ShownText(), "Compile Error\nSyntax error\nLine: 10") << "no title, no blank lines";
    Asking question(ask_save);
    question.Resume();
    ASSERT_TRUE(wait_until([&] { return w->bar->Waiting() == 2; }));
    // Escape closes the error (its only button), and the question comes up.
    QTest::keyClick(w->edit, Qt::Key_Escape);
    EXPECT_EQ(answer_of(error), 0);
    EXPECT_EQ(w->bar->ShownText(), "Save the changes to chainme.bas?");
    question.Terminate();
    EXPECT_EQ(answer_of(question), 0) << "a withdrawn question answers Cancel";
    ASSERT_TRUE(wait_until([&] { return w->bar->isHidden(); }));

    Asking last(ask_save);
    last.Resume();
    ASSERT_TRUE(wait_until([&] { return w->bar->Waiting() == 1; }));
    w.reset();
    EXPECT_EQ(answer_of(last), 0);
    EXPECT_EQ(platform::unbidden_alert_host(), nullptr);
}

}  // namespace

// A follower bar in a second window (the run window) shows what the leader shows, is
// answered there by the same keys and clicks, and by Return on its default when the
// program's run waits for the answer, and goes when the leader's question goes.
TEST(QuestionBar, AFollowerInAnotherWindowShowsTheQuestionAndAnswersIt)
{
    struct Case {
        const char* name;
        std::function<void(TQuestionBar*, QPlainTextEdit*)> answer;
        int32_t expected;
    };
    const Case cases[] = {
        {"Alt+Y there", [](TQuestionBar*, QPlainTextEdit* e) { QTest::keyClick(e, Qt::Key_Y, Qt::AltModifier); }, 2},
        {"Escape there", [](TQuestionBar*, QPlainTextEdit* e) { QTest::keyClick(e, Qt::Key_Escape); }, 0},
        {"Return there", [](TQuestionBar*, QPlainTextEdit* e) { QTest::keyClick(e, Qt::Key_Return); }, 0},
        {"Enter there", [](TQuestionBar*, QPlainTextEdit* e) { QTest::keyClick(e, Qt::Key_Enter, Qt::KeypadModifier); },
         0},
        {"a click on No there",
         [](TQuestionBar* f, QPlainTextEdit*) { QTest::mouseClick(f->Buttons()[1], Qt::LeftButton); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarWindow leader;
        QWidget other;
        auto* layout = new QVBoxLayout(&other);
        auto* follower = new TQuestionBar(&other, leader.bar);
        auto* screen = new QPlainTextEdit(&other);
        layout->addWidget(follower);
        layout->addWidget(screen);
        bool shownOrHidden = false;
        follower->SetShownFollower([&] { shownOrHidden = true; });
        other.show();
        QApplication::processEvents();
        EXPECT_EQ(platform::unbidden_alert_host(), leader.bar) << "a follower hosts nothing of its own";

        Asking asking(ask_save_for_run);
        asking.Resume();
        ASSERT_TRUE(wait_until([&] { return !follower->ShownText().isEmpty(); }));
        EXPECT_EQ(follower->ShownText(), leader.bar->ShownText());
        EXPECT_TRUE(shownOrHidden);
        shownOrHidden = false;
        // Keys typed in the leader's window for its list still answer nothing.
        type_into(leader.edit);
        EXPECT_EQ(asking.answer.load(), -100);
        c.answer(follower, screen);
        EXPECT_EQ(answer_of(asking), c.expected);
        EXPECT_TRUE(follower->isHidden());
        EXPECT_TRUE(leader.bar->isHidden());
        EXPECT_TRUE(shownOrHidden);
        EXPECT_TRUE(screen->toPlainText().isEmpty()) << "the answering key is not typed";
    }
}

// A question brings forward the window the user types in, where a copy of it shows
// there; the leader's window when the keyboard is in neither.
TEST(QuestionBar, AQuestionBringsForwardTheWindowThatHasTheKeyboard)
{
    // Counts the window's raises.
    struct Raises : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::ZOrderChange) ++count;
            return false;
        }
        int count = 0;
    };
    for (const bool keysInFollower : {true, false}) {
        SCOPED_TRACE(keysInFollower ? "keys in the follower's window" : "keys elsewhere");
        BarWindow leader;
        QWidget other;
        auto* layout = new QVBoxLayout(&other);
        auto* follower = new TQuestionBar(&other, leader.bar);
        layout->addWidget(follower);
        layout->addWidget(new QPlainTextEdit(&other));
        other.show();
        QWidget elsewhere;
        elsewhere.show();
        QWidget& typedIn = keysInFollower ? other : elsewhere;
        typedIn.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&typedIn));
        Raises leaderRaises, otherRaises;
        leader.window.installEventFilter(&leaderRaises);
        other.installEventFilter(&otherRaises);

        Asking asking(ask_save);
        asking.Resume();
        ASSERT_TRUE(wait_until([&] { return !follower->ShownText().isEmpty(); }));
        EXPECT_EQ(otherRaises.count > 0, keysInFollower);
        EXPECT_EQ(leaderRaises.count > 0, !keysInFollower);
        QTest::keyClick(leader.edit, Qt::Key_Escape);
        EXPECT_EQ(answer_of(asking), 0);
    }
}
