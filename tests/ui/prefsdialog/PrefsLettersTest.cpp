// The accelerator letters of the pages: on every page, every letter the dialog's
// labels show acts only on what the user sees. A letter held by a control of the page
// acts on that control, a tab's letter shows its page, and any other letter changes
// nothing; the controls of the pages behind are never touched.

#include <QApplication>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "ui/prefsdialog/PrefsLayout.h"

#include "tests/ui/prefsdialog/PrefsDialogTesting.h"

using namespace prefs_testing;

namespace {

using PrefsPageLetters = PrefsDialogFixture;

const PrefsControlRow* control_row(std::string_view name)
{
    for (int i = 0; i < kPrefsControlCount; ++i)
        if (name == kPrefsControls[i].name) return &kPrefsControls[i];
    return nullptr;
}

// The page a control sits on, or "" for the dialog's own buttons.
std::string page_of(std::string_view name)
{
    for (const PrefsControlRow* row = control_row(name); row; row = control_row(row->parent))
        if (row->kind == PrefsControlKind::Page) return row->name;
    return "";
}

// What the user sees of a control's value.
QString state_of(QWidget* control)
{
    if (auto* box = qobject_cast<QCheckBox*>(control)) return box->isChecked() ? "on" : "off";
    if (auto* menu = qobject_cast<QComboBox*>(control)) return QString::number(menu->currentIndex());
    if (auto* field = qobject_cast<QLineEdit*>(control)) return field->text();
    if (auto* slider = qobject_cast<QSlider*>(control)) return QString::number(slider->value());
    return {};
}

// The control a pop-up belongs to: a list's owner, or the tool button of a menu.
QWidget* owner_of_popup(QWidget* popup, TPrefsView* view)
{
    for (QWidget* w = popup; w; w = w->parentWidget())
        if (qobject_cast<QComboBox*>(w)) return w;
    for (auto* button : view->findChildren<QToolButton*>())
        if (button->menu() == popup) return button;
    return popup;
}

TEST_F(PrefsPageLetters, EveryLetterOnEveryPageActsOnlyOnThatPage)
{
    Open();
    QTabWidget* tabs = view->TabView();
    // Every single-character letter the pages and their controls show; the dialog's
    // own buttons (Defaults, Help) are on every page and are left to their own tests.
    std::map<char, std::string> tabOfLetter;
    std::set<char> letters;
    for (int i = 0; i < kPrefsLabelCount; ++i) {
        const PrefsLabelRow& label = kPrefsLabels[i];
        if (!label.letter || std::string_view(label.letter).size() != 1) continue;
        const PrefsControlRow* row = control_row(label.name);
        ASSERT_NE(row, nullptr) << label.name;
        const char letter = static_cast<char>(std::tolower(label.letter[0]));
        if (row->kind == PrefsControlKind::Page) {
            tabOfLetter[letter] = row->name;
        } else if (page_of(row->name).empty()) {
            continue;
        }
        letters.insert(letter);
    }
    ASSERT_GE(letters.size(), 20u);

    // The pop-ups a letter opens are noted and closed at once, as a user would.
    std::vector<QWidget*> opened;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            QWidget* owner = owner_of_popup(popup, view);
            opened.push_back(owner);
            if (auto* list = qobject_cast<QComboBox*>(owner))
                list->hidePopup();
            else
                popup->close();
        }
    });
    closer.start(10);

    for (int page = 0; page < tabs->count(); ++page) {
        for (char letter : letters) {
            tabs->setCurrentIndex(page);
            Settle();
            const std::string pageName = tabs->widget(page)->objectName().toStdString();
            SCOPED_TRACE("page " + pageName + ", Alt+" + std::string(1, letter));
            std::map<std::string, QString> before;
            QWidget* owner = nullptr;
            for (int i = 0; i < kPrefsControlCount; ++i) {
                const PrefsControlRow& row = kPrefsControls[i];
                if (row.kind == PrefsControlKind::Page || row.kind == PrefsControlKind::Box) continue;
                before[row.name] = state_of(view->Control(row.name));
            }
            for (int i = 0; i < kPrefsLabelCount; ++i) {
                const PrefsLabelRow& label = kPrefsLabels[i];
                if (label.letter && std::tolower(label.letter[0]) == letter &&
                    std::string_view(label.letter).size() == 1 && page_of(label.name) == pageName &&
                    label.name != pageName)
                    owner = view->Control(label.name);
            }
            std::unique_ptr<QSignalSpy> clicks;
            if (auto* button = qobject_cast<QAbstractButton*>(owner))
                clicks = std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked);
            opened.clear();

            const Qt::Key key = std::isdigit(static_cast<unsigned char>(letter))
                                    ? static_cast<Qt::Key>(Qt::Key_0 + (letter - '0'))
                                    : static_cast<Qt::Key>(Qt::Key_A + (letter - 'a'));
            QWidget* focus = window->focusWidget() ? window->focusWidget() : tabs;
            QTest::keyClick(focus, key, Qt::AltModifier);
            Settle();
            if (clicks) (void)QTest::qWaitFor([&] { return !clicks->isEmpty(); }, 1000);
            QTest::qWait(30);  // lets a pop-up the letter opened be noted and closed
            (void)QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 1000);
            QApplication::processEvents();
            if (QFileDialog* panel = view->PrinterFolderPanel(); panel && panel->isVisible()) {
                panel->reject();
                Settle();
            }

            const auto tab = tabOfLetter.find(letter);
            const int expectedPage =
                tab == tabOfLetter.end() ? page : tabs->indexOf(view->Control(tab->second.c_str()));
            EXPECT_EQ(tabs->currentIndex(), expectedPage);
            for (const auto& [name, state] : before) {
                if (page_of(name) == pageName) continue;
                EXPECT_EQ(state_of(view->Control(name.c_str())), state) << name << " is not on this page";
            }
            for (QWidget* popup : opened) EXPECT_EQ(popup, owner) << "a pop-up opened that the letter does not name";
            if (QWidget* now = window->focusWidget()) {
                EXPECT_TRUE(now->isVisible()) << "the focus went behind, to " << now->metaObject()->className();
            }
            if (owner && owner->isEnabled()) {
                const bool acted = window->focusWidget() == owner || !opened.empty() ||
                                   state_of(owner) != before[owner->objectName().toStdString()] ||
                                   (clicks && !clicks->isEmpty());
                EXPECT_TRUE(acted) << owner->objectName().toStdString() << " did not take its letter; "
                                   << (window->focusWidget() ? window->focusWidget()->objectName().toStdString() : "");
            }
        }
    }
}

}  // namespace
