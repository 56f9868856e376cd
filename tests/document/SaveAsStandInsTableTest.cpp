// Every byte from 0x80 to 0xFF, alone, beside ASCII, beside kanji and beside each
// other, in a Shift-JIS, JIS and UTF-8 list saved as each other encoding with Save
// Anyway, with the look-alikes of "Cv98" and without: the file read back shows what the
// editor showed, character for character. Each stand-in is there as its own code where
// the encoding saved has it, else as one mark (what the list reader shows for its code,
// or 〓 where the encoding saved cannot hold that), and the question counted every mark
// written but the character a code is in its own encoding. Shift-JIS and JIS lists go
// to each other and back byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document/ListCodes.h"
#include "document/ListDocument.h"
#include "document/ListLineEncoder.h"
#include "document/ListQuestions.h"
#include "document/ListText.h"
#include "foundation/Common.h"
#include "listfiles/ListLoader.h"
#include "listfiles/Utf8Repair.h"
#include "platform/TextEncoding.h"
#include "tests/TempFolder.h"
#include "tests/document/ListFolderTest.h"

namespace {

namespace fs = std::filesystem;

struct TEncodingCase {
    const char* name;
    int32_t encoding;
};

const TEncodingCase ENCODINGS[] = {
    {"Shift-JIS", LIST_ENCODING_SHIFT_JIS},
    {"JIS", LIST_ENCODING_JIS},
    {"UTF-8", LIST_ENCODING_UTF8},
};

std::vector<std::string> characters_of(const std::string& text)
{
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = std::max<std::size_t>(1, well_formed_utf8_length(text, at));
        characters.push_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

std::string file_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A list of one PRINT line for each run of bytes, CR LF after each.
std::string list_of(const std::vector<std::string>& runs)
{
    std::string list;
    int number = 10;
    for (const std::string& run : runs) {
        list += std::to_string(number) + " PRINT \"" + run + "\"\r\n";
        number += 10;
    }
    return list;
}

std::vector<std::string> single_bytes()
{
    std::vector<std::string> runs;
    for (int byte = 0x80; byte <= 0xFF; ++byte) runs.emplace_back(1, static_cast<char>(byte));
    return runs;
}

std::vector<std::string> byte_pairs()
{
    std::vector<std::string> runs;
    for (int first = 0x80; first <= 0xFF; ++first) {
        for (int second = 0x80; second <= 0xFF; ++second)
            runs.push_back(std::string{static_cast<char>(first), static_cast<char>(second)});
    }
    return runs;
}

// The lines of `text` every character of which is a stand-in or one that `encoding`
// can write: a character the saved encoding lacks (é of a UTF-8 list saved as
// Shift-JIS) refuses the whole save, which is another question than the stand-ins'.
std::string savable_lines(const std::string& text, int32_t encoding)
{
    const TListLineEncoder encoder(encoding);
    std::string kept;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        bool savable = true;
        for (const std::string& character : characters_of(line))
            savable = savable && (list_code_at(character, 0) || encoder.Encode(character).Encoded);
        if (savable) kept += line + "\n";
    }
    return kept;
}

// Sets the preference "Cv98" for a scope.
class TConvertPc98Setting {
public:
    explicit TConvertPc98Setting(bool convert) : mBefore(gPrefs.ConvertPC98Chars.load())
    {
        gPrefs.ConvertPC98Chars = convert;
    }
    ~TConvertPc98Setting() { gPrefs.ConvertPC98Chars = mBefore; }
    TConvertPc98Setting(const TConvertPc98Setting&) = delete;
    TConvertPc98Setting& operator=(const TConvertPc98Setting&) = delete;

private:
    bool mBefore;
};

// 漢 and 字 in each encoding.
struct TKanjiBytes {
    int32_t encoding;
    const char* before;
    const char* after;
};

// clang-format off
const TKanjiBytes KANJI[] = {
    {LIST_ENCODING_SHIFT_JIS, "\x8A\xBF",             "\x8E\x9A"},
    {LIST_ENCODING_JIS,       "\x1B$B\x34\x41\x1B(B", "\x1B$B\x3B\x7A\x1B(B"},
    {LIST_ENCODING_UTF8,      "\xE6\xBC\xA2",         "\xE5\xAD\x97"},
};
// clang-format on

const TKanjiBytes& kanji_of(int32_t encoding)
{
    for (const TKanjiBytes& kanji : KANJI)
        if (kanji.encoding == encoding) return kanji;
    return KANJI[0];
}

// The runs of one group, in the bytes of `encoding`.
std::vector<std::string> group_runs(const std::string& group, int32_t encoding)
{
    if (group == "in pairs") return byte_pairs();
    std::vector<std::string> runs = single_bytes();
    for (std::string& run : runs) {
        if (group == "beside ASCII") run = "A" + run + "B";
        if (group == "beside kanji") run = kanji_of(encoding).before + run + kanji_of(encoding).after;
    }
    return runs;
}

// The runs of `group` (Shift-JIS) whose high byte Shift-JIS reads alone: a lead byte
// before a trail byte is one character with it, which JIS may not have.
std::vector<std::string> lone_in_shift_jis(const std::string& group)
{
    const std::size_t at = group == "alone" ? 0 : group == "beside ASCII" ? 1 : 2;
    std::vector<std::string> lone;
    for (const std::string& run : group_runs(group, LIST_ENCODING_SHIFT_JIS)) {
        const auto byte = static_cast<unsigned char>(run[at]);
        const auto next = static_cast<unsigned char>(at + 1 < run.size() ? run[at + 1] : '"');
        if (!platform::is_sjis_lead(byte) || !platform::is_sjis_trail(next)) lone.push_back(run);
    }
    return lone;
}

TEST(SaveAsStandIns, EveryHighByteIsWrittenAsItselfOrACountedMark)
{
    const TTempFolder folder("kivo-stand-in-table");
    for (const bool convertPc98 : {false, true}) {
        const TConvertPc98Setting setting(convertPc98);
        for (const std::string group : {"alone", "beside ASCII", "beside kanji", "in pairs"}) {
            for (const TEncodingCase& from : ENCODINGS) {
                // The look-alikes are a JIS list's alone.
                if (convertPc98 && from.encoding != LIST_ENCODING_JIS) continue;
                for (const TEncodingCase& to : ENCODINGS) {
                    if (from.encoding == to.encoding) continue;
                    SCOPED_TRACE(std::string(from.name) + " saved as " + to.name + ", bytes " + group +
                                 (convertPc98 ? ", Cv98" : ""));
                    const fs::path source = folder.Path() / "SOURCE.BAS";
                    std::ofstream(source, std::ios::binary) << list_of(group_runs(group, from.encoding));
                    TPlainListText text;
                    TScriptedListAsker asker;
                    TListDocument document(text, asker);
                    ASSERT_TRUE(document.OpenList(source.string(), from.encoding, nullptr));
                    document.SetFile(source.string());
                    // The lines the saved encoding can write, the stand-ins among them.
                    text.ReplaceAll(savable_lines(text.Text(), to.encoding));
                    const std::string shown = text.Text();
                    const TListCodec codec = document.ListCodec();
                    // The codes as the list reads them without the look-alikes: a code that
                    // is a character there (the second code of one) is written as it.
                    const TListCodec plainCodec(codec.Encoder(), false);
                    asker.Answers = {1};  // Save Anyway

                    const fs::path saved = folder.Path() / "SAVED.BAS";
                    fs::remove(saved);
                    ASSERT_TRUE(document.SaveAs(saved.string(), TListSaveFormat{to.encoding, false}))
                        << (asker.Errors.empty() ? "" : asker.Errors[0])
                        << (asker.Questions.empty() ? "" : asker.Questions.back().Text);
                    TPlainListText readText;
                    TScriptedListAsker readAsker;
                    TListDocument read(readText, readAsker);
                    ASSERT_TRUE(read.OpenList(saved.string(), to.encoding, nullptr));
                    EXPECT_EQ(readText.Text(), text.Text()) << "the editor shows other than the file holds";

                    // Shift-JIS and JIS write the yen sign and the overline as JIS Roman's
                    // codes, which the editor shows as read once saved.
                    const std::vector<std::string> before =
                        characters_of(writes_jis_roman_signs(to.encoding) ? jis_roman_signs_as_read(shown) : shown);
                    const std::vector<std::string> after = characters_of(readText.Text());
                    ASSERT_EQ(after.size(), before.size()) << "a stand-in was dropped or merged";
                    long marks = 0;
                    long kept = 0;
                    for (std::size_t i = 0; i < before.size(); ++i) {
                        const std::optional<uint32_t> code = list_code_at(before[i], 0);
                        if (!code) {
                            ASSERT_EQ(after[i], before[i]) << "character " << i;
                            continue;
                        }
                        if (after[i] == before[i]) {
                            // The same code, read back from the file saved.
                            EXPECT_NE(to.encoding, LIST_ENCODING_UTF8) << list_code_name(*code);
                            ++kept;
                            continue;
                        }
                        const std::string mark = codec.ShownForm(*code);
                        EXPECT_TRUE(after[i] == mark || after[i] == kUnconvertibleMark)
                            << "the code " << list_code_name(*code) << " became \"" << after[i] << "\", shown \""
                            << mark << '"';
                        if (!plainCodec.ShowsOwnCharacter(*code) || after[i] != plainCodec.ShownForm(*code)) ++marks;
                    }
                    // Shift-JIS and JIS have every single byte: a JIS list's look-alikes
                    // are written as their codes, not as the ASCII they look like.
                    if (group == "alone" && from.encoding != LIST_ENCODING_UTF8 && to.encoding != LIST_ENCODING_UTF8) {
                        EXPECT_EQ(marks, 0) << kept << " kept";
                    }
                    if (marks == 0) {
                        EXPECT_TRUE(asker.Questions.empty());
                        continue;
                    }
                    ASSERT_EQ(asker.Questions.size(), 1u);
                    const std::string count = marks == 1 ? "one code" : std::to_string(marks) + " codes";
                    EXPECT_NE(asker.Questions[0].Text.find("cannot hold " + count + " of this list"), std::string::npos)
                        << asker.Questions[0].Text.substr(0, 120);
                }
            }
        }
    }
}

// A Shift-JIS list of every high byte saved as JIS and that saved as Shift-JIS again is
// the list it was, byte for byte, without a question; so is a JIS list of every high
// byte alone through Shift-JIS, with the look-alikes and without.
TEST(SaveAsStandIns, ShiftJisAndJisRoundTripByteForByte)
{
    const TTempFolder folder("kivo-stand-in-round-trip");
    for (const bool convertPc98 : {false, true}) {
        const TConvertPc98Setting setting(convertPc98);
        for (const std::string group : {"alone", "beside ASCII", "beside kanji"}) {
            SCOPED_TRACE(group + (convertPc98 ? ", Cv98" : ""));
            const std::string shiftJis = list_of(lone_in_shift_jis(group));
            const TListSavedAs jis =
                open_and_save_as(folder.Path(), shiftJis, LIST_ENCODING_SHIFT_JIS, LIST_ENCODING_JIS);
            const TListSavedAs back =
                open_and_save_as(folder.Path(), jis.Saved, LIST_ENCODING_JIS, LIST_ENCODING_SHIFT_JIS);
            EXPECT_TRUE(jis.Questions.empty() && back.Questions.empty());
            EXPECT_EQ(back.Saved, shiftJis);
        }
        const std::string jis = list_of(group_runs("alone", LIST_ENCODING_JIS));
        const TListSavedAs shiftJis = open_and_save_as(folder.Path(), jis, LIST_ENCODING_JIS, LIST_ENCODING_SHIFT_JIS);
        const TListSavedAs back =
            open_and_save_as(folder.Path(), shiftJis.Saved, LIST_ENCODING_SHIFT_JIS, LIST_ENCODING_JIS);
        EXPECT_TRUE(shiftJis.Questions.empty() && back.Questions.empty());
        EXPECT_EQ(shiftJis.Saved, jis) << "Shift-JIS has every byte of the JIS list";
        EXPECT_EQ(back.Saved, jis);
    }
}

// The question quotes the line as it would be written, one mark for each code (0xFE
// among them) as a run reads it, and the file holds just those.
TEST(SaveAsStandIns, TheQuestionQuotesEveryMarkItWillWrite)
{
    const TTempFolder folder("kivo-stand-in-quote");
    const fs::path source = folder.Path() / "FIVE.BAS";
    std::ofstream(source, std::ios::binary) << "10 REM\r\n30 PRINT \"\x80\xA0\xFD\xFE\xFF\"\r\n";
    TPlainListText text;
    TScriptedListAsker asker;
    TListDocument document(text, asker);
    ASSERT_TRUE(document.OpenList(source.string(), LIST_ENCODING_SHIFT_JIS, nullptr));
    document.SetFile(source.string());
    EXPECT_EQ(document.SavedAsText(), "Shift-JIS, CR LF, 5 characters kept as their codes");
    asker.Answers = {1};
    const fs::path saved = folder.Path() / "SAVED.BAS";
    ASSERT_TRUE(document.SaveAs(saved.string(), TListSaveFormat{LIST_ENCODING_UTF8, false}));
    ASSERT_EQ(asker.Questions.size(), 1u);
    const std::string& question = asker.Questions[0].Text;
    const std::string geta = kUnconvertibleMark;
    const std::string line = "30 PRINT \"" + geta + geta + geta + geta + geta + "\"";
    // A run reads the list so too.
    EXPECT_EQ(document.ShownText(text.Text()), "10 REM\n" + line + "\n");
    EXPECT_NE(question.find("cannot hold 5 codes"), std::string::npos) << question;
    EXPECT_NE(question.find("\n\n" + line + "\n\n"), std::string::npos) << question;
    EXPECT_EQ(file_bytes(saved), "10 REM\n" + line + "\n");
}

// A Shift-JIS code without a Unicode form that JIS has too is written in its JIS
// code, without a question: the JIS list shows the same stand-in.
TEST(SaveAsStandIns, ACodeTheOtherEncodingHasIsWrittenAsThatCode)
{
    const TTempFolder folder("kivo-stand-in-kept");
    const fs::path source = folder.Path() / "BOX.BAS";
    std::ofstream(source, std::ios::binary) << "10 PRINT \"\x86\xA2\"\r\n";
    TPlainListText text;
    TScriptedListAsker asker;
    TListDocument document(text, asker);
    ASSERT_TRUE(document.OpenList(source.string(), LIST_ENCODING_SHIFT_JIS, nullptr));
    const std::string shown = text.Text();
    ASSERT_EQ(shown, "10 PRINT \"" + list_code_text(0x86A2) + "\"\n");
    const fs::path saved = folder.Path() / "JIS.BAS";
    ASSERT_TRUE(document.SaveAs(saved.string(), TListSaveFormat{LIST_ENCODING_JIS, false}));
    EXPECT_TRUE(asker.Questions.empty());
    const std::optional<uint32_t> pair = jis_of_shift_jis(0x86A2);
    ASSERT_TRUE(pair);
    const std::string jis{static_cast<char>(*pair >> 8), static_cast<char>(*pair & 0xFF)};
    EXPECT_EQ(file_bytes(saved), "10 PRINT \"\x1B$B" + jis + "\x1B(B\"\r\n");
    EXPECT_EQ(text.Text(), shown);
}

}  // namespace
