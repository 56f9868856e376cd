#pragma once
// How the desktop knows the application's windows: their icon, and the desktop file
// name that ties them to the menu entry that started them (on Wayland, the window's
// application id).

#include <string>

// `executable`: the running program's absolute path, which tells an installation's
// menu entry from a build folder's own.
void set_window_identity(const std::string& executable);
