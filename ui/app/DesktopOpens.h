#pragma once
// Documents the desktop asks the application to open: the lists named on the command
// line. The editor holds one list, so the first becomes an open request '_RRC' to the
// main window, as from another application, and each further one opens in an instance
// of its own (its windows placed apart from this one's), as if started with that list
// alone. A list that cannot be opened is named, with the reason, in an alert and on
// standard error; one whose instance cannot be started is named on standard error.

#include <functional>
#include <string>

class TBasicApp;

// Starts another instance of the application on the list at `path`; false when it
// cannot be started.
using TOpenInAnotherInstance = std::function<bool(const std::string& path)>;
bool start_instance_on(const std::string& path);

void post_desktop_opens(TBasicApp& app, int argc, char** argv,
                        const TOpenInAnotherInstance& openElsewhere = start_instance_on);
