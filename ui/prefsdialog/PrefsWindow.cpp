/*
 * Builds the preferences window around its view, fixes the window to the view's size, and has the
 * view's delayed notices wait in this window's looper. Every key press aimed at a widget of this
 * window passes through eventFilter first, which turns the entries of kPageKeys into a cyclic step
 * through the tab view's pages. MIDI-output menu requests are passed on to the view. A close by
 * the user runs the view's Cancel before the usual dialog quit.
 */
#include "ui/prefsdialog/PrefsWindow.h"

#include <QKeyEvent>
#include <QTabWidget>

#include "foundation/MidiOutMessages.h"
#include "platform/Locale.h"

namespace {

// One page-switching shortcut: a key with exactly these modifiers, the keypad flag aside, moves
// the current tab by step.
struct TPageKey {
    int key;
    Qt::KeyboardModifiers modifiers;
    int step;  // +1: the next page, -1: the one before
};

// clang-format off
constexpr TPageKey kPageKeys[] = {
    {Qt::Key_Tab,      Qt::ControlModifier,                    +1},
    {Qt::Key_Backtab,  Qt::ControlModifier | Qt::ShiftModifier, -1},
    {Qt::Key_PageDown, Qt::ControlModifier,                    +1},
    {Qt::Key_PageUp,   Qt::ControlModifier,                    -1},
};
// clang-format on

}  // namespace

TPrefsWindow::TPrefsWindow(platform::Rect frame, const TPrefsServices& services) : TDialogWindow(frame, "PrefWin")
{
    setObjectName(QStringLiteral("PrefWin"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    mView = new TPrefsView(services);
    // The view is built first so its size is known; the window is then fixed to that size, which
    // is why only the frame's corner counts.
    setFixedSize(mView->size());
    AddChild(mView);
    // Called after AddChild, once the view belongs to the window whose looper the delayed notices
    // wait in.
    mView->SetDelaySender();
    SetWinTitle();
}

// Taken before the focused control sees them: a menu field would take Ctrl+PageDown
// as a move to another item, and a text field would keep Ctrl+Tab.
bool TPrefsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is dropped so that keypad PageUp and PageDown match too. The other
        // modifiers must equal the entry's exactly, so Ctrl+Shift+Tab matches only the Backtab
        // entry.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        for (const TPageKey& page : kPageKeys) {
            if (key->key() != page.key || modifiers != page.modifiers) continue;
            QTabWidget* tabs = mView->TabView();
            const int count = tabs->count();
            // Adding count before the modulo keeps the index from going negative: with 4 pages and
            // page 0 shown, a step of -1 gives (0 - 1 + 4) % 4 = 3, the last page. The key is
            // consumed even when there are no pages.
            if (count > 0) tabs->setCurrentIndex((tabs->currentIndex() + page.step + count) % count);
            return true;
        }
    }
    return TDialogWindow::eventFilter(watched, event);
}

void TPrefsWindow::MessageReceived(platform::Message* message)
{
    if (message->what == kUpdateMenuMidiOutRqtd || message->what == kRecreateMenuMidiOutRqtd) {
        PostMessage(*message, mView);
        return;
    }
    TDialogWindow::MessageReceived(message);
}

bool TPrefsWindow::QuitRequested()
{
    // A close by the user comes while a message is being handled. A direct call with no current
    // message skips the cancel and only quits.
    if (CurrentMessage() != nullptr) mView->ButtonCancelClicked();
    return TDialogWindow::QuitRequested();
}

void TPrefsWindow::LanguageChanged()
{
    SetWinTitle();
}

void TPrefsWindow::SetWinTitle()
{
    setWindowTitle(QString::fromStdString(platform::get_string("Preferences")));
}
