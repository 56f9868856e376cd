// main-window-shot LIST PNG [--size WIDTHxHEIGHT]: opens the main window with the list
// (UTF-8) in its editor and saves what the window shows as PNG. Run it under xvfb-run;
// it writes no settings of its own.

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ui/app/KivoBasicWindow.h"

#if defined(__SANITIZE_ADDRESS__)
// Under an X server, Qt's accessibility bridge opens D-Bus, whose library keeps an
// allocation to the end; that is the library's, not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
#endif

namespace {

void settle(int millis)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < millis) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// A strip with the window's title over a shot that no window manager framed.
QPixmap with_title_strip(const QPixmap& shot, const QString& title)
{
    constexpr int kTitleHeight = 24;
    QPixmap titled(shot.width(), shot.height() + kTitleHeight);
    titled.fill(QColor(0xD8, 0xD8, 0xD8));
    QPainter painter(&titled);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, shot.width(), kTitleHeight), Qt::AlignCenter, title);
    painter.drawPixmap(0, kTitleHeight, shot);
    painter.end();
    return titled;
}

}  // namespace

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
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::cerr << "main-window-shot: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream list;
    list << file.rdbuf();

    TKivoBasicWindow window(
        platform::Rect{40.0f, 40.0f, static_cast<float>(40 + width - 1), static_cast<float>(40 + height - 1)});
    window.Show();
    window.raise();
    window.BasicView()->TextView()->SetText(list.str());
    settle(300);
    QPixmap shot = window.grab();
    if (shot.isNull()) {
        std::cerr << "main-window-shot: the window could not be grabbed\n";
        return 1;
    }
    // The title as a window manager shows it: "[*]" stands for the unsaved-changes mark.
    QString title = window.windowTitle();
    title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
    shot = with_title_strip(shot, title);
    if (!shot.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::cerr << "main-window-shot: cannot write " << argv[2] << "\n";
        return 1;
    }
    std::cout << title.toStdString() << "\n";
    return 0;
}
