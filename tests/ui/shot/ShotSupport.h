#pragma once
// What the screenshot tools share: each is one program of one source file that opens a
// real window under an X server, lets it settle and saves it as PNG.

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QThread>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/Sanitizers.h"

#if defined(KIVO_ADDRESS_CHECKED)
// Under an X server, Qt's accessibility bridge opens D-Bus, whose library keeps an
// allocation to the end; that is the library's, not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
#endif

namespace shot {

// Lets the windows handle their events for `millis`: redraws, and the window
// manager's frame when there is one.
inline void settle(int millis)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < millis) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// The whole file, or nothing with a line on stderr that names the tool and the file.
inline std::optional<std::string> read_list(const char* tool, const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << tool << ": cannot read " << path << "\n";
        return std::nullopt;
    }
    std::ostringstream list;
    list << file.rdbuf();
    return list.str();
}

// No window manager drew a frame (Xvfb alone): the shot gets a title strip of its own,
// so the picture still names the window.
inline QPixmap with_title_strip(const QPixmap& shot, const QString& title)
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

}  // namespace shot
