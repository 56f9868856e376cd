#include "ui/app/DesktopOpens.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "ui/app/AppMessages.h"
#include "ui/app/BasicApp.h"
#include "ui/app/KivoBasicWindow.h"

bool start_instance_on(const std::string& path)
{
    return QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                   {QStringLiteral("--"), QString::fromStdString(path)});
}

void post_desktop_opens(TBasicApp& app, int argc, char** argv, const TOpenInAnotherInstance& openElsewhere)
{
    TKivoBasicWindow* window = app.MainWindow();
    if (!window) return;
    bool optionsEnded = false;
    bool first = true;
    for (int i = 1; i < argc; ++i) {
        if (!optionsEnded && std::string_view(argv[i]) == "--") {
            optionsEnded = true;
            continue;
        }
        std::error_code ec;
        std::filesystem::path path = std::filesystem::absolute(argv[i], ec);
        if (ec) path = argv[i];
        if (!first) {
            if (!openElsewhere(path.string()))
                std::fprintf(stderr, "kivo-basic: %s was not opened: another instance could not be started\n",
                             path.string().c_str());
            continue;
        }
        first = false;
        // A list that cannot be read is still asked for: the open names it, and why,
        // in its alert and on standard error.
        platform::Message request(kRefsReceivedMessage);
        request.AddRef("refs", platform::EntryRef{path.string()});
        request.AddBool("FromOutside", true);
        window->PostMessage(request);
    }
}
