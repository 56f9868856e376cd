// The run window's "View" menu: the zoom of the screen and full screen, and the
// window's layout that follows them.

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "foundation/Common.h"
#include "platform/Locale.h"
#include "ui/guibase/AcceleratorLabels.h"
#include "ui/guibase/QuestionBar.h"
#include "ui/runwindow/RunWindow.h"

namespace {

struct TZoomItem {
    const char* letter;
    const char* label;
    TZoomChoice choice;
};

// The zoom choices of the "View" menu, top to bottom.
// clang-format off
constexpr TZoomItem kZoomItems[] = {
    {"1", "1x",            TZoomChoice::X1},
    {"2", "2x",            TZoomChoice::X2},
    {"3", "3x",            TZoomChoice::X3},
    {"4", "4x",            TZoomChoice::X4},
    {"F", "Fit to Window", TZoomChoice::Fit},
};
// clang-format on

constexpr const char* kZoomChoiceProperty = "kivo-zoom-choice";

// How long a window manager may take to make the window full screen.
constexpr int kFullScreenAnswerMillis = 300;

}  // namespace

void TRunWindow::CreateViewMenu(const std::string& format)
{
    auto label = [&](const char* letter, const char* text) {
        return QString::fromStdString(menu_label_with_mnemonic(format, letter, platform::get_string(text)));
    };
    mViewMenu = mMenuBar->addMenu(label("V", "View"));
    auto* choices = new QActionGroup(mViewMenu);
    for (const TZoomItem& item : kZoomItems) {
        QAction* action = mViewMenu->addAction(label(item.letter, item.label));
        action->setCheckable(true);
        action->setActionGroup(choices);
        action->setProperty(kZoomChoiceProperty, static_cast<int>(item.choice));
        const TZoomChoice choice = item.choice;
        QObject::connect(action, &QAction::triggered, this, [this, choice] { SetZoomChoice(choice); });
    }
    mViewMenu->addSeparator();
    QAction* fullScreen = mViewMenu->addAction(label("S", "Full Screen"));
    fullScreen->setObjectName(QStringLiteral("FullScreen"));
    fullScreen->setCheckable(true);
    // The one key of this window's menus: F11 is no key of the emulated machine.
    fullScreen->setShortcut(QKeySequence(Qt::Key_F11));
    fullScreen->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(fullScreen, &QAction::triggered, this, [this] { ToggleFullScreen(); });
    // A factor the screen cannot show whole is offered only where it fits.
    QObject::connect(mViewMenu, &QMenu::aboutToShow, this, [this] {
        const bool free = !IsFullScreen() && !isMaximized();
        const int largest = free ? LargestFactorOnScreen() : fit_zoom_factor(mRunView->width(), mRunView->height());
        for (QAction* action : mViewMenu->actions()) {
            const QVariant choice = action->property(kZoomChoiceProperty);
            if (choice.isValid() && choice.toInt() != 0) action->setEnabled(choice.toInt() <= largest);
        }
    });
    CheckViewItems();
}

void TRunWindow::CheckViewItems()
{
    // Full screen shows the picture as large as it can; leaving it, the choice counts.
    mRunView->SetFillsView(IsFullScreen());
    if (mViewMenu == nullptr) return;
    for (QAction* action : mViewMenu->actions()) {
        const QVariant choice = action->property(kZoomChoiceProperty);
        if (choice.isValid())
            action->setChecked(choice.toInt() == static_cast<int>(mRunView->ZoomChoice()));
        else if (action->isCheckable())
            action->setChecked(IsFullScreen());
    }
}

void TRunWindow::SetZoomChoice(TZoomChoice choice)
{
    gExitStates.RunWindowZoom.store(static_cast<int32_t>(choice));
    mRunView->SetZoomChoice(choice);
    CheckViewItems();
    if (choice != TZoomChoice::Fit && !IsFullScreen() && !isMaximized()) FitWindowTo(static_cast<int>(choice));
}

void TRunWindow::ToggleFullScreen()
{
    if (mTookScreenItself) {
        mTookScreenItself = false;
        setGeometry(mNormalFrame);
    } else if (isFullScreen()) {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    } else {
        mNormalFrame = geometry();
        setWindowState(windowState() | Qt::WindowFullScreen);
        // Without a window manager nobody answers the request: the window then takes
        // the screen itself, once a window manager would have answered.
        QTimer::singleShot(kFullScreenAnswerMillis, this, [this] {
            const QScreen* on = screen();
            if (!isFullScreen() || on == nullptr || geometry() == on->geometry()) return;
            setWindowState(windowState() & ~Qt::WindowFullScreen);
            mTookScreenItself = true;
            setGeometry(on->geometry());
            CheckViewItems();
        });
    }
    CheckViewItems();
}

QSize TRunWindow::ContentSizeFor(int factor) const
{
    return QSize(kZoomScreenWidth * factor, mMenuBar->sizeHint().height() + 1 + kZoomScreenHeight * factor);
}

int TRunWindow::LargestFactorOnScreen() const
{
    const QScreen* on = screen();
    if (on == nullptr) on = QGuiApplication::primaryScreen();
    if (on == nullptr) return 1;
    // The title bar and borders that a window manager adds take room too.
    const QSize decoration = frameGeometry().size() - geometry().size();
    const QSize room = on->availableGeometry().size() - decoration;
    return fit_zoom_factor(room.width(), room.height() - (mMenuBar->sizeHint().height() + 1));
}

void TRunWindow::FitWindowTo(int factor)
{
    const QSize wanted = ContentSizeFor(std::min(factor, LargestFactorOnScreen()));
    QRect frame(geometry().topLeft(), wanted);
    // Kept inside its screen's free area, as far as the window manager's frame allows.
    if (const QScreen* on = screen()) {
        const QRect room = on->availableGeometry();
        const QPoint decorationTopLeft = geometry().topLeft() - frameGeometry().topLeft();
        const QPoint decorationBottomRight = frameGeometry().bottomRight() - geometry().bottomRight();
        const int right = room.right() - decorationBottomRight.x();
        const int bottom = room.bottom() - decorationBottomRight.y();
        frame.moveLeft(
            std::max(room.left() + decorationTopLeft.x(), std::min(frame.left(), right - frame.width() + 1)));
        frame.moveTop(std::max(room.top() + decorationTopLeft.y(), std::min(frame.top(), bottom - frame.height() + 1)));
    }
    setGeometry(frame);
}

void TRunWindow::LayOut()
{
    const int bar = mMenuBar->sizeHint().height();
    mMenuBar->setGeometry(0, 0, width(), bar);
    mMenuBar->show();
    // A question the run waits for goes between the menu bar and the screen.
    int top = bar + 1;
    if (mQuestions && !mQuestions->isHidden()) {
        const int asked = mQuestions->heightForWidth(width()) > 0 ? mQuestions->heightForWidth(width())
                                                                  : mQuestions->sizeHint().height();
        mQuestions->setGeometry(0, top, width(), asked);
        top += asked;
    }
    // The view starts on the line below the bars and takes the rest.
    mRunView->setGeometry(0, top, width(), std::max(0, height() - top));
}

void TRunWindow::FollowQuestions(TQuestionBar* leader)
{
    delete mQuestions;
    mQuestions = new TQuestionBar(this, leader);
    mQuestions->setObjectName(QStringLiteral("RunQuestionBar"));
    mQuestions->SetShownFollower([this] {
        // The window grows by the bar, so that the screen keeps its size, as far as
        // the window may change its size; it gives the room back afterwards.
        const bool free = !isMaximized() && !IsFullScreen();
        if (!mQuestions->isHidden() && free && mQuestionsHeight == 0) {
            mQuestionsHeight = mQuestions->heightForWidth(width()) > 0 ? mQuestions->heightForWidth(width())
                                                                       : mQuestions->sizeHint().height();
            resize(width(), height() + mQuestionsHeight);
        } else if (mQuestions->isHidden() && mQuestionsHeight > 0) {
            if (free) resize(width(), std::max(minimumHeight(), height() - mQuestionsHeight));
            mQuestionsHeight = 0;
        }
        LayOut();
    });
    LayOut();
}

void TRunWindow::resizeEvent(QResizeEvent* event)
{
    TBasicWindow::resizeEvent(event);
    LayOut();
}

void TRunWindow::showEvent(QShowEvent* event)
{
    TBasicWindow::showEvent(event);
    LayOut();
}

void TRunWindow::changeEvent(QEvent* event)
{
    TBasicWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) CheckViewItems();
}
