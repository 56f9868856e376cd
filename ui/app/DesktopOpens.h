#pragma once
// Documents the desktop asks the application to open: each file named on the command
// line becomes an open request '_RRC' to the main window, as from another
// application; one that is not there is named on standard error too, and its open
// fails with an alert that names it.

class TBasicApp;

void post_desktop_opens(TBasicApp& app, int argc, char** argv);
