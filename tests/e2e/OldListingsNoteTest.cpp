// The note before a run: one line on the driver's error stream when the program uses
// a statement that does nothing under the current setting, and no line at all when
// everything it uses works, whichever the setting.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/HeadlessProcess.h"

namespace {

namespace fs = std::filesystem;

struct TNoteCase {
    const char* program;
    bool oldListings;
    const char* note;  // the whole line, without the driver's prefix; empty: none
};

const TNoteCase NOTE_CASES[] = {
    {"10 PRINT \"plain\"\n", false, ""},
    {"10 PRINT \"plain\"\n", true, ""},
    {"10 ON ERROR GOTO 30:A=1/0\n20 END\n30 RESUME NEXT\n", true, ""},
    {"10 PLAY \"XA$;\"\n", false, ""},
    {"10 CLS:DRAW \"U4\"\n", true, "DRAW (line 10) does nothing here"},
    {"10 ON ERROR GOTO 20\n20 KILL \"A\":DRAW \"U4\"\n", false,
     "ON ERROR GOTO (line 10), KILL (line 20) and DRAW (line 20) do nothing here; the old-listings setting makes ON "
     "ERROR GOTO and KILL work"},
    // DEF SEG and PEEK read the text screen's memory, and nothing else.
    {"10 DEF SEG=&HA000:A=PEEK(0)\n20 DEF SEG=&HA200:B=PEEK(1)\n", true, ""},
    {"10 A=PEEK(I)\n20 DEF SEG=&HA000\n", false, ""},
    {"10 DEF SEG=0:A=PEEK(&HA0000)\n", true, ""},
    {"10 DEF SEG=&H60:PRINT PEEK(&H52A)\n", true, "DEF SEG (line 10) and PEEK (line 10) do nothing here"},
    {"10 DEF SEG=0:A=PEEK(&HA0000)\n20 B=PEEK(&H400)\n", false, "PEEK (line 20) does nothing here"},
    {"10 S=&HA000:DEF SEG=S\n", true, "DEF SEG (line 10) does nothing here"},
};

TEST(OldListingsNote, OneLineBeforeTheRunOrNone)
{
    int n = 0;
    for (const TNoteCase& c : NOTE_CASES) {
        const fs::path list = fs::temp_directory_path() /
                              ("kivo-old-note-" + std::to_string(::getpid()) + "-" + std::to_string(n++) + ".bas");
        std::ofstream(list, std::ios::binary) << c.program;
        std::vector<std::string> args;
        if (c.oldListings) args.push_back("--old-listings");
        args.push_back(list.string());
        const THeadlessOutcome outcome = run_headless_process(args);
        fs::remove(list);
        const std::string prefix = "kivo-headless: ";
        std::vector<std::string> notes;
        for (size_t at = 0; (at = outcome.err.find(prefix, at)) != std::string::npos;) {
            const size_t end = outcome.err.find('\n', at);
            const std::string line = outcome.err.substr(at + prefix.size(), end - at - prefix.size());
            if (line.find("nothing here") != std::string::npos) notes.push_back(line);
            at = end;
        }
        if (*c.note == '\0') {
            EXPECT_TRUE(notes.empty()) << c.program << outcome.err;
        } else {
            EXPECT_EQ(notes, std::vector<std::string>{c.note}) << c.program << outcome.err;
        }
    }
}

}  // namespace

namespace {

// CHAIN MERGE replaces the list's line 30 with the merged one. Under the setting that is
// what the merge is for, and the note names no line written twice; without it both
// lines run, and the note says so.
TEST(OldListingsNote, AMergedLineThatReplacesOneIsNotWrittenTwice)
{
    const fs::path folder = fs::temp_directory_path() / ("kivo-old-merge-" + std::to_string(::getpid()));
    for (const bool oldListings : {true, false}) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path list = folder / "MAIN.BAS";
        std::ofstream(list, std::ios::binary)
            << "10 OPEN \"1:M4.BAS\" FOR OUTPUT AS #1\n"
               "20 PRINT #1,\"30 PRINT \";CHR$(34);\"merged\";CHR$(34);\":END\":PRINT #1,\"40 PRINT 4\":CLOSE #1\n"
               "25 CHAIN MERGE \"1:M4.BAS\",30\n"
               "30 PRINT \"old line 30\"\n";
        std::vector<std::string> args;
        if (oldListings) args.push_back("--old-listings");
        for (const std::string& arg : {std::string("--drive"), "1=" + folder.string(), list.string()})
            args.push_back(arg);
        const THeadlessOutcome outcome = run_headless_process(args);
        const bool named = outcome.err.find("Line 30 is written more than once") != std::string::npos;
        EXPECT_EQ(named, !oldListings) << outcome.err;
        if (oldListings) {
            EXPECT_EQ(outcome.out, "merged\nOk\n") << outcome.err;
        }
    }
    fs::remove_all(folder);
}

}  // namespace
