#pragma once
// The questions and error alerts of the list files, asked through a service the
// editor injects: the application shows them as modal alerts titled
// "* %AppName% *"; tests answer them from a script.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct TQuestionButton {
    std::string Label;     // looked up already
    char Accelerator = 0;  // the letter merged into the label, or 0 for none
};

struct TListQuestion {
    std::string Text;
    std::vector<TQuestionButton> Buttons;  // left to right
    int32_t EscapeIndex = -1;              // the button Escape answers, or -1
    int32_t DefaultIndex = -1;             // the button Return answers, or -1 for the last one
    bool Warning = false;                  // a warning alert, else an information alert
    // Raised by a running program while the user may be typing for something else:
    // shown so that no key typed for that answers it, only a click, Alt with a
    // button's letter, or Escape.
    bool Unbidden = false;
    // Unbidden, but asked before anything else can go on: a box that takes the keys
    // and lets none but Alt with a button's letter or Escape answer it.
    bool Boxed = false;
    // The program's run waits for the answer, so it reads no key meanwhile: the run
    // window's copy of the question takes Escape and Return.
    bool RunWaits = false;
};

class TListAsker {
public:
    virtual ~TListAsker();

    // Blocks until answered; returns the index of the chosen button.
    virtual int32_t Ask(const TListQuestion& question) = 0;
    // A warning alert with the one button "Understand".
    virtual void ShowError(const std::string& text) = 0;
    // Work that may keep the list busy for a while (a long list's save) begins, with
    // `what` for the status bar, and ends: the editor shows that it works meanwhile.
    // No question or alert comes between the two.
    virtual void ShowWork(const std::string& what);
    virtual void EndWork();
};

// Answers from a script and keeps what was asked, for tests and the headless side.
// With the script used up every question is answered with its Escape button (or 0).
class TScriptedListAsker : public TListAsker {
public:
    int32_t Ask(const TListQuestion& question) override;
    void ShowError(const std::string& text) override;
    void ShowWork(const std::string& what) override;
    void EndWork() override;

    std::deque<int32_t> Answers;
    std::vector<TListQuestion> Questions;
    std::vector<std::string> Errors;
    // Each work shown (its words), and an empty entry where it ended.
    std::vector<std::string> Work;
    // A question or an alert came while work was shown.
    bool AskedDuringWork = false;
};
