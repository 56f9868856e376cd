#pragma once
// Documents the desktop asks the application to open: the lists named on the command
// line. They go to the editor as one request, queued behind the restore offer, which
// opens each as itself (TKivoBasicView::NamedListsReceived, session/NamedLists.h):
// the first in place of the editor's empty new list, every other one in an instance of
// its own (its windows placed apart from this one's), as if started with that list
// alone, and many only after a question. A list that cannot be opened is named, with
// the reason, in an alert and on standard error; one whose instance cannot be started
// is named on standard error. The first list that opens takes this editor's place, and
// an instance started for a list that does not open ends: no empty window is left.

#include <functional>
#include <string>

class TBasicApp;

// Starts another instance of the application on the list at `path`; false when it
// cannot be started.
using TOpenInAnotherInstance = std::function<bool(const std::string& path)>;
// Set (to 1) in the environment of an instance started for one list.
inline constexpr const char* kStartedForOneListVariable = "KIVO_STARTED_FOR_ONE_LIST";
bool start_instance_on(const std::string& path);

void post_desktop_opens(TBasicApp& app, int argc, char** argv,
                        const TOpenInAnotherInstance& openElsewhere = start_instance_on);
