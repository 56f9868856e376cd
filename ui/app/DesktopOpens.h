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
// The instances so started take their numbers, and so their places on the screen, in
// the order their lists were named.

#include <functional>
#include <memory>
#include <string>

#include "session/AutoBackup.h"

class TBasicApp;

// Starts another instance of the application on the list at `path` (none when empty:
// the instance offers the backup of its slot), numbered `instance` where that number is
// still free then (0: the first free one); false when it cannot be started.
using TOpenInAnotherInstance = std::function<bool(const std::string& path, int instance)>;
// Set (to 1) in the environment of an instance started for one list.
inline constexpr const char* kStartedForOneListVariable = "KIVO_STARTED_FOR_ONE_LIST";
// Set in the environment of an instance started for one list: the number it is to take.
inline constexpr const char* kInstanceNumberVariable = "KIVO_INSTANCE_NUMBER";
bool start_instance_on(const std::string& path, int instance);

// This instance's backup slot, whose number places its windows: the one the instance
// that started it chose (kInstanceNumberVariable, taken out of the environment so that
// nothing started from here inherits it), else the first free one. Claimed as the
// process starts, before Qt's start-up, so that instances started one after another
// number in that order unless they start within a moment of each other. Null when no
// slot can be taken.
std::unique_ptr<TBackupSlot> claim_instance_slot();

void post_desktop_opens(TBasicApp& app, int argc, char** argv,
                        const TOpenInAnotherInstance& openElsewhere = start_instance_on);
