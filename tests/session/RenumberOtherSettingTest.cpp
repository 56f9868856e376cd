// Renumber asks before it leaves behind the jumps of lines that compile only with the
// old-listings setting the other way, and the answer decides.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/ListCodes.h"
#include "document/ListQuestions.h"
#include "session/RenumberOtherSetting.h"
#include "session/RenumberRunOrder.h"

namespace {

// Line 20 is crunched: without the setting it does not compile, with it it jumps.
const std::string kCrunched = "10 A=1\n20 IFA=1THEN40\n30 PRINT \"NO\":END\n40 PRINT \"YES\"\n";

TEST(RenumberOtherSetting, FindsTheLinesWithJumpsOnlyTheOtherSettingReads)
{
    struct Case {
        const char* name;
        std::string list;
        bool oldListings;
        std::vector<int32_t> lines;
    };
    const Case cases[] = {
        {"crunched jumps, setting off", kCrunched, false, {1}},
        {"crunched jumps, setting on", kCrunched, true, {}},
        {"a line faulty either way", "10 GOTO20X\n20 END\n", false, {}},
        {"crunched, but no jump", "10 IFA=1THENB=2\n20 END\n", false, {}},
        {"spaced lines", "10 IF A=1 THEN 20\n20 END\n", false, {}},
        {"several lines, among others",
         "10 FORI=1TO2:GOSUB40:NEXT\n20 PRINTX\n30 ONXGOTO40,50\n40 RETURN\n50 END\n",
         false,
         {0, 2}},
        {"after a Control-Z nothing is read",
         "10 END\n\x1a"
         "20 IFA=1THEN40\n",
         false,
         {}},
        {"a Control-Z the list file held is read as nothing",
         "10 END\n" + list_code_text(0x1A) + "20 IFA=1THEN40\n40 END\n",
         false,
         {1}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines_read_only_with_other_setting(c.list, c.oldListings), c.lines) << c.name;
}

TEST(RenumberOtherSetting, TheQuestionNamesTheLinesAndTheSettingAndCancelIsTheDefault)
{
    const TListQuestion question = other_setting_question(kCrunched, {1}, false);
    EXPECT_NE(question.Text.find("With the Old Listings setting off, these lines do not compile"), std::string::npos)
        << question.Text;
    EXPECT_NE(question.Text.find(": 20 IFA=1THEN40."), std::string::npos) << question.Text;
    EXPECT_NE(question.Text.find("With the setting on they compile"), std::string::npos) << question.Text;
    ASSERT_EQ(question.Buttons.size(), 2u);
    EXPECT_EQ(question.Buttons[OTHER_SETTING_CANCEL].Label, "Cancel");
    EXPECT_EQ(question.Buttons[OTHER_SETTING_RENUMBER].Label, "Renumber Anyway");
    // Both Return and Escape pick Cancel, so the list changes only when Renumber Anyway is chosen.
    EXPECT_EQ(question.DefaultIndex, OTHER_SETTING_CANCEL);
    EXPECT_EQ(question.EscapeIndex, OTHER_SETTING_CANCEL);
}

// Through Renumber as the editor calls it: Cancel leaves the list as it was; Renumber
// Anyway renumbers with the setting as it stands, the crunched jump left and named.
TEST(RenumberOtherSetting, TheAnswerDecides)
{
    struct Case {
        const char* name;
        int32_t answer;
        bool done;
        std::string after;
    };
    const Case cases[] = {
        {"cancel", OTHER_SETTING_CANCEL, false, kCrunched},
        {"renumber anyway", OTHER_SETTING_RENUMBER, true,
         "100 A=1\n110 IFA=1THEN40\n120 PRINT \"NO\":END\n130 PRINT \"YES\"\n"},
    };
    for (const Case& c : cases) {
        // The asker gives its queued answers in order and records each question it was asked.
        TScriptedListAsker asker;
        asker.Answers.push_back(c.answer);
        std::string text = kCrunched;
        // The arguments are: new numbers from 100, old lines from 1 onward, a step of 10, and the
        // setting off.
        const TRenumbered result = renumber_keeping_run(text, 100, 1, 10, false, asker);
        EXPECT_EQ(asker.Questions.size(), 1u) << c.name;
        EXPECT_EQ(result.Done, c.done) << c.name;
        EXPECT_EQ(text, c.after) << c.name;
        EXPECT_EQ(result.Note, c.done ? "Lines that do not compile, their jumps left as they are: 110." : "") << c.name;
    }
    TScriptedListAsker unasked;
    std::string text = kCrunched;
    EXPECT_TRUE(renumber_keeping_run(text, 100, 1, 10, true, unasked).Done);
    EXPECT_TRUE(unasked.Questions.empty()) << "under the setting every line compiles";
    EXPECT_EQ(text, "100 A=1\n110 IFA=1THEN130\n120 PRINT \"NO\":END\n130 PRINT \"YES\"\n");
}

}  // namespace
