// run-window-shot LIST PNG [--drive1 FOLDER] [--at MILLIS] [--zoom FACTOR]: opens the
// run window, runs the list (UTF-8) to its end and saves what the window shows as PNG.
// With --drive1 the drive 1 menu maps FOLDER first; with --at the shot is taken MILLIS
// after the start, while the program may still run (a lit access lamp), and the run is
// then killed; with --zoom the window shows the screen at FACTOR (1 to 4, as far as the
// screen has room; 0 is "Fit") instead of 1x. Run it under xvfb-run.

#include <QScreen>
#include <cstdlib>

#include "ShotSupport.h"
#include "foundation/Common.h"
#include "session/FormatSource.h"
#include "ui/runwindow/RunWindow.h"

namespace {

constexpr int kRunLimitMillis = 60000;

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::string drive1;
    int atMillis = -1;
    int zoom = 1;
    bool usage = argc < 3;
    for (int i = 3; i < argc && !usage; i += 2) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            usage = true;
        else if (option == "--drive1")
            drive1 = argv[i + 1];
        else if (option == "--at")
            atMillis = std::atoi(argv[i + 1]);
        else if (option == "--zoom")
            zoom = std::atoi(argv[i + 1]);
        else
            usage = true;
    }
    if (usage) {
        std::cerr << "usage: run-window-shot LIST PNG [--drive1 FOLDER] [--at MILLIS] [--zoom FACTOR]\n";
        return 2;
    }
    const std::optional<std::string> list = shot::read_list("run-window-shot", argv[1]);
    if (!list) return 1;

    TRunWindow window(gExitStates.RunWindowFrame);
    window.SetZoomChoice(zoom_choice_of(zoom));
    window.Show();
    window.raise();
    TRunView* view = window.RunView();
    if (!drive1.empty()) {
        platform::Message refs(kRefsReceivedMessage);
        refs.AddInt32("DrvFolderIdx", 0);
        refs.AddRef("refs", platform::EntryRef{drive1});
        window.PostMessage(refs);
        shot::settle(200);
    }
    view->Session().QuitBasic();
    view->Session().ClearBasic();
    gAppPrivacy.Killed = false;
    if (!view->Session().CompileBasic(format_source_for_compiler(*list).Text)) {
        std::cerr << "run-window-shot: the list does not compile\n";
        return 1;
    }
    view->Session().ReadyBasic();
    if (!view->Session().RunBasic({})) return 1;
    QElapsedTimer timer;
    timer.start();
    while (!view->RunEnded() && (atMillis < 0 || timer.elapsed() < atMillis)) {
        if (timer.elapsed() > kRunLimitMillis) {
            std::cerr << "run-window-shot: the run did not end\n";
            view->Session().KillBasic();
            return 1;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // The last redraws and the window manager's frame.
    shot::settle(atMillis < 0 ? 500 : 50);
    QPixmap picture = window.grab();
    view->Session().KillBasic();
    if (QScreen* screen = window.screen()) {
        // With a window manager the title bar is part of what the user sees.
        const QRect frame = window.frameGeometry();
        QPixmap framed = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        if (!framed.isNull() && framed.height() > picture.height()) picture = framed;
    }
    if (picture.height() <= window.height()) picture = shot::with_title_strip(picture, window.windowTitle());
    if (!picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::cerr << "run-window-shot: cannot write " << argv[2] << "\n";
        return 1;
    }
    std::cout << window.windowTitle().toStdString() << "\n";
    return 0;
}
