#pragma once
// Turns the end of the X server's connection (a crashed display server, a dropped
// remote session, a logout that ends the server before its clients) into the
// application's own orderly end.
//
// Qt's X11 platform ends the process with exit(1) as soon as its event loop finds the
// connection broken, whatever runs at the time: the machine's thread in the middle of
// a write, the editor's edits unsaved. The watch is a source of the event loop (GLib's
// main context, which Qt's X11 event loop runs on) of a higher priority than Qt's own:
// once the connection is broken it is the only one the loop dispatches, so Qt's X11
// events are never read again and `onEnd` runs instead, once, between two events as a
// menu command would. The sources of a lower priority stay unserved from then on,
// which suits an application that is ending.

#include <functional>

namespace platform {

class DisplayEndWatch {
public:
    // Make and destroy on the GUI thread, after the QGuiApplication. Without an X11
    // connection or GLib's event loop it watches nothing.
    //
    // Qt may still find the broken connection first, in any of its calls into X11, and
    // end the process with exit(1) on the GUI thread. `onExitWithoutDisplay` then runs
    // from exit's handlers, before the statics made since the watch are destroyed: it
    // must end the machine and keep the edits without touching a window. The process
    // then ends with status 0, leaving the remaining statics as they are, for the
    // machine's thread may have used them up to its end.
    DisplayEndWatch(std::function<void()> onEnd, std::function<void()> onExitWithoutDisplay);
    ~DisplayEndWatch();

    DisplayEndWatch(const DisplayEndWatch&) = delete;
    DisplayEndWatch& operator=(const DisplayEndWatch&) = delete;

    // Qt picks its own event loop instead of GLib's when QT_NO_GLIB is set: call
    // before the QGuiApplication is made, so that the watch has a loop to sit in.
    static void UseGlibEventLoop();

    // The source as the event loop holds it.
    struct Source;

private:
    Source* mSource = nullptr;
};

}  // namespace platform
