/*
 * Tests how a dialog routes keys to its controls: Alt with a control's letter, Return, Escape and
 * plain typed letters. KeysView builds a dialog whose controls carry accelerator letters, merged
 * into their labels by merge_accelerator_key and set with set_control_label. DialogFixture puts
 * this view into a shown, active TDialogWindow, sends real key clicks and pumps events after each
 * one. LetterFixture instead adds controls one at a time after the window is shown and calls
 * ApplyShortCut directly, to test tree order and disabled controls. A last test checks the message
 * a TDialogWindow holds and what Invoke sends to a target.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <vector>

#include "ui/guibase/AcceleratorLabels.h"
#include "ui/guibase/ControlLabels.h"
#include "ui/guibase/DialogBase.h"

namespace {

using platform::Rect;

// A dialog with the controls of the key tests; Escape clicks Cancel, as the program's
// dialogs do in their own ShortCutDown.
class KeysView : public TDialogView {
public:
    KeysView() : TDialogView(Rect{0, 0, 399, 299}, "keys", kFollowAll)
    {
        // Each make call places its control in the row it is given, at y = 10 + row * 30, so Open
        // sits at y 10, Cancel at 40 and Wrap at 70.
        open = make<QPushButton>("O", "Open", 0);
        cancel = make<QPushButton>("C", "Cancel", 1);
        wrap = make<QCheckBox>("W", "Wrap", 2);
        radio = make<QRadioButton>("R", "Radio", 3);
        // The name field is not built by make: its label is set here and it is placed at y 160,
        // below the rows 0 to 3, the last of which starts at y 100.
        name = new QLineEdit(this);
        auto* nameLabel = new QLabel(this);
        nameLabel->setBuddy(name);
        set_control_label(name, merge_accelerator_key(kDefaultAccKeyFormat, "N", "Name:"));
        name->setGeometry(10, 160, 100, 20);
        notes = new QPlainTextEdit(this);
        notes->setGeometry(10, 190, 200, 80);
        ok = make<QPushButton>("K", "OK", 4);
        // OK is the default button, which the Enter test expects Return in a text field to press.
        ok->setDefault(true);
        ports = make<QToolButton>("P", "Ports", 5);
        // InstantPopup makes a press open the menu at once, so the menu test can find it as the
        // active popup.
        ports->setPopupMode(QToolButton::InstantPopup);
        ports->setMenu(new QMenu(ports));
        ports->menu()->addAction(QStringLiteral("Out 1"));
        kinds = make<QComboBox>("M", "Mode", 6);
        kinds->addItems({QStringLiteral("A"), QStringLiteral("B")});
    }

    // Escape is caught before the base class sees it and clicks Cancel; every other key goes to
    // TDialogView::ShortCutDown, which matches the controls' letters.
    void ShortCutDown(int32_t rawChar, int32_t key) override
    {
        if (rawChar == platform::kEscapeChar) {
            click_button(cancel);
            return;
        }
        TDialogView::ShortCutDown(rawChar, key);
    }

    // Builds a control as a child of the view, merges the letter into its label with
    // kDefaultAccKeyFormat, and places it in a row; rows are 30 pixels apart.
    template <typename T>
    T* make(const char* key, const char* label, int row)
    {
        auto* control = new T(this);
        set_control_label(control, merge_accelerator_key(kDefaultAccKeyFormat, key, label));
        control->setGeometry(10, 10 + row * 30, 120, 24);
        return control;
    }

    QPushButton* open;
    QPushButton* cancel;
    QCheckBox* wrap;
    QRadioButton* radio;
    QLineEdit* name;
    QPlainTextEdit* notes;
    QPushButton* ok;
    QToolButton* ports;
    QComboBox* kinds;
};

struct DialogFixture : ::testing::Test {
    // The view is created with new and handed to the window through AddChild, so the fixture keeps
    // only a raw pointer to it.
    DialogFixture() : window(Rect{100, 100, 499, 399}, "dialog"), view(new KeysView)
    {
        window.AddChild(view);
        window.show();
        window.activateWindow();
        // The window is made active so that key clicks and focus changes take effect; the hasFocus
        // checks depend on this.
        QApplication::setActiveWindow(&window);
    }
    void Key(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(to, key, modifiers);
        // Five passes of processEvents let posted events run before the test checks state; a click
        // that comes later still needs a spy's wait.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    TDialogWindow window;
    KeysView* view;
};

TEST_F(DialogFixture, AltLetterPressesTheButtonVisiblyThenClicks)
{
    // The test expects the click to arrive only after the button is shown pressed, so the spy's
    // count is read at both moments.
    QSignalSpy clicked(view->open, &QPushButton::clicked);
    // The letter shows the button pushed at once and clicks it only later.
    view->ShortCutDown('o', 0);
    EXPECT_TRUE(view->open->isDown());
    EXPECT_EQ(clicked.count(), 0);
    // wait runs the event loop until the delayed click arrives or 5000 ms pass; by then the button
    // is no longer down.
    EXPECT_TRUE(clicked.wait(5000));
    EXPECT_FALSE(view->open->isDown());
    // Typed with Alt in a text field, the letter reaches the button, not the field.
    view->name->setFocus();
    Key(view->name, Qt::Key_O, Qt::AltModifier);
    // The second click may already have arrived while Key pumped events, so the count is checked
    // before waiting.
    EXPECT_TRUE(clicked.count() == 2 || clicked.wait(5000));
    EXPECT_TRUE(view->name->text().isEmpty());
}

TEST_F(DialogFixture, CheckBoxTogglesAndInvokesEachTime)
{
    QSignalSpy clicked(view->wrap, &QCheckBox::clicked);
    // The first Alt+W checks the box and the second clears it. Each press also moves the focus to
    // the box and emits clicked, so the count ends at 2.
    for (bool expected : {true, false}) {
        Key(view->notes, Qt::Key_W, Qt::AltModifier);
        EXPECT_EQ(view->wrap->isChecked(), expected);
        EXPECT_TRUE(view->wrap->hasFocus());
    }
    EXPECT_EQ(clicked.count(), 2);
}

TEST_F(DialogFixture, RadioButtonThatIsOnStaysOnAndInvokes)
{
    QSignalSpy clicked(view->radio, &QRadioButton::clicked);
    // A radio button that is already on stays on when its letter is pressed again, yet clicked is
    // still emitted each time.
    for (int i = 0; i < 2; ++i) {
        Key(view->notes, Qt::Key_R, Qt::AltModifier);
        EXPECT_TRUE(view->radio->isChecked());
    }
    EXPECT_EQ(clicked.count(), 2);
}

// A menu field's letter presses it as a click does: its menu opens.
TEST_F(DialogFixture, AltLetterOpensAMenuFieldsMenu)
{
    // A pop-up runs a loop of its own: a timer sees what opened and closes it.
    bool portsOpened = false;
    bool kindsOpened = false;
    QTimer closer;
    // The popup's own loop keeps the test from going on, so this timer fires inside that loop
    // every 20 ms, records which popup opened, and closes it so the loop returns.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup) return;
        if (popup == view->ports->menu()) portsOpened = true;
        // A combo box shows its list in a popup window of its own, so that window is compared
        // rather than the list view.
        if (popup == view->kinds->view()->window()) kindsOpened = true;
        popup->close();
    });
    closer.start(20);
    view->notes->setFocus();
    Key(view->notes, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return portsOpened; }, 5000));
    Key(view->notes, Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return kindsOpened; }, 5000));
    EXPECT_TRUE(view->notes->toPlainText().isEmpty());
}

TEST_F(DialogFixture, TextFieldOnlyTakesTheFocus)
{
    view->notes->setFocus();
    // Alt+N only moves the focus to the name field; no character is typed into it or into the area
    // that had the focus.
    Key(view->notes, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(view->name->hasFocus());
    EXPECT_TRUE(view->name->text().isEmpty());
    EXPECT_TRUE(view->notes->toPlainText().isEmpty());
}

TEST_F(DialogFixture, EnterPressesFocusedDefaultOrTypesALineBreak)
{
    // Each case names where the focus sits and which button Return should press; nullptr means
    // that no button is pressed.
    struct Case {
        const char* name;
        QWidget* focus;
        QPushButton* pressed;
    };
    const Case cases[] = {
        {"text field presses the default", view->name, view->ok},
        {"focused button is pressed", view->open, view->open},
        {"free text area gets a line break", view->notes, nullptr},
    };
    for (const Case& c : cases) {
        // The spies are made anew for each case, so their counts start at zero.
        QSignalSpy okClicked(view->ok, &QPushButton::clicked);
        QSignalSpy openClicked(view->open, &QPushButton::clicked);
        // The area is cleared so that the third case sees only its own line break.
        view->notes->clear();
        c.focus->setFocus();
        Key(c.focus, Qt::Key_Return);
        if (c.pressed) {
            QSignalSpy pressed(c.pressed, &QPushButton::clicked);
            // When neither spy has counted yet, the click may still be pending, so the test waits
            // on the expected button's signal.
            EXPECT_TRUE(okClicked.count() + openClicked.count() > 0 || pressed.wait(5000)) << c.name;
        }
        // Exactly one click on the expected button and none on the other; in the text field case,
        // for example, OK counts 1 and Open counts 0.
        EXPECT_EQ(okClicked.count(), c.pressed == view->ok ? 1 : 0) << c.name;
        EXPECT_EQ(openClicked.count(), c.pressed == view->open ? 1 : 0) << c.name;
        // The area holds a single line break only in the case where no button is pressed.
        EXPECT_EQ(view->notes->toPlainText(), c.pressed ? QString() : QStringLiteral("\n")) << c.name;
    }
}

TEST_F(DialogFixture, EscapePressesCancelAndPlainLettersAreTyped)
{
    QSignalSpy cancelled(view->cancel, &QPushButton::clicked);
    view->name->setFocus();
    // Typed without Alt, O goes into the field as text and does not press Open.
    Key(view->name, Qt::Key_O);
    Key(view->name, Qt::Key_Escape);
    EXPECT_TRUE(cancelled.count() == 1 || cancelled.wait(5000));
    EXPECT_EQ(view->name->text(), QStringLiteral("o"));
}

// A dialog whose controls are added by the test, in tree order; a free text area
// holds the focus at first.
struct LetterFixture : ::testing::Test {
    LetterFixture()
        : window(Rect{100, 100, 499, 399}, "letters"),
          view(new TDialogView(Rect{0, 0, 399, 299}, "letters", kFollowAll))
    {
        // The area is made before any control is added and takes the focus, so the tests can check
        // that a letter did not move the focus.
        notes = new QPlainTextEdit(view);
        notes->setGeometry(200, 10, 150, 80);
        window.AddChild(view);
        window.show();
        QApplication::setActiveWindow(&window);
        notes->setFocus();
    }
    template <typename T>
    T* Add(QWidget* parent, const char* key, const char* label)
    {
        auto* control = new T(parent);
        set_control_label(control, merge_accelerator_key(kDefaultAccKeyFormat, key, label));
        // mRows counts every control added, whatever its parent, and the position is relative to
        // that parent.
        control->setGeometry(10, 10 + mRows++ * 30, 120, 24);
        control->show();  // added after the window is shown: a hidden control takes no letter
        return control;
    }
    TDialogWindow window;
    TDialogView* view;
    QPlainTextEdit* notes;

private:
    int mRows = 0;
};

TEST_F(LetterFixture, TwoControlsWithOneLetterOnlyTheFirstInTreeOrderReacts)
{
    // The first in tree order sits in a group and stands below the second.
    auto* group = new QWidget(view);
    group->setGeometry(0, 100, 150, 40);
    // First is row 0, at y 10 inside the group, which puts it at y 110 in the view; second is row
    // 1, at y 40, above it.
    QCheckBox* first = Add<QCheckBox>(group, "S", "Sound");
    QCheckBox* second = Add<QCheckBox>(view, "S", "Speed");
    // The group is created after the window is shown, so it has to be shown itself.
    group->show();
    QSignalSpy firstClicked(first, &QCheckBox::clicked);
    QSignalSpy secondClicked(second, &QCheckBox::clicked);
    for (bool expected : {true, false}) {
        EXPECT_EQ(view->ApplyShortCut(view, 's', 0), 0);
        EXPECT_EQ(first->isChecked(), expected);
        EXPECT_TRUE(first->hasFocus());
        EXPECT_FALSE(second->isChecked());
    }
    EXPECT_EQ(firstClicked.count(), 2);
    EXPECT_EQ(secondClicked.count(), 0);
}

TEST_F(LetterFixture, ADisabledControlKeepsItsLetterButChangesNothing)
{
    // Each kind twice with one letter: the first disabled, the second enabled.
    struct Twins {
        const char* kind;
        char letter;
        QWidget* disabled;
        QWidget* enabled;
    };
    const Twins twins[] = {
        {"button", 'b', Add<QPushButton>(view, "B", "Bold"), Add<QPushButton>(view, "B", "Blink")},
        {"check box", 'x', Add<QCheckBox>(view, "X", "Convert PC-98"), Add<QCheckBox>(view, "X", "Extend")},
        {"radio button", 'r', Add<QRadioButton>(view, "R", "Red"), Add<QRadioButton>(view, "R", "Rose")},
        {"text field", 'n', Add<QLineEdit>(view, "N", "Name:"), Add<QLineEdit>(view, "N", "Number:")},
    };
    // A disabled group keeps its controls from changing as well.
    auto* group = new QWidget(view);
    group->setGeometry(150, 100, 150, 40);
    QCheckBox* inGroup = Add<QCheckBox>(group, "G", "Grid");
    QCheckBox* afterGroup = Add<QCheckBox>(view, "G", "Grey");
    group->setEnabled(false);
    group->show();

    // A control counts as changed if it took the focus or, for a button, is down or checked.
    auto changed = [](QWidget* w) {
        auto* button = qobject_cast<QAbstractButton*>(w);
        return w->hasFocus() || (button && (button->isDown() || button->isChecked()));
    };
    for (const Twins& t : twins) {
        SCOPED_TRACE(t.kind);
        // Only this pair's first control is disabled in its own pass; the pairs tested earlier
        // stay as they were.
        t.disabled->setEnabled(false);
        std::vector<std::unique_ptr<QSignalSpy>> clicks;
        // Line edits are not buttons, so only the button kinds get a spy.
        for (QWidget* w : {t.disabled, t.enabled})
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                clicks.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
        EXPECT_EQ(view->ApplyShortCut(view, t.letter, 0), 0);
        EXPECT_FALSE(changed(t.disabled));
        EXPECT_FALSE(changed(t.enabled));
        // The focus stays in the notes area because the enabled twin does not take the letter
        // either: the disabled control keeps it.
        EXPECT_TRUE(notes->hasFocus());
        for (const auto& spy : clicks) EXPECT_EQ(spy->count(), 0);
    }
    // The letter G belongs to Grid, inside the disabled group, so Grey after the group does not
    // react either.
    EXPECT_EQ(view->ApplyShortCut(view, 'g', 0), 0);
    EXPECT_FALSE(changed(inGroup));
    EXPECT_FALSE(changed(afterGroup));
}

TEST(DialogWindow, SameModelMessageChangesNothingAndInvokeSendsIt)
{
    TDialogWindow dialog(Rect{0, 0, 99, 99}, "model");
    // The message is created with new and handed to the dialog; setting the same pointer twice
    // must keep it held.
    auto* message = new platform::Message(kOkMessage);
    dialog.SetMessage(message);
    dialog.SetMessage(message);  // the one already held: kept, not freed
    EXPECT_EQ(dialog.Message(), message);
    EXPECT_EQ(dialog.Message()->what, kOkMessage);
    // With no target set, Invoke returns something other than kOk.
    EXPECT_NE(dialog.Invoke(), platform::kOk);  // no target yet

    TBasicWindow target(Rect{0, 0, 99, 99}, "target");
    dialog.SetTarget(platform::Messenger(&target));
    EXPECT_EQ(dialog.Invoke(), platform::kOk);
    // Once a target is set, Invoke puts exactly one message in the target's queue.
    EXPECT_EQ(target.CountQueued(), 1);
}

}  // namespace
