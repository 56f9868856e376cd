/*
 * Starts further instances of the program, claims this instance's backup slot, and turns the
 * command-line arguments into one request for the editor. start_instance_on passes a list after
 * "--" and the wanted number through the environment; claim_instance_slot reads that number back
 * and removes it; post_desktop_opens gathers the arguments as absolute paths and posts them
 * together to the main window's view.
 */
#include "ui/app/DesktopOpens.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <string_view>

#include "platform/StopSignals.h"
#include "ui/app/AppMessages.h"
#include "ui/app/BasicApp.h"
#include "ui/app/KivoBasicWindow.h"

bool start_instance_on(const std::string& path, int instance)
{
    QProcess started;
    started.setProgram(QCoreApplication::applicationFilePath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!path.empty()) {
        // The "--" ends the options, so a path beginning with a dash is taken as a list.
        started.setArguments({QStringLiteral("--"), QString::fromStdString(path)});
        environment.insert(QString::fromLatin1(kStartedForOneListVariable), QStringLiteral("1"));
    }
    environment.insert(QString::fromLatin1(kInstanceNumberVariable), QString::number(instance));
    started.setProcessEnvironment(environment);
    // Qt runs this in the child process before it executes the program.
    started.setChildProcessModifier([] { platform::StopSignals::SetMaskForChild(); });
    return started.startDetached();
}

std::unique_ptr<TBackupSlot> claim_instance_slot()
{
    const int wanted = qEnvironmentVariableIntValue(kInstanceNumberVariable);
    qunsetenv(kInstanceNumberVariable);
    return TBackupSlot::Claim(backup_folder(), wanted);
}

void post_desktop_opens(TBasicApp& app, int argc, char** argv, const TOpenInAnotherInstance& openElsewhere)
{
    TKivoBasicWindow* window = app.MainWindow();
    if (!window) return;
    platform::Message request(kNamedListsMessage);
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        // Only the first "--" is skipped; a later one is taken as a list name.
        if (!optionsEnded && std::string_view(argv[i]) == "--") {
            optionsEnded = true;
            continue;
        }
        std::error_code ec;
        std::filesystem::path path = std::filesystem::absolute(argv[i], ec);
        // When the path cannot be made absolute, the argument is kept as given.
        if (ec) path = argv[i];
        request.AddRef("refs", platform::EntryRef{path.string()});
    }
    // Also for the backups the start offers beyond the one it restores.
    window->BasicView()->SetInstanceStarter(openElsewhere);
    // With no list named, nothing is posted, though the starter is already set.
    if (!request.HasField("refs")) return;
    window->BasicView()->SetStartedForOneList(qEnvironmentVariableIsSet(kStartedForOneListVariable));
    window->PostMessage(request, window->BasicView());
}
