#pragma once
// The bar above a window's content where the questions and alerts of a running
// program wait (platform::UnbiddenAlertHost): the save question of a RUN "file" or
// CHAIN, the compile and run-time errors of a run the user did not start.
//
// It never takes the keyboard, so whatever the user is typing goes on into the
// content, at any pace. Only what is meant for it answers it: a click on a button,
// Alt with the letter a button shows, or Escape for the Escape button (for the only
// button when there is one) while the keys are in the bar's window. A second alert
// waits behind the one shown. The last bar made is the host; one that goes away
// answers what waits on it as a withdrawn alert would be answered.
//
// A follower bar, in another window, shows what its leader shows and is answered the
// same way there; it hosts nothing of its own (the run window shows the questions its
// run waits for, whichever window the user is in). Escape and Return there answer a
// question the program's run waits for (Return with the default button); otherwise
// they belong to the program on the screen beside it, until the user moves the
// keyboard into the bar with a click on it. A question raises the window that shows
// it where the keyboard is, the leader's when the keyboard is in neither.

#include <QFrame>
#include <QPointer>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/qt/AlertService.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

class TQuestionBar : public QFrame, public platform::UnbiddenAlertHost {
public:
    explicit TQuestionBar(QWidget* parent);
    // A follower of `leader`.
    TQuestionBar(QWidget* parent, TQuestionBar* leader);
    ~TQuestionBar() override;

    // Called after the bar was shown or hidden, so that its window can lay itself out.
    void SetShownFollower(std::function<void()> follower) { mShownFollower = std::move(follower); }

    int32_t Present(const platform::AlertContent& content, std::function<void(int32_t)> answer) override;
    void Withdraw(int32_t id) override;
    // Takes every alert away, each answered as a withdrawn alert is (a program that
    // waits for one goes on): a command of the user's comes first.
    void WithdrawAll();

    // What the bar shows now (empty when hidden) and its buttons, left to right.
    QString ShownText() const;
    const std::vector<QPushButton*>& Buttons() const { return mButtons; }
    // How many alerts wait, the shown one included.
    size_t Waiting() const { return mEntries.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        int32_t Id;
        platform::AlertContent Content;
        std::function<void(int32_t)> Answer;
    };
    void ShowFront();
    // Shows `content` (null: nothing, hidden), its buttons answering the leader.
    void ShowContent(const platform::AlertContent* content);
    void AnswerFront(int32_t index);
    // The bar whose alerts this one shows: the leader, or itself.
    TQuestionBar* Source() { return mLeader ? mLeader.data() : this; }
    // The button Escape answers in the shown alert, or -1.
    int32_t EscapeIndex() const;
    // The button Return answers in the shown alert (a follower's), or -1.
    int32_t DefaultIndex() const;

    std::deque<Entry> mEntries;
    QLabel* mIcon;
    QLabel* mText;
    QHBoxLayout* mButtonRow;
    std::vector<QPushButton*> mButtons;
    int32_t mNextId = 1;
    QPointer<TQuestionBar> mLeader;
    std::vector<QPointer<TQuestionBar>> mFollowers;
    std::function<void()> mShownFollower;
    // A follower's: the user clicked on the bar, so Escape and Return are the bar's.
    bool mKeysInBar = false;
};
