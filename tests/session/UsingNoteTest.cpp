// The note's part on PRINT USING formats: without the old-listings setting it names
// each format written as a text that holds more than "#" fields, once, with the line
// of its first use; a long format by its beginning.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/UsingNote.h"

namespace {

const char* const TAIL = " only \"#\" fields here; the old-listings setting reads the whole format";

TEST(UsingNote, NamesFormatsThatHoldMoreThanHashes)
{
    const std::vector<TUsingFormatUse> formats = {
        {"No ### pts", "10"},
        {"###.##", "20"},
        {"error '@' in ###", "40"},
        {"[&  &] costs \\\\#,###.## each, or more", ""},
    };
    EXPECT_EQ(with_using_note("", formats, false),
              std::string("PRINT USING \"###.##\" (line 20), \"error '@' in ###\" (line 40) and "
                          "\"[&  &] costs \\\\#,###.## ...\" know") +
                  TAIL);
    EXPECT_EQ(with_using_note("DRAW (line 5) does nothing here", {{"+##", "7"}}, false),
              std::string("DRAW (line 5) does nothing here; PRINT USING \"+##\" (line 7) knows") + TAIL);
}

TEST(UsingNote, NamesAFormatOnceAndCountsThoseBeyondEight)
{
    std::vector<TUsingFormatUse> formats = {{"#.#", "10"}, {"#.#", "20"}};
    EXPECT_EQ(with_using_note("", formats, false), std::string("PRINT USING \"#.#\" (line 10) knows") + TAIL);
    for (int i = 0; i < 10; ++i) formats.push_back({"#." + std::string(static_cast<size_t>(i + 2), '#'), "30"});
    const std::string note = with_using_note("", formats, false);
    EXPECT_NE(note.find("\"#.########\" (line 30) and 3 more formats know"), std::string::npos) << note;
}

TEST(UsingNote, SaysNothingUnderTheSettingOrForHashesOnly)
{
    EXPECT_EQ(with_using_note("", {{"###.##", "20"}}, true), "");
    EXPECT_EQ(with_using_note("KILL (line 3) does nothing here", {{"###.##", "20"}}, true),
              "KILL (line 3) does nothing here");
    EXPECT_EQ(with_using_note("", {{"Total: ### points", "20"}}, false), "");
}

TEST(UsingNote, CutsALongFormatBetweenCharacters)
{
    // 22 bytes of ASCII, then a three-byte kanji across the 24-byte mark.
    const std::string note = with_using_note("", {{"#.## 12345678901234567漢字", "9"}}, false);
    EXPECT_EQ(note.substr(0, note.find(" know")), "PRINT USING \"#.## 12345678901234567...\" (line 9)");
}

}  // namespace
