/*
 * Ties Qt widgets to the program's looper and handler model. A TBasicWindow is both a top-level
 * QWidget and a Looper: a posted message passes the window's common filters in DispatchMessage,
 * which may drop it or hand it to another handler, and then reaches the window or one of the views
 * added through AddChild. Closing goes through the queue: closeEvent refuses a close-box close and
 * posts a quit request, and a close goes through only after QuitRequested agrees and
 * mClosingForApplication is set. TBasicView turns Qt mouse events into TMouseDownManager calls
 * with a click count, and windows and views both move their TBasicView children on resize
 * according to each child's resizing mode.
 */
#include "ui/guibase/GUIBase.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QStyleHints>
#include <QThread>

#include "platform/qt/ChordRepeats.h"
#include "platform/qt/KeysBack.h"
#include "ui/guibase/GeometryQt.h"

namespace {

// The right and bottom edges of a moved window keep this distance to the screen's.
constexpr float kScreenMargin = 5;

platform::Rect main_screen_frame()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? from_qrect(screen->geometry()) : platform::Rect{};
}

// Maps Qt's buttons to a bit mask: left 1, right 2, middle 4. Left and middle held together give
// 5, and any other button adds nothing.
int32_t buttons_of(Qt::MouseButtons buttons)
{
    int32_t mask = 0;
    if (buttons & Qt::LeftButton) mask |= 1;
    if (buttons & Qt::RightButton) mask |= 2;
    if (buttons & Qt::MiddleButton) mask |= 4;
    return mask;
}

}  // namespace

// TBasicWindow

TBasicWindow::TBasicWindow(platform::Rect frame, const char* title)
    : QWidget(nullptr), platform::Looper(title ? title : ""), mPump(this)
{
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    setGeometry(to_qrect(frame));
    platform::drop_released_chord_repeats();
}

TBasicWindow::~TBasicWindow()
{
    Quit();
}

void TBasicWindow::MessageReceived(platform::Message* message)
{
    switch (message->what) {
    case platform::kLanguageChangedMessage: LanguageChanged(); break;
    case kIAPChangedMessage: IAPChanged(message); break;
    // Only an agreeing QuitRequested sets mClosingForApplication, so the close() that follows
    // passes closeEvent instead of posting yet another request.
    case platform::kQuitRequestedMessage:
        if (QuitRequested()) {
            mClosingForApplication = true;
            close();
        }
        break;
    default: platform::Looper::MessageReceived(message); break;
    }
}

bool TBasicWindow::QuitRequested()
{
    // QuitForApplication calls this outside any message, so CurrentMessage is null and the window
    // may close; a close-box request arrives as a queued message and only hides the window.
    if (CurrentMessage() == nullptr) return true;
    if (!IsHidden()) Hide();
    return false;
}

void TBasicWindow::Appear()
{
    platform::remember_keyboard_windows();
    if (IsHidden()) Show();
    // A window manager puts a window it shows in front and gives it the keyboard;
    // without one the window asks for both, or the keys typed next go to the window
    // that had them. Qt asks once the window is mapped.
    raise();
    activateWindow();
    platform::remember_keyboard_asked_by(windowHandle());
}

void TBasicWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A window being minimised leaves the keyboard where the desktop puts it.
    if (!event->spontaneous()) platform::give_keys_back_from(windowHandle());
}

void TBasicWindow::IAPChanged(platform::Message*) {}

void TBasicWindow::LanguageChanged() {}

void TBasicWindow::Show()
{
    show();
}

void TBasicWindow::Hide()
{
    hide();
}

platform::Point TBasicWindow::IntelligentMoveTo(platform::Point where)
{
    platform::Rect bounds = Bounds();
    platform::Rect screen = main_screen_frame();
    // Example: a window 300 wide (right 299) moved to x 1800 on a screen whose right is 1919 gives
    // 1800 + 299 = 2099, past 1914, so x becomes 1919 - 299 - 5 = 1615.
    if (where.x + bounds.right > screen.right - kScreenMargin) where.x = screen.right - bounds.right - kScreenMargin;
    if (where.y + bounds.bottom > screen.bottom - kScreenMargin)
        where.y = screen.bottom - bounds.bottom - kScreenMargin;
    // The clamp to 0 comes last, so a window larger than the screen keeps its top-left corner on
    // screen and overflows right and bottom.
    if (where.x < 0) where.x = 0;
    if (where.y < 0) where.y = 0;
    MoveTo(where);
    return where;
}

platform::Point TBasicWindow::IntelligentCentering()
{
    platform::Rect bounds = Bounds();
    platform::Rect screen = main_screen_frame();
    // Halves the room left over: a 400×300 window (right 399, bottom 299) on a screen with right
    // 1919 and bottom 1079 goes to (760, 390).
    platform::Point where{(screen.right - bounds.right) * 0.5f, (screen.bottom - bounds.bottom) * 0.5f};
    MoveTo(where);
    return where;
}

void TBasicWindow::MoveTo(platform::Point where)
{
    // The float coordinates are truncated toward zero, and the current size is kept.
    setGeometry(QRect(QPoint(static_cast<int>(where.x), static_cast<int>(where.y)), size()));
}

platform::Rect TBasicWindow::Bounds() const
{
    // A 400×300 window gives {0, 0, 399, 299}.
    return platform::Rect{0, 0, static_cast<float>(width() - 1), static_cast<float>(height() - 1)};
}

platform::Rect TBasicWindow::Frame() const
{
    return from_qrect(geometry());
}

void TBasicWindow::AddChild(TBasicView* view)
{
    if (!view) return;
    // The view joins the looper's handlers before AttachedToWindow runs, so the view can already
    // reach this window there, for example to add its spy filter.
    view->setParent(this);
    AddHandler(view);
    mViews.push_back(view);
    view->show();
    view->AttachedToWindow();
}

TBasicView* TBasicWindow::ChildAt(int index) const
{
    // An index out of range, a negative one included, gives null.
    if (index < 0 || index >= static_cast<int>(mViews.size())) return nullptr;
    return mViews[static_cast<size_t>(index)];
}

void TBasicWindow::AddCommonFilter(TMessageFilter* filter)
{
    if (!filter) return;
    // The filter learns its looper before it is stored; from here mFilters owns it, and filters
    // run in the order they were added.
    filter->SetLooper(this);
    mFilters.emplace_back(filter);
}

bool TBasicWindow::QuitForApplication()
{
    if (!QuitRequested()) return false;
    mClosingForApplication = true;
    close();
    return true;
}

void TBasicWindow::RunOnGuiThread(std::function<void()> change)
{
    // On the window's own thread the change runs at once and is done before the caller returns;
    // from any other thread it is queued.
    if (QThread::currentThread() == thread()) {
        change();
        return;
    }
    // Qt drops the call when the window is gone before it runs.
    QMetaObject::invokeMethod(this, std::move(change), Qt::QueuedConnection);
}

void TBasicWindow::DispatchMessage(platform::Message* message, platform::Handler* target)
{
    // Each filter that applies may end dispatch with Skip or name a new target; a later filter
    // starts from the target an earlier one chose.
    for (auto& filter : mFilters) {
        if (!filter->Applies(*message)) continue;
        platform::Handler* retarget = target;
        if (filter->Filter(message, &retarget) == TFilterResult::Skip) return;
        // A filter may only hand the message to another handler of this window.
        if (retarget && retarget->GetLooper() == this) target = retarget;
    }
    platform::Looper::DispatchMessage(message, target);
}

void TBasicWindow::closeEvent(QCloseEvent* event)
{
    // Set only by a quit that QuitRequested agreed to, so this is the one path on which the window
    // really closes.
    if (mClosingForApplication) {
        event->accept();
        return;
    }
    // The close box asks the window, through its own queue, as any quit request does.
    event->ignore();
    PostMessage(platform::kQuitRequestedMessage);
}

void TBasicWindow::changeEvent(QEvent* event)
{
    // Qt's language change becomes the program's message, so LanguageChanged runs through the
    // window's queue like any other notice.
    if (event->type() == QEvent::LanguageChange) PostMessage(platform::kLanguageChangedMessage);
    QWidget::changeEvent(event);
}

void TBasicWindow::resizeEvent(QResizeEvent* event)
{
    // The first resize carries an invalid old size; skipping it keeps the children from moving by
    // the window's whole initial size.
    if (event->oldSize().isValid()) follow_resize_of(this, event->oldSize(), event->size());
    QWidget::resizeEvent(event);
}

// TBasicView

TBasicView::TBasicView(platform::Rect frame, const char* name, uint32_t resizingMode)
    : QWidget(nullptr), platform::Handler(name ? name : ""), mResizingMode(resizingMode),
      mClickCounter(QGuiApplication::styleHints()->mouseDoubleClickInterval(),
                    static_cast<float>(QGuiApplication::styleHints()->mouseDoubleClickDistance()))
{
    setObjectName(QString::fromUtf8(name ? name : ""));
    setGeometry(to_qrect(frame));
}

TBasicView::~TBasicView()
{
    // The view leaves its looper's handler list before it is destroyed, so the looper no longer
    // lists it.
    if (platform::Looper* looper = GetLooper()) looper->RemoveHandler(this);
}

void TBasicView::MessageReceived(platform::Message* message)
{
    switch (message->what) {
    case platform::kLanguageChangedMessage: LanguageChanged(); break;
    case kIAPChangedMessage: IAPChanged(message); break;
    default: platform::Handler::MessageReceived(message); break;
    }
}

void TBasicView::AttachedToWindow() {}

void TBasicView::IAPChanged(platform::Message*) {}

void TBasicView::LanguageChanged() {}

TBasicWindow* TBasicView::Window() const
{
    return dynamic_cast<TBasicWindow*>(GetLooper());
}

platform::Rect TBasicView::Frame() const
{
    return from_qrect(geometry());
}

void TBasicView::mousePressEvent(QMouseEvent* event)
{
    int32_t buttons = buttons_of(event->buttons());
    platform::Point point = from_qpointf(event->position());
    // The counter was set up with the platform's double-click interval and distance; it compares
    // this press with earlier ones to give the click count passed to ManageMouseDown.
    int32_t clicks = mClickCounter.Press(buttons, point, static_cast<int64_t>(event->timestamp()));
    ManageMouseDown(point, buttons, clicks);
}

// Qt sends the second press of a double click as its own event; the click counter
// already tells what it is.
void TBasicView::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void TBasicView::mouseMoveEvent(QMouseEvent* event)
{
    ManageMouseMoved(from_qpointf(event->position()));
}

void TBasicView::mouseReleaseEvent(QMouseEvent* event)
{
    ManageMouseUp(from_qpointf(event->position()));
}

void TBasicView::resizeEvent(QResizeEvent* event)
{
    if (event->oldSize().isValid()) follow_resize_of(this, event->oldSize(), event->size());
    QWidget::resizeEvent(event);
}

void follow_resize_of(QWidget* parent, QSize oldSize, QSize newSize)
{
    float dw = static_cast<float>(newSize.width() - oldSize.width());
    float dh = static_cast<float>(newSize.height() - oldSize.height());
    // Example: a parent growing from 400×300 to 500×300 gives dw 100 and dh 0 to each child's
    // follow_parent_resize; no change at all moves nothing.
    if (dw == 0 && dh == 0) return;
    // Only direct children that are TBasicViews move; other children are skipped.
    for (QObject* child : parent->children()) {
        auto* view = dynamic_cast<TBasicView*>(child);
        if (!view) continue;
        view->setGeometry(to_qrect(follow_parent_resize(view->Frame(), view->ResizingMode(), dw, dh)));
    }
}
