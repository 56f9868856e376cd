#pragma once
// A test with a folder of its own, where it writes list files and reads back what a
// save wrote, byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
