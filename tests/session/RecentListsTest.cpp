// The recent lists: their order in the menu and in the file, the maximum, and
// changes that are written at once, Delete All included.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Message.h"
#include "platform/Modifiers.h"
#include "session/OpenRequest.h"
#include "session/RecentLists.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class RecentLists : public testing::Test {
protected:
    // Joins each menu item's file name and key as "name:key", so one vector comparison checks both
    // the order and the keys, e.g. "C.bas:0" for the newest of three.
    static std::vector<std::string> MenuNames(const TRecentLists& lists)
    {
        std::vector<std::string> names;
        for (const TMRUF::MenuItem& item : lists.List().MenuItems()) names.push_back(item.fileName + ":" + item.key);
        return names;
    }
    // Reads the list file through a separate TMRUF rather than the object under test, so a match
    // proves the change already reached the disk; the "MRUF" strings are read by index until
    // FindString stops returning kOk.
    std::vector<std::string> FileEntries() const
    {
        TMRUF stored;
        EXPECT_EQ(stored.Load(mFile), 0);
        std::vector<std::string> entries;
        platform::Message archive;
        stored.Archive(&archive, true);
        std::string entry;
        for (int32_t i = 0; archive.FindString("MRUF", i, &entry) == platform::kOk; ++i) entries.push_back(entry);
        return entries;
    }

    // mDir and mFile are built from mFolder, so it must stay declared before them: members are
    // initialised in declaration order.
    TTempFolder mFolder{"kivo-recent"};
    const fs::path mDir = mFolder.Path();
    const std::string mFile = (mDir / "KivoBASIC_MRUF.arc").string();
};

TEST_F(RecentLists, NewestFirstInTheMenuOldestFirstInTheFile)
{
    TRecentLists lists(mFile);
    for (const char* path : {"/l/A.bas", "/l/B.bas", "/l/C.bas"}) lists.Add(path);
    // The menu shows the newest path first with keys counting from 0, while the file stores paths
    // oldest first.
    EXPECT_EQ(MenuNames(lists), (std::vector<std::string>{"C.bas:0", "B.bas:1", "A.bas:2"}));
    EXPECT_EQ(FileEntries(), (std::vector<std::string>{"/l/A.bas", "/l/B.bas", "/l/C.bas"}));
    // Adding a path already listed moves it to the front instead of adding a second entry, so the
    // count stays at three.
    lists.Add("/l/A.bas");
    EXPECT_EQ(MenuNames(lists), (std::vector<std::string>{"A.bas:0", "C.bas:1", "B.bas:2"}));
    EXPECT_EQ(lists.List().MenuItems().front().shortcut, '0');

    // A second object on the same file restores the same menu, so the saved order survives a
    // restart.
    TRecentLists restarted(mFile);
    EXPECT_EQ(MenuNames(restarted), MenuNames(lists));
}

// A file reached by two names (another case on a file system that ignores case, or a
// link) is one entry, under the name used last; two files stay two entries.
TEST_F(RecentLists, OneFileIsOneEntryWhateverNameReachedIt)
{
    const fs::path lower = mDir / "magazine.bas";
    const fs::path upper = mDir / "MAGAZINE.BAS";
    const fs::path other = mDir / "Magazine.bas";
    std::ofstream(lower) << "10 PRINT 1\n";
    std::ofstream(other) << "10 PRINT 2\n";
    // The hard link gives lower's file a second name, upper; other is a separate file with its own
    // contents.
    fs::create_hard_link(lower, upper);
    TRecentLists lists(mFile);
    for (const fs::path& path : {lower, other, upper}) lists.Add(path.string());
    // upper, added last, takes over lower's entry and moves it to the front; other stays a second
    // entry.
    EXPECT_EQ(MenuNames(lists), (std::vector<std::string>{"MAGAZINE.BAS:0", "Magazine.bas:1"}));
    lists.Add((mDir / "gone.bas").string());
    lists.Add((mDir / "GONE.BAS").string());
    // gone.bas does not exist, so its two spellings cannot be matched to one file and each counts:
    // two entries plus two makes four.
    EXPECT_EQ(lists.List().CountMRUFs(), 4) << "names of no file are told apart by their bytes";
}

TEST_F(RecentLists, AnEleventhPathDropsTheOldest)
{
    TRecentLists lists(mFile);
    // Eleven adds against a maximum of ten push out "/l/0.bas"; MRUFAt(0) is the newest path.
    for (int i = 0; i < 11; ++i) lists.Add("/l/" + std::to_string(i) + ".bas");
    ASSERT_EQ(lists.List().CountMRUFs(), 10);
    EXPECT_EQ(lists.List().FindMRUF("/l/0.bas"), -1);
    EXPECT_EQ(std::string(lists.List().MRUFAt(0)), "/l/10.bas");
}

TEST_F(RecentLists, RemovingAndDeletingAllLastAfterARestart)
{
    {
        TRecentLists lists(mFile);
        lists.Add("/l/A.bas");
        lists.Add("/l/B.bas");
        lists.Remove("/l/A.bas");
        // Removing a path that was never added leaves the list unchanged.
        lists.Remove("/l/never.bas");
    }
    {
        TRecentLists lists(mFile);
        EXPECT_EQ(MenuNames(lists), (std::vector<std::string>{"B.bas:0"}));
        lists.ClearAll();
    }
    TRecentLists restarted(mFile);
    EXPECT_EQ(restarted.List().CountMRUFs(), 0);
}

TEST_F(RecentLists, ACorruptFileIsIgnored)
{
    // The constructor starts empty on an unreadable file, and the next Add replaces it with a
    // readable one.
    std::ofstream(mFile, std::ios::binary) << "not a settings file";
    TRecentLists lists(mFile);
    EXPECT_EQ(lists.List().CountMRUFs(), 0);
    lists.Add("/l/A.bas");
    TRecentLists restarted(mFile);
    EXPECT_EQ(restarted.List().CountMRUFs(), 1);
}

TEST_F(RecentLists, OnlyTheirItemsAskToDeleteTheEntryWhenCtrlIsHeld)
{
    TRecentLists lists(mFile);
    lists.Add("/l/A.bas");
    lists.Add("/l/B.bas");
    for (const TMRUF::MenuItem& item : lists.List().MenuItems()) {
        // The menu adds the keys held at the click.
        platform::Message clicked = item.message;
        // With the command-key modifier added, a click asks to remove the entry; without it, the
        // same message opens the file.
        clicked.AddInt32(platform::kModifiersField, static_cast<int32_t>(platform::kCommandKey));
        EXPECT_EQ(choose_open_action(clicked), TOpenAction::AskRemoveRecent) << item.fileName;
        EXPECT_EQ(choose_open_action(item.message), TOpenAction::Open) << item.fileName;
    }
    EXPECT_EQ(open_request_path(lists.List().MenuItems().front().message), "/l/B.bas");
}

}  // namespace
