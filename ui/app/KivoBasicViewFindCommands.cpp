// The Edit menu's Find, Find Next, Find Previous and Replace: the find panel under the
// list does the work.

#include "ui/app/KivoBasicView.h"
#include "ui/widgets/FindPanel.h"

void TKivoBasicView::MItemFindClicked(platform::Message*)
{
    mFindPanel->OpenFind();
}

void TKivoBasicView::MItemFindNextClicked(platform::Message*)
{
    mFindPanel->FindNext();
}

void TKivoBasicView::MItemFindPreviousClicked(platform::Message*)
{
    mFindPanel->FindPrevious();
}

void TKivoBasicView::MItemReplaceClicked(platform::Message*)
{
    mFindPanel->OpenReplace();
}
