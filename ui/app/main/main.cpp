// kivo-basic: the windowed application.

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>

#include "foundation/Common.h"
#include "ui/app/AppStart.h"
#include "ui/app/BasicApp.h"
#include "ui/app/CommandLine.h"
#include "ui/app/DesktopOpens.h"

int main(int argc, char** argv)
{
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
    QApplication qtApp(argc, argv);
    prepare_application(argc, argv);
    {
        TBasicApp app(std::move(slot));
        // The desktop passes the documents to open (the .desktop file's %F).
        post_desktop_opens(app, argc, argv);
        QApplication::exec();
    }
    gExitStates.SaveToFile();
    return 0;
}
