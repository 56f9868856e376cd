// The run window's zoom and full screen offscreen (a 1024 x 768 screen): the View
// menu sizes the window, "Fit" follows the window, F11 fills the screen and comes
// back, the choice is kept, and the program sees its 640 x 400 screen at every zoom.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <memory>

#include "machine/devices/BasicRsrc.h"
#include "tests/ui/MenuText.h"
#include "tests/ui/runwindow/RunWindowTesting.h"
#include "ui/guibase/QuestionBar.h"
#include "ui/runwindow/RunWindow.h"

using namespace run_window_testing;

namespace {

class RunWindowZoom : public ::testing::Test {
protected:
    void SetUp() override { savedZoom = gExitStates.RunWindowZoom.load(); }
    void TearDown() override
    {
        if (window) window->RunView()->Session().KillBasic();
        window.reset();
        gExitStates.RunWindowZoom.store(savedZoom);
    }
    void Open()
    {
        window = std::make_unique<TRunWindow>(platform::Rect{20, 40, 300, 300}, &alerts);
        window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QAction* Item(const std::string& shown)
    {
        for (QAction* item : window->ViewMenu()->actions())
            if (shown_menu_text(item) == shown) return item;
        ADD_FAILURE() << "no item " << shown;
        return nullptr;
    }
    // The view's point at the middle of screen pixel (x, y).
    QPoint ViewPointOf(int x, int y) const
    {
        const TZoomLayout& zoom = window->RunView()->Zoom();
        return QPoint(zoom.left + static_cast<int>((x + 0.5) * zoom.Width() / kZoomScreenWidth),
                      zoom.top + static_cast<int>((y + 0.5) * zoom.Height() / kZoomScreenHeight));
    }

    int32_t savedZoom = 0;
    TRecordingAlertSink alerts;
    std::unique_ptr<TRunWindow> window;
};

TEST_F(RunWindowZoom, TheViewMenuOffersTheFactorsFitAndFullScreenWithTheirKeys)
{
    Open();
    QStringList shown;
    for (QAction* item : window->ViewMenu()->actions())
        if (!item->isSeparator()) shown << QString::fromStdString(shown_menu_text(item));
    EXPECT_EQ(shown, (QStringList{"1x(1)", "2x(2)", "3x(3)", "4x(4)", "Fit to Window(F)", "Full Screen(S)"}));
    EXPECT_EQ(shown_menu_text(window->ViewMenu()->menuAction()), "View(V)");
    EXPECT_EQ(Item("Full Screen(S)")->shortcut(), QKeySequence(Qt::Key_F11));
    for (QAction* item : window->ViewMenu()->actions()) {
        if (item != Item("Full Screen(S)")) {
            EXPECT_TRUE(item->shortcut().isEmpty()) << shown_menu_text(item);
        }
    }
}

// On the 1024 x 768 screen only 1x fits whole: the larger factors are offered greyed,
// and a kept 3x opens the window at the largest factor that fits.
TEST_F(RunWindowZoom, AFactorSizesTheWindowAsFarAsTheScreenHoldsIt)
{
    gExitStates.RunWindowZoom = static_cast<int32_t>(TZoomChoice::X3);
    Open();
    EXPECT_EQ(window->RunView()->ZoomChoice(), TZoomChoice::X3);
    EXPECT_TRUE(Item("3x(3)")->isChecked());
    EXPECT_EQ(window->LargestFactorOnScreen(), 1);
    EXPECT_EQ(window->size(), window->ContentSizeFor(1));
    EXPECT_EQ(window->minimumSize(), window->ContentSizeFor(1)) << "never smaller than 1x";
    EXPECT_EQ(window->RunView()->Zoom().factor, 1);

    window->ViewMenu()->popup(window->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(wait_until([&] { return window->ViewMenu()->isVisible(); }));
    EXPECT_TRUE(Item("1x(1)")->isEnabled());
    EXPECT_FALSE(Item("2x(2)")->isEnabled());
    EXPECT_FALSE(Item("4x(4)")->isEnabled());
    EXPECT_TRUE(Item("Fit to Window(F)")->isEnabled());
    window->ViewMenu()->close();

    Item("1x(1)")->trigger();
    EXPECT_EQ(gExitStates.RunWindowZoom.load(), 1) << "the choice is kept";
    EXPECT_TRUE(Item("1x(1)")->isChecked());
    EXPECT_FALSE(Item("3x(3)")->isChecked());
}

// "Fit" follows the window's size: the largest whole factor, centred on black; the
// menu bar stays at the top and the view takes the rest.
TEST_F(RunWindowZoom, FitTakesTheLargestFactorTheWindowHolds)
{
    Open();
    Item("Fit to Window(F)")->trigger();
    TRunView* view = window->RunView();
    const int bar = window->MenuBar()->height();
    struct Case {
        QSize view;
        TZoomLayout zoom;
    };
    const Case cases[] = {
        {{640, 400}, {1, 0, 0}},
        {{1300, 850}, {2, 10, 25}},
        {{1930, 1210}, {3, 5, 5}},
        {{1279, 900}, {1, 319, 250}},
    };
    for (const Case& c : cases) {
        window->resize(c.view.width(), c.view.height() + bar + 1);
        ASSERT_TRUE(wait_until([&] { return view->size() == c.view; }));
        EXPECT_EQ(view->pos(), QPoint(0, bar + 1));
        EXPECT_EQ(view->Zoom().factor, c.zoom.factor) << c.view.width();
        EXPECT_EQ(view->Zoom().left, c.zoom.left) << c.view.width();
        EXPECT_EQ(view->Zoom().top, c.zoom.top) << c.view.width();
    }
    // A factor in a window larger than it: the picture keeps it, centred.
    Item("1x(1)")->trigger();
    EXPECT_EQ(gExitStates.RunWindowZoom.load(), 1);
}

// F11 fills the screen and comes back; the menu item does the same and shows the
// state. The key never reaches the program.
TEST_F(RunWindowZoom, F11EntersAndLeavesFullScreen)
{
    Open();
    TRunView* view = window->RunView();
    TBasicRsrc& rsrc = view->Session().Rsrc();
    const QRect normal = window->geometry();
    const QRect screen = window->screen()->geometry();
    window->activateWindow();
    view->setFocus();
    ASSERT_TRUE(wait_until([&] { return window->isActiveWindow() && view->hasFocus(); }));
    rsrc.ClearKeyBuf();

    QTest::keyClick(view, Qt::Key_F11);
    ASSERT_TRUE(wait_until([&] { return window->isFullScreen() && window->geometry() == screen; }));
    EXPECT_TRUE(Item("Full Screen(S)")->isChecked());
    EXPECT_EQ(view->geometry().bottom(), screen.height() - 1);
    EXPECT_EQ(view->Zoom().left, 0) << "the picture fills the screen's width";
    EXPECT_EQ(view->Zoom().Width(), screen.width());
    EXPECT_EQ(view->Zoom().Height(), screen.width() * 400 / 640);
    EXPECT_EQ(view->Zoom().top, (view->height() - view->Zoom().Height()) / 2) << "centred on black";

    QTest::keyClick(view, Qt::Key_F11);
    ASSERT_TRUE(wait_until([&] { return !window->isFullScreen() && window->geometry() == normal; }));
    EXPECT_FALSE(Item("Full Screen(S)")->isChecked());
    EXPECT_EQ(view->Zoom().Width(), 640) << "back to the chosen 1x";
    EXPECT_EQ(view->Zoom().Height(), 400);
    EXPECT_EQ(rsrc.PopFromKeyBufWithTimeout(0), "") << "F11 is no key of the machine";

    Item("Full Screen(S)")->trigger();
    ASSERT_TRUE(wait_until([&] { return window->isFullScreen(); }));
    // Quitting in full screen keeps the normal frame for the next start.
    window->RunView()->Session().KillBasic();
    EXPECT_TRUE(window->Quit());
    EXPECT_EQ(gExitStates.RunWindowFrame.right - gExitStates.RunWindowFrame.left + 1, normal.width());
    EXPECT_EQ(gExitStates.RunWindowFrame.bottom - gExitStates.RunWindowFrame.top + 1, normal.height());
    window.release()->deleteLater();
}

// A click on the same screen pixel reports the same MOUSE coordinates at 1x, at 2x
// and in full screen; Copy takes the screen at 1x whatever the zoom.
// A question bar the window grew for is not part of the frame kept for the next start:
// quitting with a bar showing, session after session, leaves the window its size.
TEST_F(RunWindowZoom, TheKeptFrameLeavesOutAShownQuestionBar)
{
    const platform::Rect first{20, 40, 20 + 640 - 1, 40 + 480 - 1};
    platform::Rect kept = first;
    for (int session = 1; session <= 3; ++session) {
        SCOPED_TRACE(session);
        gExitStates.RunWindowZoom.store(static_cast<int32_t>(TZoomChoice::Fit));
        window = std::make_unique<TRunWindow>(kept, &alerts);
        QWidget leaderWindow;
        auto* leader = new TQuestionBar(&leaderWindow);
        window->FollowQuestions(leader);
        window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const int before = window->height();
        platform::AlertContent question;
        question.text = "Save the changes?";
        question.buttons = {{"Cancel", 'c'}, {"Yes", 'y'}};
        leader->Present(question, [](int32_t) {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->height() > before; }));
        ASSERT_TRUE(window->Quit());
        kept = gExitStates.RunWindowFrame;
        EXPECT_EQ(kept.bottom - kept.top + 1, static_cast<float>(before));
        window.reset();
    }
    EXPECT_EQ(kept.bottom - kept.top, first.bottom - first.top);
}

TEST_F(RunWindowZoom, AClickReportsTheSameScreenPixelAtEveryZoom)
{
    Open();
    TRunView* view = window->RunView();
    const int bar = window->MenuBar()->height();
    struct Case {
        const char* name;
        std::function<void()> zoom;
        int pictureWidth;
    };
    const Case cases[] = {
        {"1x", [&] { Item("1x(1)")->trigger(); }, 640},
        {"2x by Fit",
         [&] {
             Item("Fit to Window(F)")->trigger();
             window->resize(1300, 850 + bar + 1);
         },
         1280},
        {"full screen", [&] { window->setWindowState(Qt::WindowFullScreen); }, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.zoom();
        ASSERT_TRUE(wait_until([&] { return view->Zoom().Width() == c.pictureWidth; }));
        QApplication::processEvents();
        ASSERT_TRUE(start_run(*view, "5 CLS\n10 IF MOUSE(3,1)=0 GOTO 10\n20 PRINT \"AT\";MOUSE(4,1);MOUSE(5,1)\n"));
        const QPoint at = ViewPointOf(200, 300);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(wait_until([&] { return view->RunEnded(); }));
        EXPECT_TRUE(screen_shows(*view, "AT 200  300")) << screen_of(*view);

        view->MItemCopyGrphClicked([] {
            platform::Message message(kCopyGraphicMessage);
            message.AddInt32("GrphPage", -1);
            return message;
        }());
        EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(640, 400));
        view->MItemCopyCompositionClicked();
        EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(640, 400));
    }
}

// What full screen draws: the screen filled white by the program shows as large as
// the screen allows at 16:10, black above and below it; leaving full screen, the
// picture is drawn at the chosen 1x again.
TEST_F(RunWindowZoom, FullScreenDrawsThePictureAsLargeAsTheScreenAllows)
{
    Open();
    TRunView* view = window->RunView();
    ASSERT_TRUE(start_run(*view, "10 LINE (0,0)-(639,399),7,BF\n"));
    ASSERT_TRUE(wait_until([&] { return view->RunEnded(); }));
    // The rectangle of the view's pixels that are not black.
    auto drawn = [&] {
        const QImage shot = view->grab().toImage();
        QRect lit;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) > 128) lit |= QRect(x, y, 1, 1);
        return lit;
    };
    const QRect screen = window->screen()->geometry();
    window->setWindowState(Qt::WindowFullScreen);
    ASSERT_TRUE(wait_until([&] { return window->geometry() == screen && view->Zoom().Width() == screen.width(); }));
    const int height = screen.width() * 400 / 640;
    EXPECT_EQ(drawn(),
              QRect((view->width() - screen.width()) / 2, (view->height() - height) / 2, screen.width(), height));

    window->setWindowState(Qt::WindowNoState);
    ASSERT_TRUE(wait_until([&] { return !window->isFullScreen() && view->Zoom().Width() == 640; }));
    EXPECT_EQ(drawn().size(), QSize(640, 400));
}

}  // namespace
