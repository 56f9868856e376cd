// A save of a long list shows that it works while it composes and writes, and takes
// the sign away before any question or alert; a short one shows nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListFolderTest.h"
#include "document/ListDocument.h"
#include "document/ListQuestions.h"
#include "document/ListText.h"
#include "listformat/ListEncoding.h"

namespace {

class SaveWorkSign : public TListDocumentFolderTest {
protected:
    SaveWorkSign() : TListDocumentFolderTest("kivo-save-work") {}
};

TEST_F(SaveWorkSign, ALongSaveShowsItsWorkAndNoQuestionComesDuringIt)
{
    const std::string longLine = "10 '" + std::string(40000, 'A');
    const std::vector<std::string> shown = {"Saving LIST.BAS\u2026", ""};
    struct Case {
        const char* name;
        std::string text;
        int32_t encoding;
        bool saved;
        std::vector<std::string> work;
    };
    const Case cases[] = {
        {"short", "10 PRINT\n", LIST_ENCODING_UTF8, true, {}},
        {"just short of the length", "10 '" + std::string(32 * 1024 - 5, 'A'), LIST_ENCODING_UTF8, true, {}},
        {"long", longLine, LIST_ENCODING_UTF8, true, shown},
        {"long in JIS", longLine + "\u6F22", LIST_ENCODING_JIS, true, shown},
        // The character JIS lacks is named once the work is over.
        {"long, refused", longLine + "\U0001F600", LIST_ENCODING_JIS, false, shown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mAsker = TScriptedListAsker();
        mAsker.Answers = {1};  // Replace
        mText.ReplaceAll(c.text);
        mText.SetModified(true);
        TListSaveFormat format;
        format.Encoding = c.encoding;
        EXPECT_EQ(mDocument.SaveAs(Path("LIST.BAS"), format), c.saved);
        EXPECT_EQ(mAsker.Work, c.work);
        EXPECT_EQ(mAsker.Errors.size(), c.saved ? 0u : 1u);
        EXPECT_FALSE(mAsker.AskedDuringWork);
    }
}

}  // namespace
