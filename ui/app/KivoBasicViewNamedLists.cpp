// The editor view's lists named at start: the first in place of an empty new list,
// every other one in an instance of its own, after a question when there are many.

#include <cstdio>
#include <vector>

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
    for (std::size_t i = 0; i < opened.size(); ++i) {
        if (i == 0 && firstHere) {
            // A list that cannot be read is still asked for: the open names it, and
            // why, in its alert and on standard error.
            platform::Message request(kRefsReceivedMessage);
            request.AddRef("refs", platform::EntryRef{opened[i]});
            request.AddBool("FromOutside", true);
            RefsReceived(&request);
            // The list's own note does not hide where a declined backup went.
            if (!mStartNotes.empty()) {
                const std::string listNote = mStatBar->text().trimmed().toStdString();
                SetStatBarStr(listNote.empty() ? mStartNotes : listNote + " " + mStartNotes);
            }
            continue;
        }
        if (!mStartInstance || !mStartInstance(opened[i]))
            std::fprintf(stderr, "kivo-basic: %s was not opened: another instance could not be started\n",
                         opened[i].c_str());
    }
}
