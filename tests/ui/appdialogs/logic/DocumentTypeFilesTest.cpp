// Installing the document type in temporary user folders: what start-up and the
// Register MIME command write, that the type database then knows "*.n88", that a
// failure leaves every file as it was, and that what earlier versions wrote under the
// installation's names goes.

#include "ui/appdialogs/logic/DocumentTypeFiles.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <csignal>
#include <cstdint>
#include <cstring>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/StopSignals.h"
#include "tests/ScopedEnvironment.h"
#include "tests/TempFolder.h"
#include "tests/TestPaths.h"
#include "ui/appdialogs/logic/BasicListType.h"

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_text(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The lines of a type database's globs2 that give a type to "*.bas", in any case.
std::string bas_globs(const std::string& globs)
{
    std::istringstream lines(globs);
    std::string bas;
    for (std::string line; std::getline(lines, line);) {
        const size_t glob = line.find(":*.");
        if (glob != std::string::npos && (line.compare(glob, 6, ":*.bas") == 0 || line.compare(glob, 6, ":*.BAS") == 0))
            bas += line + "\n";
    }
    return bas;
}

// The package's "*.bas" globs: this type's, and binary data's of a higher weight, so
// that the desktop looks inside a file of that name and takes only a text for a list.
constexpr const char* kPackageBasGlobs = "60:application/octet-stream:*.bas\n50:text/x-BASIC-source-code:*.bas\n";

class DocumentType : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rebuilt database is looked for where XDG_DATA_HOME says.
        const char* saved = std::getenv("XDG_DATA_HOME");
        if (saved) savedDataHome = saved;
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        fs::create_directories(config);
        app.Executable = "/opt/kivo/kivo-basic";
        app.AppName = "Kivo-BASIC";
        app.LargeIconPng = "large png";
        app.MiniIconPng = "mini png";
    }
    void TearDown() override
    {
        if (savedDataHome)
            ::setenv("XDG_DATA_HOME", savedDataHome->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

    fs::path Package() const { return home / "mime/packages/kivo-basic-build.xml"; }
    fs::path Entry() const { return home / "applications/kivo-basic-build.desktop"; }
    fs::path List() const { return config / "mimeapps.list"; }
    fs::path LargeIcon() const { return home / "icons/hicolor/32x32/apps/kivo-basic-build.png"; }
    fs::path MiniIcon() const { return home / "icons/hicolor/16x16/apps/kivo-basic-build.png"; }
    // Where earlier versions wrote from a build folder.
    fs::path OldPackage() const { return home / "mime/packages/kivo-basic.xml"; }
    fs::path OldEntry() const { return home / "applications/kivo-basic.desktop"; }

    TTypeInstallResult Install(TTypeInstall how, const std::string& command = "update-mime-database")
    {
        return install_basic_list_type({home.string(), config.string()}, how, app, command);
    }

    TTempFolder tempFolder{"kivo-doctype"};
    const fs::path home = tempFolder.Path() / "data";
    const fs::path config = tempFolder.Path() / "config";
    std::optional<std::string> savedDataHome;
    TBasicListApp app;
};

// Register MIME on the forms a user's mimeapps.list comes in: one [Default
// Applications] group afterwards, the file's line ends kept (lone CR ends, which the
// desktop does not read, become CR LF), and the desktop (gio, asked as a file manager
// asks) then names this application for lists.
TEST_F(DocumentType, RegisterMimeOnEveryFormOfTheListMakesTheDesktopNameIt)
{
    if (std::system("command -v gio >/dev/null 2>&1") != 0) GTEST_SKIP() << "gio is not installed";
    const fs::path empty = tempFolder.Path() / "empty";
    fs::create_directories(empty);
    TScopedEnvironment environment;
    environment.Set("XDG_CONFIG_HOME", config.string());
    environment.Set("XDG_DATA_DIRS", empty.string());
    environment.Set("XDG_CONFIG_DIRS", empty.string());
    environment.Set("XDG_CURRENT_DESKTOP", std::nullopt);
    environment.Set("GIO_USE_VFS", "local");
    app.Executable = "/bin/true";
    struct Case {
        const char* name;
        std::string before;  // empty: no list yet
        const char* end;     // the line end of every line afterwards
    };
    const Case cases[] = {
        {"LF", "[Default Applications]\ntext/plain=a.desktop;\n", "\n"},
        {"CR LF", "[Default Applications]\r\ntext/plain=a.desktop;\r\n", "\r\n"},
        {"lone CR", "[Default Applications]\rtext/plain=a.desktop;\rtext/x-BASIC-source-code=b.desktop;\r", "\r\n"},
        {"two groups",
         "[Default Applications]\ntext/x-BASIC-source-code=b.desktop;\n\n[Default Applications]\nx/y=a;\n", "\n"},
        {"none", "", "\n"},
    };
    for (const Case& c : cases) {
        fs::remove(List());
        if (!c.before.empty()) write_text(List(), c.before);
        ASSERT_EQ(Install(TTypeInstall::Everything).Status, platform::kOk) << c.name;
        const std::string after = read_text(List());
        EXPECT_EQ(after.find("[Default Applications]"), after.rfind("[Default Applications]")) << c.name << after;
        size_t lines = 0;
        for (size_t at = after.find_first_of("\r\n"); at != std::string::npos;
             at = after.find_first_of("\r\n", at + std::string(c.end).size())) {
            EXPECT_EQ(after.compare(at, std::string(c.end).size(), c.end), 0) << c.name << " at " << at;
            ++lines;
        }
        EXPECT_GE(lines, 2u) << c.name;
        EXPECT_EQ(desktop_default_application(kBasicListType).EntryId, kBuildDesktopEntryName) << c.name << after;
    }
}

TEST_F(DocumentType, RegisterMimeWritesEverythingAndTheDatabaseKnowsTheGlobs)
{
    const TTypeInstallResult result = Install(TTypeInstall::Everything);
    ASSERT_EQ(result.Status, platform::kOk) << result.FailedPath;
    EXPECT_TRUE(result.Written);
    EXPECT_TRUE(result.DatabaseUpdated);

    const std::string globs = read_text(home / "mime/globs2");
    EXPECT_EQ(bas_globs(globs), kPackageBasGlobs) << globs;
    EXPECT_EQ(globs.find("text/x-basic:"), std::string::npos) << "no type of another project's: " << globs;
    EXPECT_NE(globs.find("50:text/x-BASIC-source-code:*.n88\n"), std::string::npos) << globs;
    EXPECT_NE(read_text(home / "mime/text/x-basic-source-code.xml").find("N88-BASIC program list"), std::string::npos);

    EXPECT_NE(read_text(Entry()).find("Exec=/opt/kivo/kivo-basic %F"), std::string::npos);
    EXPECT_NE(read_text(List()).find("text/x-BASIC-source-code=kivo-basic-build.desktop;"), std::string::npos);
    EXPECT_FALSE(fs::exists(home / "applications/mimeapps.list")) << "the list the desktops read last";
    EXPECT_EQ(read_text(LargeIcon()), "large png");
    EXPECT_EQ(read_text(MiniIcon()), "mini png");
}

TEST_F(DocumentType, RegisterMimeOverwritesOurFilesAndKeepsOtherTypes)
{
    write_text(Package(), "<mime-info/>\n");
    write_text(Entry(), "[Desktop Entry]\nExec=/old/place %F\n");
    write_text(List(), "[Default Applications]\ntext/plain=editor.desktop;\n");
    ASSERT_EQ(Install(TTypeInstall::Everything).Status, platform::kOk);
    EXPECT_EQ(read_text(Package()), basic_list_mime_package());
    EXPECT_EQ(read_text(Entry()), basic_list_desktop_entry(app.Executable, app.AppName));
    EXPECT_EQ(
        read_text(List()),
        "[Default Applications]\ntext/plain=editor.desktop;\ntext/x-BASIC-source-code=kivo-basic-build.desktop;\n");
}

TEST_F(DocumentType, StartUpWritesOnlyTheMissingPackage)
{
    const TTypeInstallResult first = Install(TTypeInstall::OnlyMissing);
    ASSERT_EQ(first.Status, platform::kOk);
    EXPECT_TRUE(first.Written);
    EXPECT_EQ(read_text(Package()), basic_list_mime_package());
    EXPECT_NE(read_text(home / "mime/globs2").find("text/x-BASIC-source-code:*.n88"), std::string::npos);
    // The preferred application and the icons are the command's.
    EXPECT_FALSE(fs::exists(Entry()));
    EXPECT_FALSE(fs::exists(List()));
    EXPECT_FALSE(fs::exists(LargeIcon()));

    const std::string own = "<?xml version=\"1.0\"?>\n<mime-info/>\n";
    write_text(Package(), own);
    const TTypeInstallResult again = Install(TTypeInstall::OnlyMissing);
    EXPECT_EQ(again.Status, platform::kOk);
    EXPECT_FALSE(again.Written);
    EXPECT_FALSE(again.DatabaseUpdated) << "nothing written, nothing rebuilt";
    EXPECT_EQ(read_text(Package()), own) << "an existing entry is kept";
}

TEST_F(DocumentType, AFolderThatCannotBeMadeLeavesEveryFileAsItWas)
{
    const std::string list = "[Default Applications]\ntext/plain=editor.desktop;\n";
    write_text(List(), list);
    // A file where the icons' folder has to go: the package, the entry and the list
    // are written before the icons fail.
    write_text(home / "icons", "not a folder");
    const TTypeInstallResult result = Install(TTypeInstall::Everything);
    EXPECT_EQ(result.Status, platform::kIoError);
    EXPECT_NE(result.FailedPath.find("icons"), std::string::npos) << result.FailedPath;
    EXPECT_FALSE(result.DatabaseUpdated);
    EXPECT_FALSE(fs::exists(Package()));
    EXPECT_FALSE(fs::exists(Entry()));
    EXPECT_EQ(read_text(List()), list);
    for (const auto& entry : fs::recursive_directory_iterator(home))
        EXPECT_EQ(entry.path().filename().string().rfind(".", 0), std::string::npos)
            << "temporary file left: " << entry.path();
}

TEST_F(DocumentType, AFileThatCannotBeReadStopsEverythingBeforeAWrite)
{
    fs::create_directories(List());  // a folder in the list's place
    const TTypeInstallResult result = Install(TTypeInstall::Everything);
    EXPECT_EQ(result.Status, platform::kIoError);
    EXPECT_EQ(result.FailedPath, List().string());
    EXPECT_FALSE(fs::exists(Package()));
    EXPECT_FALSE(fs::exists(Entry()));
}

TEST_F(DocumentType, ADatabaseToolThatFailsIsNoSuccess)
{
    const char* commands[] = {"false", "/nonexistent/update-mime-database"};
    for (const char* command : commands) {
        fs::remove_all(home / "mime");
        const TTypeInstallResult result = Install(TTypeInstall::OnlyMissing, command);
        EXPECT_EQ(result.Status, platform::kOk) << command;
        EXPECT_TRUE(result.Written) << command;
        EXPECT_FALSE(result.DatabaseUpdated) << command;
    }
}

// An installed application's type, menu entry and icons are the system's: start-up
// writes nothing, and Register MIME only makes its menu entry the preferred one,
// without a database to rebuild (a tool that could not run is not asked).
TEST_F(DocumentType, AnInstalledApplicationWritesNoTypeOfItsOwn)
{
    app.Installed = true;
    const TTypeInstallResult start = Install(TTypeInstall::OnlyMissing, "/nonexistent/update-mime-database");
    EXPECT_EQ(start.Status, platform::kOk);
    EXPECT_FALSE(start.Written);
    EXPECT_FALSE(fs::exists(home)) << "nothing at all at start-up";

    write_text(List(), "[Default Applications]\ntext/plain=editor.desktop;\n");
    const TTypeInstallResult command = Install(TTypeInstall::Everything, "/nonexistent/update-mime-database");
    ASSERT_EQ(command.Status, platform::kOk) << command.FailedPath;
    EXPECT_TRUE(command.Written);
    EXPECT_TRUE(command.DatabaseUpdated);
    EXPECT_EQ(read_text(List()),
              "[Default Applications]\ntext/plain=editor.desktop;\ntext/x-BASIC-source-code=kivo-basic.desktop;\n");
    EXPECT_FALSE(fs::exists(Package()));
    EXPECT_FALSE(fs::exists(Entry()));
    EXPECT_FALSE(fs::exists(LargeIcon()));
    EXPECT_FALSE(fs::exists(MiniIcon()));
    EXPECT_FALSE(fs::exists(home / "mime"));
}

// What a build folder's start or Register MIME wrote before it had names of its own:
// a package that gave every "*.bas" to this dialect and an entry that hid the menu
// entry. Both go, from an installed application too; files of the same names that
// hold anything else are the user's and stay.
TEST_F(DocumentType, WhatEarlierBuildsWroteUnderTheInstallationsNamesGoes)
{
    const std::string oldPackage = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                   "  <mime-type type=\"text/x-BASIC-source-code\">\n"
                                   "    <comment>BASIC Source Code</comment>\n"
                                   "    <sub-class-of type=\"text/plain\"/>\n"
                                   "    <glob pattern=\"*.bas\"/>\n"
                                   "    <glob pattern=\"*.BAS\" case-sensitive=\"true\"/>\n"
                                   "  </mime-type>\n"
                                   "</mime-info>\n";
    const std::string oldEntry =
        "[Desktop Entry]\nType=Application\nName=Kivo-BASIC\nComment=BASIC Source Code\n"
        "Exec=\"/home/me/my kivo/build/release/ui/kivo-basic\" %F\nMimeType=text/x-BASIC-source-code;\n"
        "Terminal=false\nNoDisplay=true\n";
    for (const bool installed : {false, true}) {
        app.Installed = installed;
        fs::remove_all(home);
        write_text(OldPackage(), oldPackage);
        write_text(OldEntry(), oldEntry);
        ASSERT_EQ(Install(TTypeInstall::OnlyMissing).Status, platform::kOk);
        EXPECT_FALSE(fs::exists(OldPackage())) << installed;
        EXPECT_FALSE(fs::exists(OldEntry())) << installed;
        const std::string globs = read_text(home / "mime/globs2");
        EXPECT_EQ(bas_globs(globs), installed ? "" : kPackageBasGlobs) << "the database rebuilt";

        const std::string own = oldPackage + "<!-- mine -->\n";
        const std::string ownEntry = oldEntry + "Icon=mine\n";
        write_text(OldPackage(), own);
        write_text(OldEntry(), ownEntry);
        ASSERT_EQ(Install(TTypeInstall::OnlyMissing).Status, platform::kOk);
        EXPECT_EQ(read_text(OldPackage()), own);
        EXPECT_EQ(read_text(OldEntry()), ownEntry);
    }
}

// The packages earlier build folders' starts wrote under the build's own name
// defined text/x-basic, gave every "*.bas" to text/plain, or typed texts of any name
// as lists by a number and a statement on one of their lines: a start puts the current
// one in its place, an installed application's start takes it away, so that it no
// longer stands over the installation's. A package of that name that holds anything
// else is the user's and stays.
TEST_F(DocumentType, AnEarlierBuildPackageIsReplaced)
{
    for (const char* fixture :
         {"kivo-basic-build-earlier.xml", "kivo-basic-build-bas-as-text.xml", "kivo-basic-build-statement-anywhere.xml",
          "kivo-basic-build-first-line-statement.xml"}) {
        const std::string earlier = read_text(test_paths::FixtureDir() + "/ui/" + fixture);
        ASSERT_TRUE(is_earlier_build_mime_package(earlier)) << fixture;
        for (const bool installed : {false, true}) {
            app.Installed = installed;
            fs::remove_all(home);
            write_text(Package(), earlier);
            const TTypeInstallResult result = Install(TTypeInstall::OnlyMissing);
            ASSERT_EQ(result.Status, platform::kOk);
            EXPECT_TRUE(result.DatabaseUpdated) << fixture << installed;
            if (installed)
                EXPECT_FALSE(fs::exists(Package())) << fixture;
            else
                EXPECT_EQ(read_text(Package()), basic_list_mime_package()) << fixture;
            EXPECT_EQ(bas_globs(read_text(home / "mime/globs2")), installed ? "" : kPackageBasGlobs)
                << fixture << installed;

            const std::string own = earlier + "<!-- mine -->\n";
            write_text(Package(), own);
            ASSERT_EQ(Install(TTypeInstall::OnlyMissing).Status, platform::kOk);
            EXPECT_EQ(read_text(Package()), own) << fixture << installed;
        }
    }
}

// Installed is where the installation's menu entry lies beside the program's data;
// a build folder has none, nor has a program beside an unrelated share folder.
TEST_F(DocumentType, InstalledIsToldByTheInstallationsMenuEntry)
{
    const fs::path prefix = home / "prefix";
    const fs::path appFolder = prefix / "lib" / "x" / "kivo";
    fs::create_directories(appFolder);
    const fs::path entry = appFolder / KIVO_INSTALLED_DATA_FROM_APP / "applications" / "kivo-basic.desktop";
    const std::string executable = (appFolder / "kivo-basic").string();
    EXPECT_FALSE(runs_installed(executable));
    write_text(entry, "[Desktop Entry]\n");
    EXPECT_TRUE(runs_installed(executable));
    fs::remove(entry);
    write_text(entry.parent_path() / "other.desktop", "[Desktop Entry]\n");
    EXPECT_FALSE(runs_installed(executable));
}

TEST(UserDataDirectory, XdgDataHomeOrTheHomesLocalShare)
{
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const std::string keepData = savedData ? savedData : "";
    const char* savedHome = std::getenv("HOME");
    const std::string keepHome = savedHome ? savedHome : "";
    struct Case {
        const char* data;  // null: unset
        const char* home;
        platform::status_t status;
        const char* path;
    };
    const Case cases[] = {
        {"/tmp/data/", "/home/me", platform::kOk, "/tmp/data"},
        {nullptr, "/home/me", platform::kOk, "/home/me/.local/share"},
        {"relative/data", "/home/me", platform::kOk, "/home/me/.local/share"},
        {nullptr, "", platform::kError, ""},
    };
    for (const Case& c : cases) {
        if (c.data)
            ::setenv("XDG_DATA_HOME", c.data, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", c.home, 1);
        std::string path;
        EXPECT_EQ(user_data_directory(&path), c.status) << c.path;
        if (c.status == platform::kOk) {
            EXPECT_EQ(path, c.path);
        }
    }
    if (savedData)
        ::setenv("XDG_DATA_HOME", keepData.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    if (savedHome)
        ::setenv("HOME", keepHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

// The database's updater begins with the stop signals as they were before this
// process blocked them to read them itself: it can still be ended by them. It reports
// its blocked mask beside the folder it is given (a Python script: a shell would clear
// the mask itself).
TEST(MimeDatabaseUpdate, TheUpdaterBeginsWithTheStopSignalsLetThrough)
{
    const TTempFolder folder("kivo-updater-mask");
    const fs::path updater = folder.Path() / "updater";
    std::ofstream(updater) << "#!/usr/bin/python3\n"
                              "import sys\n"
                              "report = [l for l in open('/proc/self/status') if l.startswith('SigBlk')]\n"
                              "open(sys.argv[1] + '.mask', 'w').write(report[0])\n";
    fs::permissions(updater, fs::perms::owner_all);
    sigset_t before;
    pthread_sigmask(SIG_SETMASK, nullptr, &before);
    {
        const platform::StopSignals signals;
        EXPECT_EQ(update_mime_database(folder.Path().string(), updater.string()), platform::kOk);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    std::string report;
    std::getline(std::ifstream(folder.Path() / "mime.mask"), report);
    ASSERT_EQ(report.rfind("SigBlk:\t", 0), 0u) << report;
    const uint64_t blocked = std::stoull(report.substr(8), nullptr, 16);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        EXPECT_EQ(blocked & (uint64_t{1} << (signal - 1)), 0u) << strsignal(signal) << " blocked: " << report;
}

}  // namespace
