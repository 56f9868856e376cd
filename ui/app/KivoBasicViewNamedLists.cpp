// The editor view's lists named at start: the first in place of an empty new list,
// every other one in an instance of its own, after a question when there are many.

#include <cstdio>
#include <vector>

#include "session/AutoBackup.h"
#include "session/NamedLists.h"
#include "ui/app/AppMessages.h"
#include "ui/app/KivoBasicView.h"

void TKivoBasicView::NamedListsReceived(platform::Message* message)
{
    std::vector<std::string> named;
    platform::EntryRef ref;
    for (int32_t i = 0; message->FindRef("refs", i, &ref) == platform::kOk; ++i) named.push_back(ref.path);
    // Only an empty new list gives its place: a restored backup, a list typed or opened
    // meanwhile stays, and the named list opens beside it as itself.
    const bool firstHere = mDocument.FilePath().empty() && !mDocument.AutoBackuped() && mTextView->Text().empty();
    TNamedListsChoice choice = TNamedListsChoice::All;
    if (named.size() > kListsOpenedWithoutAsking)
        choice = named_lists_choice(mAsker.Ask(named_lists_question(named, firstHere)));
    const std::vector<std::string> opened = named_lists_to_open(named, choice);
    // The first list that opens takes the empty list's place: one that cannot (not
    // found, no list, declined at the question) leaves no window of its own behind.
    bool openHere = firstHere;
    // The instances started take the free numbers after this one's in the order their
    // lists were named, so that their windows step on from here in that order whichever
    // of them starts up first.
    int handedOn = InstanceNumber();
    for (const std::string& list : opened) {
        if (openHere) {
            // A list that cannot be read is still asked for: the open names it, and
            // why, in its alert and on standard error.
            platform::Message request(kRefsReceivedMessage);
            request.AddRef("refs", platform::EntryRef{list});
            request.AddBool("FromOutside", true);
            RefsReceived(&request);
            openHere = mDocument.FilePath().empty();
            continue;
        }
        const int instance = TBackupSlot::FreeNumberAfter(backup_folder(), handedOn);
        if (mStartInstance && mStartInstance(list, instance)) {
            if (instance != 0) handedOn = instance;
        } else {
            std::fprintf(stderr, "kivo-basic: %s was not opened: another instance could not be started\n",
                         list.c_str());
        }
    }
    // The list's own note does not hide where a declined backup went.
    if (firstHere && !opened.empty() && !mStartNotes.empty()) {
        const std::string listNote = mStatBar->text().trimmed().toStdString();
        SetStatBarStr(listNote.empty() ? mStartNotes : listNote + " " + mStartNotes);
    }
    if (openHere && mStartedForOneList && !opened.empty() && Window()) Window()->PostMessage(kQuitMessage);
}
