// The editor view's messages, one row a code, and their handlers that belong to runs
// and editing. The list-file, go-to-line and renumbering handlers live with those
// commands.

#include <QTimer>

#include "foundation/PrefsMessages.h"
#include "session/RunLineText.h"
#include "ui/app/AppMessages.h"
#include "ui/app/KivoBasicView.h"

namespace {

using V = TKivoBasicView;

const TCommandRow<V> kEditorCommands[] = {
    {kNewListMessage, &V::MItemNewClicked},
    {kSimpleDataMessage, &V::SimpleData},
    {kRunMessage, &V::MItemRunClicked},
    {kUndoMessage, &V::EditCommand},
    {kRedoMessage, &V::EditCommand},
    {kClearMessage, &V::EditCommand},
    {kCutMessage, &V::EditCommand},
    {kCopyMessage, &V::EditCommand},
    {kPasteMessage, &V::EditCommand},
    {kSelectAllMessage, &V::EditCommand},
    {kFindMessage, &V::MItemFindClicked},
    {kFindNextMessage, &V::MItemFindNextClicked},
    {kFindPreviousMessage, &V::MItemFindPreviousClicked},
    {kReplaceMessage, &V::MItemReplaceClicked},
    {kSaveRequestedMessage, &V::SaveRequested},
    {kRefsReceivedMessage, &V::RefsReceived},
    {kPrefsAutoSaveChanged, &V::PrefAutoSaveRegularChanged},
    {kAutoSaveTimerMessage, &V::AutoSaveTimerFired},
    {kStartUpOfferMessage, &V::StartUpOffer},
    {kNamedListsMessage, &V::NamedListsReceived},
    {kSaveMessage, &V::MItemSaveClicked},
    {kGoToLineRequest, &V::GoToLineRqtd},
    {kKillMessage, &V::MItemKillClicked},
    {kRunLineRequest, &V::RunLineRqtd},
    {kPrefsMainFontChanged, &V::PrefMainWinFontChanged},
    {kPrefsWordWrapChanged, &V::PrefWordWrapChanged},
    {kRenumberRequest, &V::RenumberRqtd},
    {kVMachineRunRequest, &V::VMachineRunRqtdMessage},
    {kVMachineRunDue, &V::VMachineRunDue},
    {kRunEndingOver, &V::RunEndingOver},
    {kRunQuestionAnswered, &V::RunQuestionAnswered},
};

}  // namespace

void TKivoBasicView::MessageReceived(platform::Message* message)
{
    if (auto handler = find_command(kEditorCommands, message->what)) {
        (this->*handler)(message);
        return;
    }
    TBasicView::MessageReceived(message);
}

bool TKivoBasicView::HandlesCommand(uint32_t what) const
{
    return find_command(kEditorCommands, what) != nullptr;
}

void TKivoBasicView::MItemRunClicked(platform::Message* message)
{
    WithdrawRunQuestion();
    mHandOff.RunBasic(run_request_of(*message), ListText());
}

void TKivoBasicView::MItemKillClicked(platform::Message*)
{
    WithdrawRunQuestion();
    mHandOff.KillBasic();
}

void TKivoBasicView::RunLineRqtd(platform::Message* message)
{
    std::string typed;
    if (message->FindString("SISmplIptTxt", &typed) != platform::kOk) return;
    WithdrawRunQuestion();
    mHandOff.RunLineRqtd(typed, ListText());
}

void TKivoBasicView::VMachineRunRqtdMessage(platform::Message* message)
{
    // The wait is a timer, never a sleep of the GUI thread; when it is over the
    // request goes through the window's queue once more.
    platform::Message due = *message;
    due.what = kVMachineRunDue;
    QTimer::singleShot(kVMachineRunDelayMillis, this, [this, due] {
        if (TBasicWindow* window = Window()) window->PostMessage(due, this);
    });
}

void TKivoBasicView::VMachineRunDue(platform::Message* message)
{
    // The rest of a run whose list was just read runs that text, not what has been
    // typed since.
    const std::optional<std::string> read = run_list_text_of(*message);
    mHandOff.FollowRunRequest(run_request_of(*message), run_serial_of(*message), read ? *read : ListText());
}

void TKivoBasicView::RunEndingOver(platform::Message*)
{
    mHandOff.EndingOver(ListText());
}

void TKivoBasicView::EditCommand(platform::Message* message)
{
    mTextView->EditCommand(*message);
}

void TKivoBasicView::PrefMainWinFontChanged(platform::Message*)
{
    mTextView->SetFontFamilyAndSize();
}

void TKivoBasicView::PrefWordWrapChanged(platform::Message*)
{
    mTextView->SetWordWrap();
}
