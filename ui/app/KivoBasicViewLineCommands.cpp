// The editor's handlers of the Go to Line and Renumber dialogs' requests.

#include "foundation/Common.h"
#include "ui/app/KivoBasicView.h"
#include "ui/appdialogs/EditorLineCommands.h"

void TKivoBasicView::GoToLineRqtd(platform::Message* message)
{
    go_to_line_requested(mTextView, *message, [this](const std::string& text) { ShowAlert(text, false); });
}

void TKivoBasicView::RenumberRqtd(platform::Message* message)
{
    // A note of an earlier renumbering names lines that this one changes or, refused,
    // may no longer hold: it goes in any case.
    if (mNotedText) SetStatBarStr(std::string());
    const std::string before = ListText();
    // The lines are read as a run reads them, with the setting as it stands.
    const std::string note = renumber_requested(
        mTextView, *message, [this](const std::string& text) { ShowAlert(text, false); }, gPrefs.OldListings.load());
    // The break points move with their lines.
    if (mDebugView) mDebugView->ListRenumbered(before, ListText());
    // The dialog's note of values it took other than those typed comes first.
    std::string taken;
    message->FindString("Taken", &taken);
    if (!taken.empty() || !note.empty()) SetStatBarStr(taken + (taken.empty() || note.empty() ? "" : " ") + note);
}
