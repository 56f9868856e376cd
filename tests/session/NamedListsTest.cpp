// The lists named at start: the question asked before many open, and what opens on
// each of its answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/NamedLists.h"

namespace {

std::vector<std::string> lists(std::size_t count)
{
    std::vector<std::string> named;
    for (std::size_t i = 1; i <= count; ++i) named.push_back("/lists/L" + std::to_string(i) + ".BAS");
    return named;
}

TEST(NamedLists, TheQuestionSaysHowManyAndWhatEachAnswerOpens)
{
    const std::vector<std::string> fifty = lists(50);
    struct Case {
        bool firstHere;
        const char* instances;  // the instances that would start, an editor and a run window each
    };
    for (const Case c : {Case{true, ": 49 new instances start"}, Case{false, ": 50 new instances start"}}) {
        const TListQuestion question = named_lists_question(fifty, c.firstHere);
        EXPECT_NE(question.Text.find("Open 50 lists?"), std::string::npos) << question.Text;
        EXPECT_NE(question.Text.find(c.instances), std::string::npos) << question.Text;
        EXPECT_NE(question.Text.find("only L1.BAS"), std::string::npos) << question.Text;
        ASSERT_EQ(question.Buttons.size(), 3u);
        EXPECT_EQ(question.Buttons[2].Label, "Open All 50");
        // Escape opens none, Return only the first.
        EXPECT_EQ(named_lists_choice(question.EscapeIndex), TNamedListsChoice::None);
        EXPECT_EQ(named_lists_choice(question.DefaultIndex), TNamedListsChoice::First);
    }
}

TEST(NamedLists, EachAnswerOpensWhatItSays)
{
    const std::vector<std::string> fifty = lists(50);
    struct Case {
        int32_t button;
        std::vector<std::string> opened;
    };
    const Case cases[] = {{0, {}}, {1, {"/lists/L1.BAS"}}, {2, fifty}};
    for (const Case& c : cases)
        EXPECT_EQ(named_lists_to_open(fifty, named_lists_choice(c.button)), c.opened) << c.button;
    EXPECT_TRUE(named_lists_to_open({}, TNamedListsChoice::First).empty());
}

}  // namespace
