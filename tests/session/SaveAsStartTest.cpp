// Where the save panel starts and the name it offers, for lists with and without a
// file, read with and without a conversion; where the open panel starts.

#include "session/SaveAsStart.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "listformat/ListEncoding.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(SaveAsStart, StartsWhereTheListIsWithItsName)
{
    TTempFolder temp("kivo-save-start");
    const std::string lists = (temp.Path() / "lists").string();
    const std::string last = (temp.Path() / "last").string();
    const std::string home = (temp.Path() / "home").string();
    fs::create_directories(lists);
    fs::create_directories(last);
    struct Case {
        const char* what;
        std::string list;
        int32_t conversion;
        std::string lastFolder;
        TSaveAsStart start;
    };
    const Case cases[] = {
        {"a UTF-8 list", lists + "/prog.bas", LIST_CONVERSION_NONE, last, {lists, "prog.bas"}},
        {"a Shift-JIS list gets .bas", lists + "/GAME.BAS", LIST_CONVERSION_SHIFT_JIS, last, {lists, "GAME.bas"}},
        {"a JIS list without an extension", lists + "/GAME", LIST_CONVERSION_JIS, last, {lists, "GAME.bas"}},
        {"a repaired list", lists + "/odd.txt", LIST_CONVERSION_REPAIRED_UTF8, last, {lists, "odd.bas"}},
        {"a new list: the folder last saved to", "", LIST_CONVERSION_NONE, last, {last, ""}},
        {"a new list, nothing saved yet: home", "", LIST_CONVERSION_NONE, "", {home, ""}},
        {"a new list, the last folder gone: home", "", LIST_CONVERSION_NONE, last + "/gone", {home, ""}},
        {"a list whose folder is gone: home", lists + "/gone/prog.bas", LIST_CONVERSION_NONE, last, {home, "prog.bas"}},
    };
    for (const Case& c : cases) {
        const TSaveAsStart start = save_as_start(c.list, c.conversion, c.lastFolder, home);
        EXPECT_EQ(start.Folder, c.start.Folder) << c.what;
        EXPECT_EQ(start.Name, c.start.Name) << c.what;
    }
}

// The open panel starts where the list is; for a list without a file, as the save
// panel, where the user last worked: the folder of the list opened or saved last, then
// where the panels were left. Folders that are gone are passed over.
TEST(SaveAsStart, TheOpenPanelStartsWhereTheListIs)
{
    TTempFolder temp("kivo-open-start");
    const std::string lists = (temp.Path() / "lists").string();
    const std::string panel = (temp.Path() / "panel").string();
    const std::string recent = (temp.Path() / "recent").string();
    const std::string home = (temp.Path() / "home").string();
    for (const std::string& folder : {lists, panel, recent}) fs::create_directories(folder);
    struct Case {
        const char* what;
        std::string list, panelFolder, lastList, start;
    };
    const Case cases[] = {
        {"the list's folder first", lists + "/prog.bas", panel, recent + "/old.bas", lists},
        {"a new list: the last list's folder", "", panel, recent + "/old.bas", recent},
        {"a new list, no list yet: where the panels were", "", panel, "", panel},
        {"a fresh profile: the last list's folder", "", "", recent + "/old.bas", recent},
        {"the last list's folder gone: where the panels were", "", panel, recent + "/gone/b.bas", panel},
        {"nothing known: home", "", "", "", home},
        {"folders that are gone are passed over", lists + "/gone/a.bas", panel + "/gone", recent + "/old.bas", recent},
        {"everything gone: home", lists + "/gone/a.bas", "", recent + "/gone/b.bas", home},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(open_panel_start(c.list, c.panelFolder, c.lastList, home), c.start) << c.what;
        if (c.list.empty()) {
            EXPECT_EQ(new_list_panel_folder(c.lastList, c.panelFolder, home), c.start) << c.what << ", save panel";
        }
    }
}

}  // namespace
