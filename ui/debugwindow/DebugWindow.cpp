/*
 * Hosts the debug view and fills the window with it, and adds a Window menu to the view's menu bar
 * whose items send their codes to the application target. Menu titles and item texts are set apart
 * from building, by object name, so language and IAP changes can relabel them in place. A one-time
 * placement callback runs at the first non-spontaneous show. On quit the window's frame is kept in
 * the exit states, and it is flagged as moved when it differs from the frame last placed.
 */
#include "ui/debugwindow/DebugWindow.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QShowEvent>

#include "foundation/Common.h"
#include "foundation/PrefsMessages.h"
#include "platform/Locale.h"
#include "session/InstancePlace.h"
#include "ui/debugwindow/DebugView.h"
#include "ui/guibase/AcceleratorLabels.h"
#include "ui/guibase/GeometryQt.h"
#include "ui/runwindow/RunView.h"

// The view starts with a fixed rect and is resized to the window at once; mPlacedFrame is taken
// last, so Quit compares against the frame as built.
TDebugWindow::TDebugWindow(platform::Rect frame)
    : TBasicWindow(frame, kRunAppName), mDebugView(new TDebugView(platform::Rect{0, 0, 499, 499}))
{
    AddChild(mDebugView);
    mDebugView->resize(width(), height());
    SetWinTitle();
    CreateWindowMenu();
    mPlacedFrame = Frame();
}

namespace {

struct TWindowMenuRow {
    const char* name;  // the item's object name
    const char* label;
    const char* letter;  // its accelerator letter
    uint32_t what;       // sent to the application
    const char* keys;    // its key; null for none
};

// The Window menu, top to bottom; a separator stands before Quit.
// clang-format off
constexpr TWindowMenuRow kWindowMenuRows[] = {
    {"MainWindow", "Main Window", "M", kDebugShowMainWindowMessage,    nullptr},
    {"RunWindow",  "Run Window",  "R", kDebugShowRunWindowMessage,     nullptr},
    {"Quit",       "Quit",        "Q", platform::kQuitRequestedMessage, "Ctrl+Q"},
};
// clang-format on

}  // namespace

void TDebugWindow::CreateWindowMenu()
{
    // The title stays empty here; SetWindowMenuLabels fills it and every item's text, so building
    // and relabelling share one path.
    mWindowMenu = mDebugView->MenuBar()->addMenu(QString());
    mWindowMenu->setObjectName(QStringLiteral("WindowMenu"));
    for (const TWindowMenuRow& row : kWindowMenuRows) {
        // Quit is the only row with this code, so exactly one separator goes in, just above it.
        if (row.what == platform::kQuitRequestedMessage) mWindowMenu->addSeparator();
        QAction* action = mWindowMenu->addAction(QString());
        action->setObjectName(QString::fromLatin1(row.name));
        if (row.keys != nullptr) action->setShortcut(QKeySequence(QString::fromLatin1(row.keys)));
        // The lambda captures the code by value, so each action sends its own row's code.
        const uint32_t what = row.what;
        QObject::connect(action, &QAction::triggered, this, [this, what] {
            // With no valid application target a click does nothing.
            if (mAppTarget.IsValid()) mAppTarget.SendMessage(what);
        });
    }
    SetWindowMenuLabels();
}

void TDebugWindow::SetWindowMenuLabels()
{
    const std::string format = current_accelerator_format();
    mWindowMenu->setTitle(
        QString::fromStdString(menu_label_with_mnemonic(format, "W", platform::get_string("Window"))));
    for (const TWindowMenuRow& row : kWindowMenuRows)
        if (QAction* action = mWindowMenu->findChild<QAction*>(QString::fromLatin1(row.name)))
            action->setText(
                QString::fromStdString(menu_label_with_mnemonic(format, row.letter, platform::get_string(row.label))));
}

TDebugWindow::~TDebugWindow() = default;

void TDebugWindow::showEvent(QShowEvent* event)
{
    // A restored minimized window shows spontaneously; only the application's first show places it.
    if (!event->spontaneous() && mFirstShowPlace) {
        // The callback is moved out and explicitly cleared before it runs, so it runs once even if
        // it leads to another show.
        const std::function<void()> place = std::move(mFirstShowPlace);
        mFirstShowPlace = nullptr;
        place();
    }
    TBasicWindow::showEvent(event);
}

void TDebugWindow::resizeEvent(QResizeEvent* event)
{
    TBasicWindow::resizeEvent(event);
    // The base handles the resize first, then the view is stretched to the whole client rect.
    mDebugView->setGeometry(rect());
}

void TDebugWindow::SetRunView(TRunView* runView)
{
    mDebugView->SetRunView(runView);
}

void TDebugWindow::MessageReceived(platform::Message* message)
{
    // Only the debug font preference is handled here; other messages go to the base window.
    if (message->what == kPrefsDebugFontChanged) {
        mDebugView->SetFontFamilyAndSize();
        return;
    }
    TBasicWindow::MessageReceived(message);
}

void TDebugWindow::IAPChanged(platform::Message* notice)
{
    mDebugView->IAPChanged(notice);
    SetWindowMenuLabels();
}

void TDebugWindow::LanguageChanged()
{
    SetWinTitle();
    mDebugView->LanguageChanged();
    SetWindowMenuLabels();
}

void TDebugWindow::SetInstance(int instance)
{
    mInstance = instance;
    SetWinTitle();
}

void TDebugWindow::SetWinTitle()
{
    setWindowTitle(QString::fromStdString(
        instance_title(std::string(kRunAppName) + " " + platform::get_string("(Debug Window)"), mInstance)));
}

void TDebugWindow::PlaceAt(platform::Rect frame)
{
    setGeometry(to_qrect(frame));
    // Recording the placed frame lets Quit tell an application placement from a user move.
    mPlacedFrame = Frame();
}

bool TDebugWindow::Quit()
{
    // Moved once, it stays the user's frame in the sessions after, moved again or not.
    gExitStates.DebugWindowFrame = Frame();
    if (Frame() != mPlacedFrame) gExitStates.DebugWindowMoved = true;
    return QuitForApplication();
}
