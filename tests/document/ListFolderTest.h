#pragma once
// A test with a folder of its own, where it writes list files and reads back what a
// save wrote, byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document/ListDocument.h"
#include "document/ListQuestions.h"
#include "document/ListText.h"
#include "tests/TempFolder.h"

class TListFolderTest : public testing::Test {
protected:
    explicit TListFolderTest(const std::string& folderPrefix) : mFolder(folderPrefix) {}

    std::string Path(const std::string& name) const { return (mDir / name).string(); }
    // Writes `bytes` as the file `name` and gives its path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(mDir / name, std::ios::binary) << bytes;
        return Path(name);
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(mDir / name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    TTempFolder mFolder;
    const std::filesystem::path mDir = mFolder.Path();
};

// A folder of its own and a document over a plain text, its questions answered from a script.
class TListDocumentFolderTest : public TListFolderTest {
protected:
    using TListFolderTest::TListFolderTest;

    TPlainListText mText;
    TScriptedListAsker mAsker;
    TListDocument mDocument{mText, mAsker};
};

struct TListSavedAs {
    std::string Text;   // what the editor showed
    std::string Saved;  // the file saved, empty when none was
    std::vector<TListQuestion> Questions;
    bool SaveMade = false;
};

// Opens `bytes` as a list in `from` in `folder` and saves it as `to` under another name,
// answering the first button (Save Anyway) to any question.
inline TListSavedAs open_and_save_as(const std::filesystem::path& folder, const std::string& bytes, int32_t from,
                                     int32_t to)
{
    const std::filesystem::path source = folder / "SOURCE.BAS";
    std::ofstream(source, std::ios::binary) << bytes;
    TPlainListText text;
    TScriptedListAsker asker;
    TListDocument document(text, asker);
    TListSavedAs result;
    EXPECT_TRUE(document.OpenList(source.string(), from, nullptr));
    document.SetFile(source.string());
    result.Text = text.Text();
    asker.Answers = {1};
    const std::filesystem::path saved = folder / "SAVED.BAS";
    std::filesystem::remove(saved);
    result.SaveMade = document.SaveAs(saved.string(), TListSaveFormat{to, false}) && std::filesystem::exists(saved);
    EXPECT_TRUE(result.SaveMade);
    if (result.SaveMade) {
        std::ifstream in(saved, std::ios::binary);
        std::ostringstream savedBytes;
        savedBytes << in.rdbuf();
        result.Saved = savedBytes.str();
    }
    result.Questions = asker.Questions;
    return result;
}
