// The checks the desktop makes before it takes a menu entry, made in temporary data
// folders: the entry's program read back from its Exec key as the desktop splits it,
// the program looked for on a PATH, the folder whose entry hides the others', and the
// desktop's own lists that come before the user's.

#include "ui/appdialogs/logic/DesktopEntryCheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/ScopedEnvironment.h"
#include "tests/TempFolder.h"
#include "ui/appdialogs/logic/BasicListType.h"

namespace {

namespace fs = std::filesystem;

void write_entry_text(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void write_entry_program(const fs::path& path)
{
    write_entry_text(path, "#!/bin/sh\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec);
}

TEST(DesktopEntryProgram, IsExecsFirstArgumentAsTheDesktopSplitsIt)
{
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"[Desktop Entry]\nExec=kivo-basic %F\n", "kivo-basic"},
        {"[Desktop Entry]\nExec = /opt/kivo/bin/kivo-basic\n", "/opt/kivo/bin/kivo-basic"},
        {"[Desktop Entry]\nExec=\"/home/me/my kivo/kivo-basic\" %F\n", "/home/me/my kivo/kivo-basic"},
        {"[Desktop Entry]\nExec=/home/me/my\\skivo/kivo-basic %F\n", "/home/me/my"},
        {"[Desktop Entry]\nExec=\"/a\\\\\"b\\\\$c\\\\\\\\d\" %F\n", "/a\"b$c\\d"},
        {"[Desktop Entry]\nExec='/it is/kivo' %F\n", "/it is/kivo"},
        {"[Desktop Entry]\nExec=/100%%/kivo %F\n", "/100%/kivo"},
        {"[Desktop Entry]\nName=Kivo\n", ""},
        {"[Desktop Entry]\nExec[de]=deutsch\nExec=kivo-basic\n", "kivo-basic"},
        {"[Desktop Action New]\nExec=other\n[Desktop Entry]\nName=Kivo\n", ""},
        {"Exec=before-any-group\n[Desktop Entry]\n", ""},
    };
    // clang-format on
    for (const auto& [entry, program] : cases) EXPECT_EQ(desktop_entry_program(entry), program) << entry;
}

// What a build folder's Register MIME writes, the desktop reads back as that very path.
TEST(DesktopEntryProgram, ReadsBackTheBuildFoldersEntry)
{
    for (const char* path : {"/opt/kivo/kivo-basic", "/home/me/my kivo/kivo-basic", "/tmp/a\"b`c$d\\e/kivo",
                             "/tmp/100%/k", "/tmp/100% sure/k", "/tmp/it's/k", "/tmp/tab\there/k", "/tmp/form\ffeed/k"})
        EXPECT_EQ(desktop_entry_program(basic_list_desktop_entry(path, "Kivo-BASIC")), path);
}

TEST(ProgramCanStart, AnExecutableFileByPathOrOnThePath)
{
    TTempFolder temp("kivo-entry-check");
    const fs::path bin = temp.Path() / "bin";
    write_entry_program(bin / "kivo-basic");
    write_entry_text(bin / "not-executable", "text\n");
    fs::create_directories(bin / "folder");
    const std::string path = "/nonexistent:" + bin.string();

    EXPECT_TRUE(program_can_start((bin / "kivo-basic").string(), ""));
    EXPECT_TRUE(program_can_start("kivo-basic", path));
    EXPECT_FALSE(program_can_start("kivo-basic", "/nonexistent:/usr/bin"));
    EXPECT_FALSE(program_can_start("not-executable", path));
    EXPECT_FALSE(program_can_start("folder", path));
    EXPECT_FALSE(program_can_start((bin / "missing").string(), path));
    EXPECT_FALSE(program_can_start("", path));
}

class EntryCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        Set("XDG_DATA_HOME", (temp.Path() / "home").string());
        Set("XDG_DATA_DIRS", (temp.Path() / "prefix/share").string() + ":" + (temp.Path() / "usr").string());
        Set("PATH", "/usr/bin:/bin");
        Set("XDG_CURRENT_DESKTOP", std::nullopt);
    }
    void Set(const std::string& name, const std::optional<std::string>& value) { environment.Set(name, value); }

    TTempFolder temp{"kivo-entry-check"};
    TScopedEnvironment environment;
};

// An installation in a prefix of its own: its menu entry names the program by name,
// which the desktop finds only when the prefix's bin folder is on the PATH.
TEST_F(EntryCheck, AnInstallationsProgramOffThePathIsTheProblem)
{
    const fs::path prefix = temp.Path() / "prefix";
    write_entry_program(prefix / "bin/kivo-basic");
    const fs::path entry = prefix / "share/applications/kivo-basic.desktop";

    EXPECT_EQ(check_desktop_entry("kivo-basic.desktop").Problem, TEntryProblem::NotFound);

    write_entry_text(entry, "[Desktop Entry]\nType=Application\nExec=kivo-basic %F\n");
    TEntryCheck check = check_desktop_entry("kivo-basic.desktop");
    EXPECT_EQ(check.Problem, TEntryProblem::ProgramMissing);
    EXPECT_EQ(check.EntryPath, entry.string());
    EXPECT_EQ(check.Program, "kivo-basic");

    Set("PATH", "/usr/bin:" + (prefix / "bin").string());
    EXPECT_EQ(check_desktop_entry("kivo-basic.desktop").Problem, TEntryProblem::None);

    // The entry an install writes with the program's full path works with any PATH.
    Set("PATH", "/usr/bin");
    write_entry_text(entry,
                     "[Desktop Entry]\nExec=" + desktop_exec_argument((prefix / "bin/kivo-basic").string()) + " %F\n");
    EXPECT_EQ(check_desktop_entry("kivo-basic.desktop").Problem, TEntryProblem::None);

    // A TryExec the desktop cannot find drops the entry too.
    write_entry_text(entry,
                     "[Desktop Entry]\nTryExec=kivo-missing\nExec=" + (prefix / "bin/kivo-basic").string() + "\n");
    EXPECT_EQ(check_desktop_entry("kivo-basic.desktop").Problem, TEntryProblem::ProgramMissing);
}

// The user's data folder comes first, then XDG_DATA_DIRS in order: the first entry of
// the id hides the others, even when its program is missing and a later one's is not.
TEST_F(EntryCheck, TheFirstFolderHoldingTheEntryIsTheOneRead)
{
    write_entry_program(temp.Path() / "usr/bin/kivo-basic");
    write_entry_text(temp.Path() / "usr/applications/kivo-basic.desktop",
                     "[Desktop Entry]\nExec=" + (temp.Path() / "usr/bin/kivo-basic").string() + "\n");
    EXPECT_EQ(check_desktop_entry("kivo-basic.desktop").Problem, TEntryProblem::None);

    const fs::path hiding = temp.Path() / "home/applications/kivo-basic.desktop";
    write_entry_text(hiding, "[Desktop Entry]\nExec=/gone/kivo-basic %F\n");
    const TEntryCheck check = check_desktop_entry("kivo-basic.desktop");
    EXPECT_EQ(check.Problem, TEntryProblem::ProgramMissing);
    EXPECT_EQ(check.EntryPath, hiding.string());
    EXPECT_EQ(check.Program, "/gone/kivo-basic");
}

TEST_F(EntryCheck, ADesktopsOwnListNamingAnotherApplication)
{
    const fs::path config = temp.Path() / "config";
    const std::string type = "text/x-BASIC-source-code";
    const std::string mine = "[Default Applications]\ntext/x-BASIC-source-code=kivo-basic.desktop;\n";
    const std::string other = "[Added Associations]\ntext/x-BASIC-source-code=kivo-basic.desktop;\n"
                              "[Default Applications]\ntext/plain=editor.desktop;\n"
                              "text/x-BASIC-source-code = vim.desktop;kivo-basic.desktop;\n";
    write_entry_text(config / "mimeapps.list", other);  // the list Register MIME writes is not a desktop's own
    EXPECT_EQ(list_naming_another_default(config.string(), type, "kivo-basic.desktop"), "");

    Set("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    write_entry_text(config / "ubuntu-mimeapps.list", mine);
    EXPECT_EQ(list_naming_another_default(config.string(), type, "kivo-basic.desktop"), "");
    write_entry_text(config / "gnome-mimeapps.list", other);
    EXPECT_EQ(list_naming_another_default(config.string(), type, "kivo-basic.desktop"),
              (config / "gnome-mimeapps.list").string());
}

TEST(DefaultApplicationOf, TheFirstIdOfTheLastLineInDefaultApplications)
{
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"[Default Applications]\ntext/x-BASIC-source-code=a.desktop;b.desktop;\n", "a.desktop"},
        {"[Default Applications]\ntext/x-BASIC-source-code=a.desktop\n", "a.desktop"},
        {"[Added Associations]\ntext/x-BASIC-source-code=a.desktop;\n", ""},
        {"[Default Applications]\ntext/plain=a.desktop;\n", ""},
        {"[Default Applications]\ntext/x-BASIC-source-code=a.desktop;\n[Other]\n[Default Applications]\n"
         "text/x-BASIC-source-code=b.desktop;\n", "b.desktop"},
        {"", ""},
    };
    // clang-format on
    for (const auto& [list, id] : cases)
        EXPECT_EQ(default_application_of(list, "text/x-BASIC-source-code"), id) << list;
}

}  // namespace
