// Every byte from 0x80 to 0xFF, alone and beside each other, in a Shift-JIS, JIS and
// UTF-8 list saved as each other encoding with Save Anyway: the file read back shows
// what the editor showed, character for character. Each stand-in is there as itself
// or as one mark (what the list reader shows for its code, or 〓 where the encoding
// saved cannot hold that), and the question counted every mark written but those
// that are characters of their own.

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
#include "listfiles/ListLoader.h"
#include "listfiles/Utf8Repair.h"
#include "tests/TempFolder.h"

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

TEST(SaveAsStandIns, EveryHighByteReadsBackAsTheEditorShowedIt)
{
    const TTempFolder folder("kivo-stand-in-table");
    for (const auto& [group, runs] : {std::pair{"alone", single_bytes()}, std::pair{"in pairs", byte_pairs()}}) {
        for (const TEncodingCase& from : ENCODINGS) {
            for (const TEncodingCase& to : ENCODINGS) {
                if (from.encoding == to.encoding) continue;
                SCOPED_TRACE(std::string(from.name) + " saved as " + to.name + ", bytes " + group);
                const fs::path source = folder.Path() / "SOURCE.BAS";
                std::ofstream(source, std::ios::binary) << list_of(runs);
                TPlainListText text;
                TScriptedListAsker asker;
                TListDocument document(text, asker);
                ASSERT_TRUE(document.OpenList(source.string(), from.encoding, nullptr));
                document.SetFile(source.string());
                // The lines the saved encoding can write, the stand-ins among them.
                text.ReplaceAll(savable_lines(text.Text(), to.encoding));
                const std::string shown = text.Text();
                const TListCodec codec = document.ListCodec();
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
                for (std::size_t i = 0; i < before.size(); ++i) {
                    const std::optional<uint32_t> code = list_code_at(before[i], 0);
                    if (!code) {
                        ASSERT_EQ(after[i], before[i]) << "character " << i;
                        continue;
                    }
                    if (after[i] == before[i]) continue;
                    const std::string mark = codec.ShownForm(*code);
                    EXPECT_TRUE(after[i] == mark || after[i] == kUnconvertibleMark)
                        << "the code " << list_code_name(*code) << " became \"" << after[i] << "\", shown \"" << mark
                        << '"';
                    // What shows a character of its own (the second code of one) becomes
                    // it without a question.
                    if (!codec.ShowsOwnCharacter(*code) || after[i] != mark) ++marks;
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
