#pragma once
// What the editor view's list files work with on the GUI side: the editor's text
// as a TListText, the alerts as a TListAsker, and the keys held while a request is
// handled.

#include <QString>
#include <functional>
#include <string>

#include "document/ListQuestions.h"
#include "document/ListText.h"
#include "session/OpenRequest.h"

class QLabel;
class TEditTxtView;

class TEditorListText : public TListText {
public:
    explicit TEditorListText(TEditTxtView* view) : mView(view) {}

    std::string Text() const override;
    void ReplaceAll(const std::string& text) override;
    void InsertAtCaret(const std::string& text) override;
    void Append(const std::string& text) override;
    bool IsModified() const override;
    void SetModified(bool modified) override;

private:
    TEditTxtView* mView;
};

// Modal alerts titled "* %AppName% *", the buttons' letters merged in the
// "AccKeyFormat2" format. Tests put a scripted asker in front (SetOverride).
class TAlertListAsker : public TListAsker {
public:
    int32_t Ask(const TListQuestion& question) override;
    void ShowError(const std::string& text) override;
    // Asks an unbidden question without waiting: it waits in the question bar, and
    // `answer` is called once with the button chosen, unless the question is withdrawn
    // first. Returns its id for Withdraw (0: answered already, as a scripted asker in
    // front answers at once, or with no bar to wait in).
    int32_t AskLater(const TListQuestion& question, std::function<void(int32_t)> answer);
    // Takes a question of AskLater away unanswered.
    void Withdraw(int32_t id);

    // A wait cursor and the work's words in the status bar; the override, if any, is
    // told as well. A question or an alert during the work takes them away first: the
    // work waits for the user then, and the words do not stay once it has failed.
    void ShowWork(const std::string& what) override;
    void EndWork() override;

    void SetOverride(TListAsker* asker) { mOverride = asker; }
    // The label that shows the work's words.
    void SetStatusBar(QLabel* label) { mStatusBar = label; }

private:
    // Takes the wait cursors and the work's words away, the status bar as before them.
    void TakeWorkAway();

    TListAsker* mOverride = nullptr;
    QLabel* mStatusBar = nullptr;
    QString mStatusBefore;
    int mWorkShown = 0;  // work shown and not ended or taken away, a wait cursor each
};

#include <QObject>
#include <functional>

#include "platform/Message.h"

// Turns a file dropped on the editor from another application into the drop message
// 'DATA' with "refs" and "FromOutside", handed to `post`; a drag from inside the
// application, or of no file, is left to the text view.
class TListDropFilter : public QObject {
public:
    TListDropFilter(QObject* parent, std::function<void(const platform::Message&)> post)
        : QObject(parent), mPost(std::move(post))
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const platform::Message&)> mPost;
};
