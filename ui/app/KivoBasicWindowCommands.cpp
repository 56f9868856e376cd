// The main window's messages, one row a code. The file panels and recent lists have
// their handlers with those commands.

#include "foundation/Common.h"
#include "foundation/PrefsMessages.h"
#include "ui/app/AppMessages.h"
#include "ui/app/KivoBasicWindow.h"

namespace {

using W = TKivoBasicWindow;

const TCommandRow<W> kMainWindowCommands[] = {
    {kRefsReceivedMessage, &W::PassToBasicView},
    {kSaveRequestedMessage, &W::PassToBasicView},
    {kPrefsAutoSaveChanged, &W::PassToBasicView},
    {kPrefsMainFontChanged, &W::PassToBasicView},
    {kPrefsWordWrapChanged, &W::PassToBasicView},
    {kPanelCancelMessage, &W::PanelClosed},
    {kAddHistoryRequest, &W::AddHistoryRqtd},
    {kRemoveHistoryRequest, &W::RemoveHistoryRqtd},
    {kDeleteAllMRULsMessage, &W::MItemDelAllMRULsClicked},
    {kOpenMessage, &W::MItemOpenClicked},
    {kSaveAsMessage, &W::MItemSaveAsClicked},
    {kSavePanelAgainRequest, &W::SavePanelAgainRqtd},
    {kPrefsDefaultEncodingChanged, &W::PrefDefaultEncodingChanged},
    {kRepeatRunMessage, &W::MItemRepeatRunClicked},
    {kUseDebuggerMessage, &W::MItemUseDebuggerClicked},
    {kOldListingsMessage, &W::MItemOldListingsClicked},
    {kQuitMessage, &W::MItemQuitClicked},
};

}  // namespace

void TKivoBasicWindow::MessageReceived(platform::Message* message)
{
    if (auto handler = find_command(kMainWindowCommands, message->what)) {
        (this->*handler)(message);
        return;
    }
    TBasicWindow::MessageReceived(message);
}

bool TKivoBasicWindow::HandlesCommand(uint32_t what) const
{
    return find_command(kMainWindowCommands, what) != nullptr;
}

void TKivoBasicWindow::PassToBasicView(platform::Message* message)
{
    PostMessage(*message, mBasicView);
}

void TKivoBasicWindow::MItemQuitClicked(platform::Message* message)
{
    TBasicWindow::MessageReceived(message);
}

void TKivoBasicWindow::MItemRepeatRunClicked(platform::Message*)
{
    gExitStates.RepeatRun.store(!gExitStates.RepeatRun.load());
    UpdateMItemRepeatRun();
}

void TKivoBasicWindow::MItemUseDebuggerClicked(platform::Message*)
{
    gExitStates.UseDebugger.store(!gExitStates.UseDebugger.load());
    UpdateMItemUseDebugger();
}

// The old-listings setting is a preference: the run window learns it as it learns one
// changed in the preferences dialog. The menu's choice is kept for the next start at
// once, and only it: what the open preferences dialog holds unconfirmed stays unsaved.
void TKivoBasicWindow::MItemOldListingsClicked(platform::Message*)
{
    gPrefs.OldListings.store(!gPrefs.OldListings.load());
    TPrefs stored;
    stored.LoadFromFile();
    stored.OldListings.store(gPrefs.OldListings.load());
    stored.SaveToFile();
    UpdateMItemOldListings();
    platform::Messenger(mApplication).SendMessage(kPrefsOldListingsChanged);
}
