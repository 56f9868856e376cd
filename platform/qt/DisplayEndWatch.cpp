#include "platform/qt/DisplayEndWatch.h"

#include <glib.h>
#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace platform {

struct DisplayEndWatch::Source {
    GSource base;
    xcb_connection_t* connection;
    std::function<void()>* onEnd;
};

namespace {

bool connection_broken(GSource* source)
{
    return xcb_connection_has_error(reinterpret_cast<DisplayEndWatch::Source*>(source)->connection) != 0;
}

gboolean prepare_watch(GSource* source, gint* timeout)
{
    *timeout = -1;
    return connection_broken(source) ? TRUE : FALSE;
}

gboolean check_watch(GSource* source)
{
    return connection_broken(source) ? TRUE : FALSE;
}

gboolean dispatch_watch(GSource* source, GSourceFunc, gpointer)
{
    auto* watch = reinterpret_cast<DisplayEndWatch::Source*>(source);
    // Once: the application ends from here, in this dispatch or the loops it ends.
    if (std::function<void()> onEnd = std::exchange(*watch->onEnd, nullptr)) onEnd();
    return G_SOURCE_CONTINUE;
}

// What exit's handler runs when Qt ends the process over a broken connection; set
// while a watch exists. Only the GUI thread, which Qt calls exit on, reads and writes it.
xcb_connection_t* gExitConnection = nullptr;
std::function<void()>* gOnExitWithoutDisplay = nullptr;

void end_without_display_at_exit()
{
    if (gExitConnection == nullptr || gOnExitWithoutDisplay == nullptr) return;
    if (xcb_connection_has_error(gExitConnection) == 0) return;
    if (std::function<void()> onExit = std::exchange(*gOnExitWithoutDisplay, nullptr)) onExit();
    std::fflush(nullptr);
    _exit(0);
}

GSourceFuncs kWatchFuncs = {prepare_watch, check_watch, dispatch_watch, nullptr, nullptr, nullptr};

}  // namespace

DisplayEndWatch::DisplayEndWatch(std::function<void()> onEnd, std::function<void()> onExitWithoutDisplay)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    const QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    if (x11 == nullptr || x11->connection() == nullptr || loop == nullptr || !loop->inherits("QEventDispatcherGlib"))
        return;
    mSource = reinterpret_cast<Source*>(g_source_new(&kWatchFuncs, sizeof(Source)));
    mSource->connection = x11->connection();
    mSource->onEnd = new std::function<void()>(std::move(onEnd));
    g_source_set_priority(&mSource->base, G_PRIORITY_HIGH);
    g_source_set_can_recurse(&mSource->base, TRUE);
    g_source_attach(&mSource->base, g_main_context_default());
    gExitConnection = x11->connection();
    gOnExitWithoutDisplay = new std::function<void()>(std::move(onExitWithoutDisplay));
    // Registered now, after the application's statics: exit runs it before their
    // destructors.
    static const bool registered = std::atexit(end_without_display_at_exit) == 0;
    (void)registered;
}

DisplayEndWatch::~DisplayEndWatch()
{
    if (mSource == nullptr) return;
    g_source_destroy(&mSource->base);
    delete std::exchange(gOnExitWithoutDisplay, nullptr);
    gExitConnection = nullptr;
    delete mSource->onEnd;
    g_source_unref(&mSource->base);
}

void DisplayEndWatch::UseGlibEventLoop()
{
    qunsetenv("QT_NO_GLIB");
}

}  // namespace platform
