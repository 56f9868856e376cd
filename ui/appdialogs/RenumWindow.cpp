/*
 * Wraps one TRenumView in a fixed-size dialog window whose title comes from the locale.
 */
#include "ui/appdialogs/RenumWindow.h"

#include "platform/Locale.h"

TRenumWindow::TRenumWindow(platform::Rect frame) : TDialogWindow(frame, "RenumWin")
{
    // The view starts at the origin, and setFixedSize then takes the 191 by 123 size that the
    // view's constructor set.
    mView = new TRenumView(platform::Rect{0, 0, frame.right - frame.left, frame.bottom - frame.top});
    setFixedSize(mView->size());
    AddChild(mView);
    SetWinTitle();
}

TRenumWindow::~TRenumWindow() = default;

void TRenumWindow::LanguageChanged()
{
    TDialogWindow::LanguageChanged();
    SetWinTitle();
}

void TRenumWindow::Appear()
{
    mView->NewLineField()->setFocus();
    mView->NewLineField()->selectAll();
    TDialogWindow::Appear();
}

void TRenumWindow::SetWinTitle()
{
    setWindowTitle(QString::fromStdString(platform::get_string("Renumber")));
}
