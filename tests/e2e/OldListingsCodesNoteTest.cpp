// The note before an old-listings run names, with their lines, the codes of the list's
// texts that the run's mode holds as the geta mark (〓), and in DOS-BASIC mode the lines
// whose one-byte codes stand side by side as a Shift-JIS pair, which the screen shows as
// one kanji; a list whose texts show as they are gets no such note.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/e2e/HeadlessProcess.h"

namespace {

struct TCodesNoteCase {
    const char* list;
    const char* encoding;
    const char* mode;
    const char* note;  // a part of the note; empty: no note on codes
};

// clang-format off
const TCodesNoteCase CODES_NOTE_CASES[] = {
    {"10 PRINT \"\xFA\x4A\xFA\x5C\":PRINT \"\x8A\xBF\"\r\n20 PRINT \"\xF0\x40\"\r\n", "sjis", "disk",
     "FA 4A (line 10), FA 5C (line 10) and F0 40 (line 20) have no JIS code: DISK-BASIC mode holds 〓 for them"},
    {"10 PRINT \"\xFA\x4A\xFA\x5C\":PRINT \"\x8A\xBF\"\r\n20 PRINT \"\xF0\x40\"\r\n", "sjis", "dos", ""},
    {"10 PRINT \"漢字ｱ\"\n20 PRINT \"纊\"\n", "utf8", "disk", ""},
    {"10 PRINT \"漢\";\"😀\"\n", "utf8", "dos", "😀 (line 10) has no code on the PC-98: the run holds 〓 for it"},
    {"10 PRINT \"██\"\n20 PRINT \"█A\"\n30 PRINT \"A█\"\n", "utf8", "dos",
     "Lines 10 and 20 print one-byte codes side by side that DOS-BASIC mode shows as one kanji, as the PC-98 did"},
    {"10 PRINT \"██\"\n", "utf8", "disk", ""},
    {"10 PRINT \"█\";\"█\"\n20 PRINT \"ｱ█\"\n", "utf8", "dos", ""},
};
// clang-format on

TEST(OldListingsCodesNote, NamesEachCodeShownOtherwiseWithItsLine)
{
    for (const TCodesNoteCase& c : CODES_NOTE_CASES) {
        const TTempFolder folder("kivo-codes-note");
        const std::string list = (folder.Path() / "L.BAS").string();
        std::ofstream(list, std::ios::binary) << c.list;
        const THeadlessOutcome outcome =
            run_headless_process({"--old-listings", "--encoding", c.encoding, "--mode", c.mode, list});
        const std::string what = std::string(c.list) + " (" + c.encoding + ", " + c.mode + ")";
        if (*c.note == '\0') {
            EXPECT_EQ(outcome.err.find("〓 for"), std::string::npos) << what << outcome.err;
            EXPECT_EQ(outcome.err.find("side by side"), std::string::npos) << what << outcome.err;
        } else {
            EXPECT_NE(outcome.err.find(std::string("kivo-headless: ") + c.note), std::string::npos)
                << what << outcome.err;
        }
    }
}

}  // namespace
