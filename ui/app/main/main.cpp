// kivo-basic: the windowed application.

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>

#include "foundation/Common.h"
#include "platform/StopSignals.h"
#include "platform/qt/DisplayEndWatch.h"
#include "platform/qt/StopSignalNotifier.h"
#include "ui/app/AppStart.h"
#include "ui/app/BasicApp.h"
#include "ui/app/CommandLine.h"
#include "ui/app/DesktopOpens.h"
#include "ui/app/SessionEnd.h"

int main(int argc, char** argv)
{
    // First, so that every thread inherits the stop signals blocked: they are read on
    // the GUI thread, and none ends the process in the middle of a program's write.
    platform::StopSignals stopSignals;
    // --help and --version answer without a display and open no window.
    if (asks_without_windows(argc, argv)) {
        const QCoreApplication answering(argc, argv);
        const std::optional<TCommandLineAnswer> answer = command_line_answer(QCoreApplication::arguments());
        if (answer) {
            std::fputs(answer->out.c_str(), stdout);
            std::fputs(answer->err.c_str(), stderr);
            return answer->exitCode;
        }
    }
    std::unique_ptr<TBackupSlot> slot = claim_instance_slot();
    platform::DisplayEndWatch::UseGlibEventLoop();
    QApplication qtApp(argc, argv);
    prepare_application(argc, argv);
    {
        TBasicApp app(std::move(slot));
        // The desktop passes the documents to open (the .desktop file's %F).
        post_desktop_opens(app, argc, argv);
        // A second signal while the application ends finds it quitting already.
        const platform::StopSignalNotifier onStop(stopSignals, [&app](int) { app.QuitUnattended(); });
        // The X server's end and a logout end it the same way.
        const platform::DisplayEndWatch onDisplayEnd([&app] { app.QuitUnattended(); },
                                                     [&app] { app.EndWithoutDisplay(); });
        const TSessionEnd onLogout(app);
        QApplication::exec();
    }
    gExitStates.SaveToFile();
    return 0;
}
