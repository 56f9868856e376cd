/*
 * Turns the session manager's save request into a backup of unsaved edits, and an outside quit
 * request into the application's unattended quit, so a logout asks nothing.
 */
#include "ui/app/SessionEnd.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>

#include "ui/app/BasicApp.h"
#include "ui/app/KivoBasicView.h"
#include "ui/app/KivoBasicWindow.h"

TSessionEnd::TSessionEnd(TBasicApp& app) : mApp(app)
{
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
                     [this](QSessionManager& manager) { KeepEdits(manager); });
    qGuiApp->installEventFilter(this);
}

TSessionEnd::~TSessionEnd()
{
    if (qGuiApp) qGuiApp->removeEventFilter(this);
}

void TSessionEnd::KeepEdits(QSessionManager&)
{
    // Nothing is kept once the application is quitting on its own, or before a main window exists.
    if (mApp.IsQuitting() || mApp.MainWindow() == nullptr) return;
    TKivoBasicView* view = mApp.MainWindow()->BasicView();
    if (view->TextView()->IsModified()) view->SaveAutoBackup();
}

bool TSessionEnd::eventFilter(QObject* watched, QEvent* event)
{
    // The application's own quit sends the same event once it is quitting.
    if (watched != qGuiApp || event->type() != QEvent::Quit || mApp.IsQuitting()) return false;
    // Returning true swallows the event, so QuitUnattended ends the application in place of Qt's
    // own quit.
    mApp.QuitUnattended();
    return true;
}
