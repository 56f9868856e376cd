// The word a compile error names, where it stands at a character beyond ASCII: the
// note, the alert and the status bar name the whole character (a kanji, a kana, a sign,
// a graphic) from a UTF-8 or a Shift-JIS list, in both modes, and every message is
// valid UTF-8 with the setting and without it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/e2e/HeadlessProcess.h"

namespace {

struct TCharacter {
    const char* text;      // as the message names it
    const char* shiftJis;  // its bytes in a Shift-JIS list; null where it has none there
};

const TCharacter BEYOND_ASCII[] = {
    {"漢", "\x8A\xBF"}, {"ｱ", "\xB1"},  {"ア", "\x83\x41"}, {"①", "\x87\x40"},
    {"¥", nullptr},     {"é", nullptr}, {"█", nullptr},
};

// Statements that fail at the character; %s stands for it.
const char* const FAILING_STATEMENTS[] = {"PRINT 1%s2", "GOTO %s", "PRINT A%s", "%s", "FOR %s=1 TO 2"};

bool is_whole_utf8(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                 : 0;
        if (length == 0 || at + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return false;
        }
        at += length;
    }
    return true;
}

std::string line_with_character(const char* statement, const std::string& character)
{
    std::string line(statement);
    line.replace(line.find("%s"), 2, character);
    return "10 " + line + "\r\n";
}

TEST(ErrorWords, AnErrorAtACharacterBeyondAsciiNamesItWhole)
{
    const TTempFolder folder("kivo-error-words");
    const std::string list = (folder.Path() / "L.BAS").string();
    for (const TCharacter& c : BEYOND_ASCII) {
        for (const char* statement : FAILING_STATEMENTS) {
            for (const bool shiftJis : {false, true}) {
                if (shiftJis && c.shiftJis == nullptr) continue;
                std::ofstream(list, std::ios::binary) << line_with_character(statement, shiftJis ? c.shiftJis : c.text);
                for (const char* mode : {"dos", "disk", ""}) {
                    std::vector<std::string> args = {"--encoding", shiftJis ? "sjis" : "utf8"};
                    if (*mode != '\0') args.insert(args.end(), {"--old-listings", "--mode", mode});
                    args.push_back(list);
                    const THeadlessOutcome outcome = run_headless_process(args);
                    const std::string what =
                        line_with_character(statement, c.text) + (shiftJis ? " (Shift-JIS) " : " ") + mode;
                    EXPECT_TRUE(is_whole_utf8(outcome.out)) << what << ": " << outcome.out;
                    EXPECT_TRUE(is_whole_utf8(outcome.err)) << what << ": " << outcome.err;
                    // With the setting the note names the word; without it the error has none.
                    if (*mode != '\0') {
                        EXPECT_NE(outcome.err.find(std::string("Syntax error at ") + c.text + ")"), std::string::npos)
                            << what << ": " << outcome.err;
                    }
                }
            }
        }
    }
}

}  // namespace
