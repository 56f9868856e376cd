/*
 * Replays short sequences of key events through platform::HeldChords and checks which presses it
 * lets through. Each case is a list of KeyStep values, and delivered() feeds them in order to one
 * fresh HeldChords. It calls Pressed for 'P' and 'R' steps and Released for 'U' and 'u' steps, and
 * records one letter for each press. The test compares that string with the case's expected one,
 * so the order of steps and their times are what each case sets up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/HeldChords.h"

using platform::HeldChords;

namespace {

// One key event: 'P' a press, 'R' a press marked as a repeat, 'U' a release, 'u' a
// release marked as a repeat's; `command` whether Ctrl, Alt or Meta is held.
struct KeyStep {
    char what;
    int key;
    bool command;
    // Passed as the last argument of both Pressed and Released. A release and a press given the
    // same time stand for one pair, and a case with every time 0 stands for times not known.
    uint64_t time;
};

// The presses delivered, 'y' or 'n' each.
std::string delivered(const std::vector<KeyStep>& steps)
{
    // A new HeldChords for each call, so a case never sees keys held in an earlier case.
    HeldChords held;
    std::string out;
    for (const KeyStep& step : steps) {
        switch (step.what) {
        // Only presses add a letter, so the expected string has one letter for each 'P' or 'R'
        // step. In the first case the three 'P' steps give "ynn".
        case 'P': out += held.Pressed(step.key, step.command, false, step.time) ? 'y' : 'n'; break;
        case 'R': out += held.Pressed(step.key, step.command, true, step.time) ? 'y' : 'n'; break;
        case 'U': held.Released(step.key, false, step.time); break;
        case 'u': held.Released(step.key, true, step.time); break;
        // A step letter outside the four known ones fails the test but adds no letter, so the
        // comparison will also fail.
        default: ADD_FAILURE() << "no such step " << step.what;
        }
    }
    return out;
}

// Keys are character codes passed as the int key; only their equality matters to these cases.
constexpr int kS = 'S';
constexpr int kA = 'A';
// Named values for the command flag, so each step reads as a chord or a plain press.
constexpr bool kCtrl = true;
constexpr bool kPlain = false;

}  // namespace

TEST(HeldChords, RepeatsOfAKeyThatWentDownAsACommandAreDroppedOnceTheModifierIsUp)
{
    struct Case {
        const char* name;
        std::vector<KeyStep> steps;
        const char* expected;
    };
    // Each case names the situation it stands for, in the SCOPED_TRACE message, so a failure
    // points at the sequence that broke.
    const Case cases[] = {
        {"Ctrl let go first, the server's release and press pairs at one time",
         {{'P', kS, kCtrl, 10},
          {'U', kS, kPlain, 700},
          {'P', kS, kPlain, 700},
          {'U', kS, kPlain, 740},
          {'P', kS, kPlain, 740},
          {'U', kS, kPlain, 760}},
         "ynn"},
        {"Ctrl let go first, the repeats marked as such",
         {{'P', kS, kCtrl, 10}, {'u', kS, kPlain, 700}, {'R', kS, kPlain, 700}, {'R', kS, kPlain, 740}},
         "ynn"},
        {"repeats with Ctrl still held go on (Ctrl+Z held undoes step by step)",
         {{'P', kS, kCtrl, 10},
          {'U', kS, kCtrl, 700},
          {'P', kS, kCtrl, 700},
          {'R', kS, kCtrl, 740},
          {'R', kS, kPlain, 780}},
         "yyyn"},
        {"after the key came up, a fresh plain press and its repeats are typed",
         {{'P', kS, kCtrl, 10},
          {'U', kS, kPlain, 20},
          {'P', kS, kPlain, 35},
          {'U', kS, kPlain, 700},
          {'P', kS, kPlain, 700},
          {'R', kS, kPlain, 740}},
         "yyyy"},
        {"a plain key held is typed again and again",
         {{'P', kA, kPlain, 10}, {'U', kA, kPlain, 700}, {'P', kA, kPlain, 700}, {'R', kA, kPlain, 740}},
         "yyy"},
        {"another key's chord leaves a held plain key alone",
         {{'P', kA, kPlain, 10},
          {'P', kS, kCtrl, 15},
          {'U', kA, kPlain, 700},
          {'P', kA, kPlain, 700},
          {'U', kS, kPlain, 705},
          {'P', kS, kPlain, 705}},
         "yyyn"},
        {"times not known: a press after the release is a fresh one",
         {{'P', kS, kCtrl, 0}, {'U', kS, kPlain, 0}, {'P', kS, kPlain, 0}},
         "yy"},
        {"a release lost to another application: the next press is a fresh one",
         {{'P', kS, kCtrl, 10}, {'P', kS, kPlain, 5000}, {'U', kS, kPlain, 5700}, {'P', kS, kPlain, 5700}},
         "yyy"},
    };
    // Cases are independent, because delivered() starts from an empty HeldChords each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(delivered(c.steps), c.expected);
    }
}
