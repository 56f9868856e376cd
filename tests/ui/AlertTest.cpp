#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <vector>

#include "foundation/Thread.h"
#include "ui/guibase/Alert.h"
#include "ui/guibase/ErrorAlertSink.h"
#include "ui/guibase/GUIBase.h"

namespace {

using platform::Rect;

QMessageBox* open_alert()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) return box;
    return nullptr;
}

QMessageBox* wait_for_alert()
{
    QMessageBox* box = nullptr;
    for (int i = 0; i < 500 && !box; ++i) {
        QTest::qWait(10);
        box = open_alert();
    }
    return box;
}

bool no_alert_stays_open()
{
    for (int i = 0; i < 500 && open_alert(); ++i) QTest::qWait(10);
    return open_alert() == nullptr;
}

void close_leftover_alerts()
{
    QTest::qWait(20);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget)) box->done(0);
    QTest::qWait(20);
}

// Stands in for the machine thread: runs one body that shows alerts.
class WorkerThread : public TThread {
public:
    explicit WorkerThread(std::function<int32_t()> body) : TThread("worker", 10), mBody(std::move(body)) {}
    int32_t Execute() override
    {
        answer = mBody();
        return 0;
    }
    std::atomic<int32_t> answer{-100};

private:
    std::function<int32_t()> mBody;
};

const std::string kErrorText = "Compile Error\n\n\xE6\x9C\xAA\xE7\x9F\xA5\xE3\x81\xAE\xE6\x96\x87\xE5\xAD\x97 "
                               "\"\xE3\x81\x82\" \xE3\x81\xA7\xE3\x81\x99\n\nLine: 10";

TEST(AlertThreads, KillDuringAMachineAlertReturnsAndLeavesNoAlertOpen)
{
    TErrorAlertSink sink("Kivo-BASIC");
    WorkerThread machine([&] {
        sink.ShowAlert(kErrorText);
        return 0;
    });
    machine.Resume();
    ASSERT_NE(wait_for_alert(), nullptr);
    EXPECT_EQ(platform::count_pending_alerts(), 1);

    // The kill blocks the GUI thread until the machine thread has ended.
    machine.Terminate();
    machine.Wait(nullptr);
    EXPECT_TRUE(no_alert_stays_open());
    EXPECT_EQ(platform::count_pending_alerts(), 0);
}

TEST(AlertThreads, WithdrawnAlertAnswersTheEscapeButton)
{
    struct Case {
        const char* name;
        int32_t escapeIndex;
        int32_t answer;
    };
    const Case cases[] = {{"escape is button 1", 1, 1}, {"no escape button", -1, 0}};
    for (const Case& c : cases) {
        WorkerThread worker(
            [&] { return show_alert("T", "text", "Yes(Y)", "No(N)", nullptr, c.escapeIndex, AlertType::Info); });
        worker.Resume();
        ASSERT_NE(wait_for_alert(), nullptr) << c.name;
        platform::withdraw_pending_alerts();
        worker.Wait(nullptr);
        EXPECT_EQ(worker.answer.load(), c.answer) << c.name;
        EXPECT_TRUE(no_alert_stays_open()) << c.name;
    }
}

TEST(AlertKeys, LettersAndEscapeChooseTheirButtons)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int32_t answer;          // -1: the alert stays open
        bool onPurpose = false;  // a question that guards a file or the list
    };
    // Buttons "Cancel(C)" (Escape), "Save(S)", "Don't Save(D)".
    const Case cases[] = {
        {"letter of button 1", Qt::Key_S, Qt::NoModifier, 1},
        {"letter of button 2", Qt::Key_D, Qt::NoModifier, 2},
        {"Alt with a button's letter", Qt::Key_D, Qt::AltModifier, 2},
        {"Ctrl with a button's letter", Qt::Key_S, Qt::ControlModifier, -1},
        {"escape", Qt::Key_Escape, Qt::NoModifier, 0},
        {"escape button's own letter", Qt::Key_C, Qt::NoModifier, -1},
        {"Alt with the escape button's letter", Qt::Key_C, Qt::AltModifier, -1},
        {"no such letter", Qt::Key_X, Qt::NoModifier, -1},
        {"on purpose: letter of button 1", Qt::Key_S, Qt::NoModifier, -1, true},
        {"on purpose: letter of button 2", Qt::Key_D, Qt::NoModifier, -1, true},
        {"on purpose: Alt with the letter of button 1", Qt::Key_S, Qt::AltModifier, 1, true},
        {"on purpose: Alt with the letter of button 2", Qt::Key_D, Qt::AltModifier, 2, true},
    };
    for (const Case& c : cases) {
        AlertOptions options;
        options.onPurpose = c.onPurpose;
        WorkerThread worker([&] {
            return show_alert("Save?", "The list changed.", "Cancel(C)", "Save(S)", "Don't Save(D)", 0,
                              AlertType::Warning, options);
        });
        worker.Resume();
        QMessageBox* box = wait_for_alert();
        ASSERT_NE(box, nullptr) << c.name;
        QTest::keyClick(box, c.key, c.modifiers);
        QTest::qWait(50);
        // An alert still open is withdrawn, which answers its Escape button.
        const bool stillOpen = open_alert() != nullptr;
        EXPECT_EQ(stillOpen, c.answer < 0) << c.name;
        if (stillOpen) platform::withdraw_pending_alerts();
        worker.Wait(nullptr);
        EXPECT_EQ(worker.answer.load(), c.answer < 0 ? 0 : c.answer) << c.name;
    }
    close_leftover_alerts();
}

// Escape closes an alert of one button, whether or not the button is named for it; an
// alert of more buttons without an Escape button stays open.
TEST(AlertKeys, EscapeClosesAnAlertOfOneButton)
{
    struct Case {
        const char* name;
        const char* second;  // null: one button
        int32_t escapeIndex;
        bool closes;
    };
    const Case cases[] = {
        {"one button, none named for Escape", nullptr, -1, true},
        {"one button named for Escape", nullptr, 0, true},
        {"two buttons, none named for Escape", "Cancel(C)", -1, false},
    };
    for (const Case& c : cases) {
        WorkerThread worker([&] {
            return show_alert("Error", "No such line.", "OK(O)", c.second, nullptr, c.escapeIndex, AlertType::Stop);
        });
        worker.Resume();
        QMessageBox* box = wait_for_alert();
        ASSERT_NE(box, nullptr) << c.name;
        QTest::keyClick(box, Qt::Key_Escape);
        QTest::qWait(50);
        const bool stillOpen = open_alert() != nullptr;
        EXPECT_EQ(stillOpen, !c.closes) << c.name;
        if (stillOpen) platform::withdraw_pending_alerts();
        worker.Wait(nullptr);
        EXPECT_EQ(worker.answer.load(), 0) << c.name;
    }
    close_leftover_alerts();
}

// Where a user's key goes in the alert: its focused button, or the box.
QWidget* key_target(QMessageBox* box)
{
    return box->focusWidget() ? box->focusWidget() : box;
}

// Waits for the alert to close and gives the worker's answer; an alert still open is
// withdrawn first, which answers its Escape button.
int32_t answer_of(WorkerThread& worker)
{
    const bool closed = no_alert_stays_open();
    if (!closed) platform::withdraw_pending_alerts();
    worker.Wait(nullptr);
    return closed ? worker.answer.load() : -1;
}

TEST(AlertKeys, ReturnChoosesTheDefaultButtonTheLastOneUnlessNamed)
{
    const std::pair<int32_t, int32_t> cases[] = {{-1, 2}, {0, 0}, {1, 1}, {7, 2}};
    for (const auto& [defaultIndex, answer] : cases) {
        AlertOptions options;
        options.defaultIndex = defaultIndex;
        WorkerThread worker([&] {
            return show_alert("Save?", "The list changed.", "Cancel(C)", "No(N)", "Yes(Y)", 0, AlertType::Info,
                              options);
        });
        worker.Resume();
        QMessageBox* box = wait_for_alert();
        ASSERT_NE(box, nullptr) << defaultIndex;
        QTest::keyClick(key_target(box), Qt::Key_Return);
        EXPECT_EQ(answer_of(worker), answer) << defaultIndex;
    }
    close_leftover_alerts();
}

// The save question of a CHAIN, raised while the user types for something else.
int32_t ask_unbidden_save()
{
    AlertOptions options;
    options.defaultIndex = 0;
    options.unbidden = true;
    return show_alert("Save?", "The list changed.", "Cancel", "No(N)", "Yes(Y)", 0, AlertType::Info, options);
}

// With no bar to wait in, a question a running program raises is a box that no key
// typed for something else answers, however long the typing goes on: only Alt with a
// button's letter, Escape, or a click.
TEST(AlertKeys, AnUnbiddenAlertBoxTakesOnlyTheKeysMeantForIt)
{
    ASSERT_EQ(platform::unbidden_alert_host(), nullptr);
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int32_t answer;
    };
    const Case cases[] = {
        {"Alt with the letter of Yes", Qt::Key_Y, Qt::AltModifier, 2},
        {"Alt with the letter of No", Qt::Key_N, Qt::AltModifier, 1},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, 0},
    };
    const Qt::Key typed[] = {Qt::Key_Y, Qt::Key_N, Qt::Key_Return, Qt::Key_Space, Qt::Key_Tab, Qt::Key_1};
    for (const Case& c : cases) {
        WorkerThread worker(ask_unbidden_save);
        worker.Resume();
        QPointer<QMessageBox> box = wait_for_alert();
        ASSERT_FALSE(box.isNull()) << c.name;
        for (Qt::Key key : typed)
            if (box) QTest::keyClick(key_target(box), key);
        EXPECT_FALSE(box.isNull() || !box->isVisible()) << c.name << ": a key typed for the list answered it";
        if (box) QTest::keyClick(key_target(box), c.key, c.modifiers);
        EXPECT_EQ(answer_of(worker), c.answer) << c.name;
    }
    close_leftover_alerts();
}

// An alert opens centred on the window it belongs to (the active one), not in the
// middle of the screen.
TEST(AlertPlace, AnAlertOpensCentredOnItsWindow)
{
    QWidget window;
    window.setGeometry(420, 330, 300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    WorkerThread worker([] { return show_alert("T", "Centred?", "OK(O)", nullptr, nullptr, 0, AlertType::Info); });
    worker.Resume();
    QPointer<QMessageBox> box = wait_for_alert();
    ASSERT_FALSE(box.isNull());
    QTest::qWait(50);
    const QPoint offset = box->frameGeometry().center() - window.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 40) << offset.x() << "," << offset.y();
    box->done(0);
    answer_of(worker);
    close_leftover_alerts();
}

// A window that shows a modal alert while it handles 'alrt'.
class AlertingWindow : public TBasicWindow {
public:
    AlertingWindow() : TBasicWindow(Rect{0, 0, 199, 99}, "alerting") {}
    std::vector<uint32_t> handled;
    void MessageReceived(platform::Message* message) override
    {
        if (message->what == platform::fourcc("alrt")) {
            show_alert("T", "modal", "OK(O)", nullptr, nullptr, 0, AlertType::Info);
            handled.push_back(message->what);
            return;
        }
        if (message->what == platform::fourcc("next")) {
            handled.push_back(message->what);
            return;
        }
        TBasicWindow::MessageReceived(message);
    }
};

TEST(AlertThreads, MessagePostedDuringTheWindowsOwnAlertIsHandledOnceAfterIt)
{
    AlertingWindow window;
    std::vector<uint32_t> seenWhileOpen;
    bool posted = false;
    // Runs inside the alert's own loop: posts once, then answers the alert.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QMessageBox* box = open_alert();
        if (!box) return;
        if (!posted) {
            window.PostMessage(platform::fourcc("next"));
            posted = true;
            return;
        }
        seenWhileOpen = window.handled;
        box->buttons().front()->click();
        closer.stop();
    });
    closer.start(30);
    window.PostMessage(platform::fourcc("alrt"));
    for (int i = 0; i < 500 && window.handled.size() < 2; ++i) QTest::qWait(10);
    EXPECT_TRUE(posted);
    EXPECT_TRUE(seenWhileOpen.empty());
    EXPECT_EQ(window.handled, (std::vector<uint32_t>{platform::fourcc("alrt"), platform::fourcc("next")}));
}

// Under Xvfb with KIVO_SHOT_DIR set, also writes the compile-error alert as alert.png.
TEST(AlertLook, CompileErrorAlertShowsTitleMessageAndOneButton)
{
    TErrorAlertSink sink("Kivo-BASIC");
    WorkerThread compiler([&] {
        sink.ShowAlert(kErrorText);
        return 0;
    });
    compiler.Resume();
    QMessageBox* box = wait_for_alert();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("* Kivo-BASIC *"));
    EXPECT_EQ(box->text(), QString::fromStdString("* Kivo-BASIC *\n\n" + kErrorText));
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons().front()->text(), QStringLiteral("Understand(U)"));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);

    QByteArray shotDir = qgetenv("KIVO_SHOT_DIR");
    if (!shotDir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(shotDir));
        QTest::qWait(200);
        EXPECT_TRUE(box->grab().save(QString::fromLocal8Bit(shotDir) + QStringLiteral("/alert.png")));
    }
    QTest::keyClick(box, Qt::Key_U);
    compiler.Wait(nullptr);
    EXPECT_EQ(open_alert(), nullptr);
}

// A short text leaves the title room in the window manager's title bar, beside its
// icon and buttons.
TEST(AlertLook, AnAlertIsWideEnoughForItsTitle)
{
    TErrorAlertSink sink("Kivo-BASIC");
    WorkerThread compiler([&] {
        sink.ShowAlert("Syntax error");
        return 0;
    });
    compiler.Resume();
    QMessageBox* box = wait_for_alert();
    ASSERT_NE(box, nullptr);
    QFont bold = box->font();
    bold.setBold(true);
    EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + platform::kAlertTitleBarRoom);
    QTest::keyClick(box, Qt::Key_U);
    compiler.Wait(nullptr);
}

}  // namespace
