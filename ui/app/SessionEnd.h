#pragma once
// The desktop session's end (XSMP, through QGuiApplication): the session manager asks
// the application to keep its data before a logout, then tells it to quit.
//
// Nobody may be there to answer a question at a logout, so none is asked: the save
// request writes unsaved edits to the backup at once (should the logout end the
// application by any means after it, the next start offers them back), and the quit
// that follows is a stop signal's (TBasicApp::QuitUnattended). A quit request from
// outside the application that is not the application's own is taken the same way.

#include <QObject>

class QSessionManager;
class TBasicApp;

class TSessionEnd : public QObject {
public:
    // Make after the QGuiApplication and `app`, and destroy before them.
    explicit TSessionEnd(TBasicApp& app);
    ~TSessionEnd() override;

    TSessionEnd(const TSessionEnd&) = delete;
    TSessionEnd& operator=(const TSessionEnd&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KeepEdits(QSessionManager& manager);

    TBasicApp& mApp;
};
