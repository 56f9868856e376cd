#pragma once
// Modal alerts on Qt's GUI thread, for callers on any thread.
//
// On the GUI thread an alert runs a nested event loop until it is answered. From any
// other thread the alert is handed to the GUI thread and the caller waits for the
// answer; the wait ends early, and the alert closes, when the caller's stop flag is set
// or withdraw_pending_alerts is called, so a Kill or Quit that waits for that thread on
// the GUI thread never waits for ever. A withdrawn alert answers with the Escape
// button's index, or 0 when no button has Escape.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class AlertType { Empty, Info, Idea, Warning, Stop };

// Room beside the title in a window manager's title bar (its icon and buttons): an
// alert is at least its title's width and this wide, so that the title shows whole.
inline constexpr int kAlertTitleBarRoom = 160;

struct AlertButton {
    std::string label;  // shown as it stands: "&" makes no mnemonic
    char shortcut = 0;  // a lower-case letter typed without modifiers chooses it; 0: none
};

struct AlertContent {
    std::string windowTitle;
    std::string text;
    std::vector<AlertButton> buttons;  // one to three, shown in this order
    int32_t escapeIndex = -1;          // the button Escape chooses; out of range: none
    int32_t defaultIndex = -1;         // the button Return chooses; out of range: the last one
    AlertType type = AlertType::Info;
    // Raised by a running program, not by the user: keys the user was typing for
    // something else must not answer it, however slowly they come. It goes to the
    // unbidden-alert host, which shows it without taking the keyboard; with no host
    // it is a box that only a click, Alt with a button's letter or Escape answers.
    bool unbidden = false;
    // An unbidden alert that must be answered before anything else (the list waits for
    // it): a box, not the host's bar, still answered only on purpose.
    bool boxed = false;
    // The Escape button answers to its letter too, as to Escape: for an answer such as
    // No that Escape also gives (by default it answers to Escape only).
    bool escapeLetter = false;
    // A question that guards a file or the list: no plain letter answers it, only a
    // click, Return on its default, Alt with a button's letter, or Escape.
    bool onPurpose = false;
    // The program's run waits for the answer and reads no key meanwhile: in the run
    // window Escape and Return answer it. Otherwise they are the program's there.
    bool runWaits = false;
};

// Shows unbidden alerts without taking the keyboard (the editor's question bar). GUI
// thread only.
class UnbiddenAlertHost {
public:
    virtual ~UnbiddenAlertHost();
    // Shows the alert; `answer` is called once with the chosen button's index, unless
    // the alert is withdrawn first. Returns the alert's id for Withdraw.
    virtual int32_t Present(const AlertContent& content, std::function<void(int32_t)> answer) = 0;
    // Takes the alert away without an answer.
    virtual void Withdraw(int32_t id) = 0;
};

// The host of unbidden alerts from now on (null: none). GUI thread only.
void set_unbidden_alert_host(UnbiddenAlertHost* host);
UnbiddenAlertHost* unbidden_alert_host();

// Shows the alert and returns the index of the chosen button. `stopFlag` (may be null)
// is the calling thread's stop flag. Without a Qt application it shows nothing and
// answers as a withdrawn alert does.
int32_t run_alert(const AlertContent& content, const std::atomic<bool>* stopFlag);

// Withdraws every alert that a thread other than the GUI thread waits for now.
void withdraw_pending_alerts();

// How many alerts other threads wait for now.
int32_t count_pending_alerts();

}  // namespace platform
