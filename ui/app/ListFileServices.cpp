/*
 * Adapts the editor and the alert service to the list code's needs. TEditorListText reads and
 * writes the editor view's text and its modified mark. TAlertListAsker asks questions either at
 * once through an alert or later through the unbidden-alert host, and shows work in progress with
 * a wait cursor and status-bar text; while mOverride is set, questions, errors and work notices go
 * to it. TListDropFilter turns a local file dropped from another application into a "DATA" message
 * carrying "refs", "FromOutside" and sometimes "Add".
 */
#include "ui/app/ListFileServices.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QTextCursor>
#include <QUrl>

#include "foundation/Common.h"
#include "platform/Locale.h"
#include "platform/qt/AlertService.h"
#include "ui/app/AppIdentity.h"
#include "ui/app/EditTxtView.h"
#include "ui/guibase/AcceleratorLabels.h"
#include "ui/guibase/Alert.h"
#include "ui/guibase/ErrorAlertSink.h"
#include "ui/guibase/ExactText.h"

std::string TEditorListText::Text() const
{
    return mView->Text();
}

void TEditorListText::ReplaceAll(const std::string& text)
{
    mView->SetText(text);
}

void TEditorListText::InsertAtCaret(const std::string& text)
{
    QTextCursor selection = mView->textCursor();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    const QString inserted = exact_from_utf8(text);
    // The text goes in at the selection's start and does not replace the selection; the view's own
    // cursor is not moved by this, so it is set again below.
    QTextCursor at(mView->document());
    at.setPosition(start);
    insert_exact_text(at, inserted);
    // The selection stays selected, moved behind the inserted text.
    if (end > start) {
        // Positions shift by the inserted length in UTF-16 units, the same units QTextCursor
        // counts: a selection of 10–15 with 4 characters inserted becomes 14–19.
        selection.setPosition(start + static_cast<int>(inserted.size()));
        selection.setPosition(end + static_cast<int>(inserted.size()), QTextCursor::KeepAnchor);
        mView->setTextCursor(selection);
    }
    mView->SetModified(true);
}

void TEditorListText::Append(const std::string& text)
{
    QTextCursor end(mView->document());
    end.movePosition(QTextCursor::End);
    insert_exact_text(end, exact_from_utf8(text));
    mView->SetModified(true);
}

bool TEditorListText::IsModified() const
{
    return mView->IsModified();
}

void TEditorListText::SetModified(bool modified)
{
    mView->SetModified(modified);
}

namespace {

struct TQuestionLabels {
    std::string Title;
    std::string Buttons[3];
};

// The title "* %AppName% *" and the buttons' labels with their letters merged in.
TQuestionLabels labels_of(const TListQuestion& question)
{
    TQuestionLabels labels;
    labels.Title = platform::replace_placeholder(platform::get_string("* %AppName% *"), "%AppName%", gAppNameE);
    const std::string format = current_accelerator_format();
    // At most three buttons get labels, and any further buttons are dropped. A button whose
    // Accelerator is 0 keeps its bare label, with no letter merged in.
    for (size_t i = 0; i < question.Buttons.size() && i < 3; ++i) {
        const TQuestionButton& button = question.Buttons[i];
        labels.Buttons[i] = button.Accelerator != 0
                                ? merge_accelerator_key(format, std::string(1, button.Accelerator), button.Label)
                                : button.Label;
    }
    return labels;
}

}  // namespace

int32_t TAlertListAsker::Ask(const TListQuestion& question)
{
    // A wait cursor or busy status text from ShowWork would otherwise stay up over the question.
    TakeWorkAway();
    if (mOverride) return mOverride->Ask(question);
    const TQuestionLabels labels = labels_of(question);
    AlertOptions options;
    options.defaultIndex = question.DefaultIndex;
    // A boxed question is always shown unbidden.
    options.unbidden = question.Unbidden || question.Boxed;
    options.boxed = question.Boxed;
    // A question's buttons show only the letters it gives them (Cancel none).
    options.escapeLetter = true;
    // Each guards the list or a file: a letter typed for the list answers none.
    options.onPurpose = true;
    return show_alert2(labels.Title, question.Text, labels.Buttons[0], labels.Buttons[1], labels.Buttons[2],
                       question.EscapeIndex, question.Warning ? AlertType::Warning : AlertType::Info, options);
}

int32_t TAlertListAsker::AskLater(const TListQuestion& question, std::function<void(int32_t)> answer)
{
    platform::UnbiddenAlertHost* host = platform::unbidden_alert_host();
    // Without a host, or with an override, the question is asked at once: answer runs before this
    // returns, and the id 0 makes a later Withdraw do nothing.
    if (mOverride || !host) {
        answer(Ask(question));
        return 0;
    }
    const TQuestionLabels labels = labels_of(question);
    AlertOptions options;
    options.defaultIndex = question.DefaultIndex;
    options.unbidden = true;
    options.onPurpose = true;
    options.runWaits = question.RunWaits;
    const platform::AlertContent content =
        alert_content(labels.Title, question.Text, labels.Buttons[0], labels.Buttons[1], labels.Buttons[2],
                      question.EscapeIndex, question.Warning ? AlertType::Warning : AlertType::Info, options);
    return host->Present(content, std::move(answer));
}

void TAlertListAsker::Withdraw(int32_t id)
{
    if (id == 0) return;
    if (platform::UnbiddenAlertHost* host = platform::unbidden_alert_host()) host->Withdraw(id);
}

void TAlertListAsker::ShowWork(const std::string& what)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (mStatusBar) {
        // The status text is saved only by the outermost call, so nested work restores the
        // original text. ShowWork("A"), ShowWork("B"), EndWork leaves "B" shown; a second EndWork
        // brings the saved text back.
        if (mWorkShown == 0) mStatusBefore = mStatusBar->text();
        mStatusBar->setText(QString::fromStdString(" " + what));
        // The GUI thread is busy until the work ends: the words show before it starts.
        mStatusBar->repaint();
    }
    ++mWorkShown;
    if (mOverride) mOverride->ShowWork(what);
}

void TAlertListAsker::EndWork()
{
    if (mOverride) mOverride->EndWork();
    // An EndWork without a matching ShowWork changes nothing here, though the override is still
    // told.
    if (mWorkShown == 0) return;
    QGuiApplication::restoreOverrideCursor();
    if (--mWorkShown == 0 && mStatusBar) {
        mStatusBar->setText(mStatusBefore);
        mStatusBar->repaint();
    }
}

void TAlertListAsker::TakeWorkAway()
{
    if (mWorkShown == 0) return;
    // Every cursor pushed by ShowWork is popped, and the count drops to zero, so EndWork calls
    // still pending afterwards return early.
    for (; mWorkShown > 0; --mWorkShown) QGuiApplication::restoreOverrideCursor();
    if (mStatusBar) {
        mStatusBar->setText(mStatusBefore);
        mStatusBar->repaint();
    }
}

void TAlertListAsker::ShowError(const std::string& text)
{
    TakeWorkAway();
    if (mOverride) {
        mOverride->ShowError(text);
        return;
    }
    TErrorAlertSink(gAppNameE).ShowAlert(text);
}

namespace {

// The first local file of a drag from another application, or empty.
std::string dropped_file(const QDropEvent* event)
{
    // A non-null source means the drag started inside this application, so it is refused. Only the
    // first local file among the URLs is taken.
    if (event->source() != nullptr || !event->mimeData()->hasUrls()) return {};
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) return url.toLocalFile().toStdString();
    return {};
}

}  // namespace

bool TListDropFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // A drag with no local file falls through to the default handling, which leaves it
        // unaccepted here.
        if (dropped_file(drag).empty()) break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::string path = dropped_file(drop);
        if (path.empty()) break;
        platform::Message message(platform::fourcc("DATA"));
        message.AddRef("refs", platform::EntryRef{path});
        message.AddBool("FromOutside", true);
        // Alt held as the file is let go inserts it: the keys of this moment, not of
        // the moment the message is handled.
        if (drop->modifiers() & Qt::AltModifier) message.AddBool("Add", true);
        mPost(message);
        drop->acceptProposedAction();
        return true;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
