// Prints the file type that the shared-mime-info database gives each file named on
// the command line, as Qt's file dialogs and Qt-based file managers see it: a line
// "file<TAB>type" for each. The database is the one of XDG_DATA_DIRS and XDG_DATA_HOME.

#include <QCoreApplication>
#include <QMimeDatabase>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QMimeDatabase database;
    for (int i = 1; i < argc; ++i) {
        const QString file = QString::fromLocal8Bit(argv[i]);
        std::printf("%s\t%s\n", argv[i], qPrintable(database.mimeTypeForFile(file).name()));
    }
    return 0;
}
