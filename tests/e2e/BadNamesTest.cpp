// OPEN, RUN "file" and CHAIN resolve a file name in its drive folder the same way: a
// name that is empty, leads out of the folder (a "..", an absolute path, a link), names
// something that is no regular file or holds a control byte gets the same run-time
// error from each of them, and nothing outside the drives changes.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/FixtureDrives.h"
#include "tests/e2e/HeadlessProcess.h"

namespace {

using fixture_drives::TFixtureDrives;

struct TBadName {
    const char* what;
    const char* expression;  // the name, as a BASIC expression
    const char* error;
    bool missing;  // names nothing: OUTPUT would make it
};

// clang-format off
const TBadName BAD_NAMES[] = {
    {"empty",                   "\"\"",                   "File not found",   false},
    {"a drive and no name",     "\"1:\"",                 "File not found",   false},
    {"missing",                 "\"1:NONE.BAS\"",         "File not found",   true},
    {"up and out",              "\"1:../outside.txt\"",   "Cannot open file", false},
    {"absolute",                "\"/etc/hostname\"",      "Cannot open file", false},
    {"a link out",              "\"3:OUTLINK\"",          "Cannot open file", false},
    {"an absolute link",        "\"3:ABSLINK\"",          "Cannot open file", false},
    {"through a link up",       "\"3:UPDIR/outside.txt\"", "Cannot open file", false},
    {"a FIFO",                  "\"3:FIFO\"",             "Cannot open file", false},
    {"a folder",                "\"3:SUB\"",              "Cannot open file", false},
    {"a control byte",          "\"1:A\"+CHR$(9)",        "Cannot open file", false},
};
// clang-format on

const char* const STATEMENTS[] = {
    "OPEN N$ FOR INPUT AS #1", "OPEN N$ FOR OUTPUT AS #1", "OPEN N$ AS #1", "RUN N$", "CHAIN N$", "CHAIN MERGE N$",
};

TEST(BadNames, OpenRunAndChainGiveTheSameError)
{
    for (const TBadName& name : BAD_NAMES) {
        for (const std::string statement : STATEMENTS) {
            const bool creates = statement.find("OPEN") == 0 && statement.find("FOR INPUT") == std::string::npos;
            if (name.missing && creates) continue;
            SCOPED_TRACE(std::string(name.what) + ": " + statement);
            TFixtureDrives drives;
            const auto list = drives.Root / "list.bas";
            std::ofstream(list, std::ios::binary)
                << "10 N$=" << name.expression << "\n20 " << statement << "\n30 PRINT \"accepted\"\n";
            const auto before = drives.Surroundings();
            std::vector<std::string> args;
            for (int d = 1; d <= 3; ++d) {
                args.push_back("--drive");
                args.push_back(std::to_string(d) + "=" + drives.Drive(d).string());
            }
            args.push_back(list.string());
            const THeadlessOutcome outcome = run_headless_process(args);
            EXPECT_EQ(outcome.status, 1) << outcome.err;
            EXPECT_EQ(outcome.out, std::string(name.error) + " in 20\nOk\n");
            EXPECT_EQ(drives.Written(), "");
            EXPECT_EQ(drives.Surroundings(), before);
        }
    }
}

}  // namespace
