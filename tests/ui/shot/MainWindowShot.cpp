// main-window-shot LIST PNG [--size WIDTHxHEIGHT]: opens the main window with the list
// (UTF-8) in its editor and saves what the window shows as PNG. Run it under xvfb-run;
// it writes no settings of its own.

#include <cstdio>
#include <iostream>
#include <string>

#include "ShotSupport.h"
#include "ui/app/KivoBasicWindow.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int width = 560;
    int height = 330;
    bool usage = argc != 3 && argc != 5;
    if (argc == 5) {
        usage = std::string(argv[3]) != "--size" || std::sscanf(argv[4], "%dx%d", &width, &height) != 2 ||
                width < 100 || height < 100;
    }
    if (usage) {
        std::cerr << "usage: main-window-shot LIST PNG [--size WIDTHxHEIGHT]\n";
        return 2;
    }
    const std::optional<std::string> list = shot::read_list("main-window-shot", argv[1]);
    if (!list) return 1;

    TKivoBasicWindow window(
        platform::Rect{40.0f, 40.0f, static_cast<float>(40 + width - 1), static_cast<float>(40 + height - 1)});
    window.Show();
    window.raise();
    window.BasicView()->TextView()->SetText(*list);
    shot::settle(300);
    QPixmap picture = window.grab();
    if (picture.isNull()) {
        std::cerr << "main-window-shot: the window could not be grabbed\n";
        return 1;
    }
    // The title as a window manager shows it: "[*]" stands for the unsaved-changes mark.
    QString title = window.windowTitle();
    title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
    picture = shot::with_title_strip(picture, title);
    if (!picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::cerr << "main-window-shot: cannot write " << argv[2] << "\n";
        return 1;
    }
    std::cout << title.toStdString() << "\n";
    return 0;
}
