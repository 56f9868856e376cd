/*
 * The shared-preferences window holds a single TIAPView. On its first Show it creates a port
 * manager that delivers requests to that view. install_iap_window_maker lets a registry create,
 * show and report this window on demand.
 */
#include "ui/sharedprefs/IAPWindow.h"

#include "foundation/IAPPort.h"
#include "platform/Locale.h"

TIAPWindow::TIAPWindow(platform::Rect frame) : TDialogWindow(frame, "")
{
    // The view takes the window's size, placed at the window's own origin.
    platform::Rect origin{0, 0, frame.right - frame.left, frame.bottom - frame.top};
    mView = new TIAPView(origin);
    AddChild(mView);  // the view fits the window around itself
    SetWindowTitle();
}

TIAPWindow::~TIAPWindow()
{
    // Terminate, wake and wait: the thread ends before its messenger's target goes.
    mPortManager.reset();
}

bool TIAPWindow::QuitRequested()
{
    // Without a current message the close is let through. A close request that arrives as a
    // message instead hides the window and puts the current entries back.
    if (CurrentMessage() == nullptr) return true;
    if (!IsHidden()) Hide();
    mView->SetComponents(TIAPView::kCurrent);
    return false;
}

void TIAPWindow::Show()
{
    TDialogWindow::Show();
    // The port manager is created only once; later Show calls only show the window.
    if (mPortManager) return;
    mPortManager = std::make_unique<TIAPPortManager>(platform::Messenger(mView));
    mPortManager->Resume();
}

void TIAPWindow::LanguageChanged()
{
    SetWindowTitle();
}

int32_t TIAPWindow::Port() const
{
    return mPortManager ? mPortManager->Port() : kIAPNoPort;
}

void TIAPWindow::SetWindowTitle()
{
    setWindowTitle(QString::fromStdString(platform::get_string("TAVREN Common Preferences")));
}

void install_iap_window_maker(TInterAppPrefs* registry, std::unique_ptr<TIAPWindow>* owner)
{
    registry->SetWindowMaker([owner](const platform::Rect& frame) {
        *owner = std::make_unique<TIAPWindow>(frame);
        (*owner)->Appear();
        // The registry gets the port and the view's messenger, so that requests reach the view.
        return TIAPLocalWindow{(*owner)->Port(), platform::Messenger((*owner)->View())};
    });
}
