// The application's commands that open dialogs and pages; TAppDialogs
// (ui/appdialogs) makes and keeps the dialogs.

#include "ui/app/AppIdentity.h"
#include "ui/app/BasicApp.h"
#include "ui/app/EditTxtView.h"
#include "ui/app/KivoBasicWindow.h"
#include "ui/appdialogs/AppDialogs.h"

// Each callback reads the main window when it is called, so the dialogs follow its current frame
// and editor. Once the window is gone they get neutral values: an empty Rect, an empty Messenger,
// 0.
std::unique_ptr<TAppDialogs> TBasicApp::MakeDialogs()
{
    TAppDialogsHost host;
    host.MainFrame = [this] { return mMainWin ? mMainWin->Frame() : platform::Rect{}; };
    host.EditorView = [this] { return mMainWin ? platform::Messenger(mMainWin->BasicView()) : platform::Messenger(); };
    // The screen x just past the editor's line numbers: the viewport's global left, plus the
    // document margin, plus the advance of "65529 " in the editor's font. Example: left 100,
    // margin 4, advance 48 gives 152.
    host.NumbersRight = [this] {
        if (!mMainWin) return 0.0f;
        const TEditTxtView* text = mMainWin->BasicView()->TextView();
        const QPoint left = text->viewport()->mapToGlobal(QPoint(0, 0));
        const auto margin = static_cast<float>(text->document()->documentMargin());
        return static_cast<float>(left.x()) + margin +
               static_cast<float>(text->fontMetrics().horizontalAdvance(QStringLiteral("65529 ")));
    };
    host.SetStatus = [this](const std::string& text) {
        if (mMainWin) mMainWin->SetStatBarStr(text);
    };
    return std::make_unique<TAppDialogs>(gAppNameE, std::move(host));
}

// The menu handlers forward to mDialogs without a null check. It is made in the constructor, while
// messages are still held until ReadyToRun.
void TBasicApp::MItemGoToLineClicked(platform::Message*)
{
    mDialogs->MItemGoToLineClicked();
}

void TBasicApp::MItemRunLineClicked(platform::Message*)
{
    mDialogs->MItemRunLineClicked();
}

void TBasicApp::MItemRenumberClicked(platform::Message*)
{
    mDialogs->MItemRenumberClicked();
}

void TBasicApp::MItemRegisterMimeClicked(platform::Message*)
{
    mDialogs->MItemRegisterMimeClicked();
}

void TBasicApp::MItemTAVRENCommonPrefsClicked(platform::Message*)
{
    mDialogs->MItemTAVRENCommonPrefsClicked();
}

void TBasicApp::MItemHelpClicked(platform::Message*)
{
    mDialogs->MItemHelpClicked();
}

void TBasicApp::MItemUserGuideClicked(platform::Message*)
{
    mDialogs->MItemUserGuideClicked();
}

void TBasicApp::AboutRequested(platform::Message*)
{
    mDialogs->AboutRequested();
}

void TBasicApp::LanguageChanged(platform::Message*)
{
    mDialogs->LanguageChanged();
}
