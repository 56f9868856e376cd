#include "ui/app/WindowIdentity.h"

#include <QApplication>
#include <QIcon>

#include "ui/appdialogs/logic/DocumentTypeFiles.h"
#include "ui/guibase/AppIcons.h"

void set_window_identity(const std::string& executable)
{
    TBasicListApp app;
    app.Installed = runs_installed(executable);
    std::string entry = desktop_entry_id(app);
    entry.erase(entry.rfind(".desktop"));
    QGuiApplication::setDesktopFileName(QString::fromStdString(entry));

    // The installation's icon theme has every size; the program's own two stand in
    // where it is missing.
    QIcon builtIn;
    builtIn.addFile(kLargeIconResource);
    builtIn.addFile(kMiniIconResource);
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kivo-basic"), builtIn));
}
