#include "ui/app/AppStart.h"

#include "foundation/Common.h"
#include "platform/qt/KeyMessages.h"
#include "ui/app/WindowIdentity.h"

void prepare_application(int argc, char** argv)
{
    gAppPrivacy.AnalyzeExePath(argc > 0 ? argv[0] : "");
    set_window_identity(gAppPrivacy.ExePath() + gAppPrivacy.ExeName());
    // Before the settings are read: the keys held at start decide whether they are.
    platform::install_qt_modifier_reader();
    gPrefs.LoadFromFile();
    gExitStates.LoadFromFile();
}
