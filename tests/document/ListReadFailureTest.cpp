// Why a list cannot be read, as its alert says: not found, a folder, no permission,
// not a regular file, or the system's own words for another error.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "document/ListFileReader.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(ListReadFailure, TheAlertSaysWhyTheListCannotBeRead)
{
    TTempFolder temp("kivo-read-failure");
    const fs::path folder = temp.Path() / "FOLDER.BAS";
    const fs::path pipe = temp.Path() / "PIPE.BAS";
    const fs::path file = temp.Path() / "FILE.BAS";
    fs::create_directories(folder);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::ofstream(file) << "10 END\n";
    struct Case {
        const char* name;
        std::string path;
        std::string alert;
    };
    const Case cases[] = {
        {"missing", (temp.Path() / "NONE.BAS").string(),
         "The list " + (temp.Path() / "NONE.BAS").string() + " cannot be loaded: there is no such file."},
        {"under a file", (file / "A.BAS").string(),
         "The list " + (file / "A.BAS").string() + " cannot be loaded: there is no such file."},
        {"a folder", folder.string(), "The list " + folder.string() + " cannot be loaded: it is a folder."},
        {"a pipe", pipe.string(),
         "The list " + pipe.string() + " cannot be loaded: it is not a regular file (a device, a pipe or a socket)."},
    };
    for (const Case& c : cases) {
        const TListFileRead read = read_list_file(c.path, 0, true);
        EXPECT_FALSE(read.Loaded) << c.name;
        EXPECT_EQ(read.Alert, c.alert) << c.name;
    }
}

// The errors of opening a file that is there: the permission the user lacks, and any
// other in the system's words. (Root reads every file, so these are told from errno.)
TEST(ListReadFailure, AnErrorOfTheSystemIsToldAsIs)
{
    TTempFolder temp("kivo-read-errno");
    const fs::path file = temp.Path() / "FILE.BAS";
    std::ofstream(file) << "10 END\n";
    struct Case {
        int error;
        TListReadFailure failure;
    };
    const Case cases[] = {
        {EACCES, TListReadFailure::NoPermission}, {EPERM, TListReadFailure::NoPermission},
        {ENOENT, TListReadFailure::NotFound},     {EIO, TListReadFailure::Unreadable},
        {EMFILE, TListReadFailure::Unreadable},
    };
    for (const Case& c : cases) EXPECT_EQ(list_read_failure(file.string(), c.error), c.failure) << c.error;
    EXPECT_EQ(list_read_failure_alert("/x/A.BAS", TListReadFailure::NoPermission, EACCES),
              "The list /x/A.BAS cannot be loaded: you have no permission to read it.");
    EXPECT_EQ(list_read_failure_alert("/x/A.BAS", TListReadFailure::Unreadable, EIO),
              "The list /x/A.BAS cannot be loaded: Input/output error.");
}

// A file the user may not read, read for real: root reads every file, so there the
// permission's words are shown from errno alone (above).
TEST(ListReadFailure, AFileTheUserMayNotReadSaysSo)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TTempFolder temp("kivo-read-denied");
    const fs::path file = temp.Path() / "FILE.BAS";
    std::ofstream(file) << "10 END\n";
    fs::permissions(file, fs::perms::none);
    const TListFileRead read = read_list_file(file.string(), 0, true);
    fs::permissions(file, fs::perms::owner_all);
    EXPECT_EQ(read.Alert, "The list " + file.string() + " cannot be loaded: you have no permission to read it.");
}

}  // namespace
