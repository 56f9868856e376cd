// Random lists in JIS, Shift-JIS and UTF-8, edited by random sequences of what a user
// does to a list (typing, deleting, numbers changed, lines cut and pasted, typed,
// deleted and joined, Replace All, saves between), through the document as the editor
// holds it: every line whose text the sequence left as it was keeps the bytes it was
// read from and its line end, and the whole sequence undone saves the file as read.
// The seed is fixed: the same lists and edits every run.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "document/ListDocument.h"
#include "document/ListQuestions.h"
#include "document/ListText.h"
#include "listfiles/ListLines.h"
#include "tests/HexBytes.h"
#include "tests/TempFolder.h"

namespace list_edits_random {

constexpr int kLists = 1200;

class TRandom {
public:
    explicit TRandom(uint32_t seed) : mEngine(seed) {}
    std::size_t Below(std::size_t bound) { return bound == 0 ? 0 : mEngine() % bound; }
    bool OneIn(std::size_t n) { return Below(n) == 0; }
    template <typename T, std::size_t N>
    const T& Pick(const T (&items)[N])
    {
        return items[Below(N)];
    }

private:
    std::mt19937 mEngine;
};

const char* const kWords[] = {"PRINT ", "A=", "REM ", "\"", "X", " ", "10", ":", "GOTO ", "B$"};

// A run of JIS kanji between shifts of one of the sets, or JIS Roman's yen and overline.
std::string jis_piece(TRandom& random, bool nec)
{
    static const char* const kPairs[] = {"4A", ";z", "0!", "F|", "%\"", "y!"};
    static const char* const kIn[] = {"\x1B$B", "\x1B$@"};
    static const char* const kOut[] = {"\x1B(B", "\x1B(J"};
    static const char* const kRoman[] = {"\\", "~", "A\\"};
    if (random.OneIn(3)) return std::string("\x1B(J") + random.Pick(kRoman) + "\x1B(B";
    std::string run = nec ? "\x1BK" : random.Pick(kIn);
    for (std::size_t k = 0, count = 1 + random.Below(3); k < count; ++k) run += random.Pick(kPairs);
    return run + (nec ? "\x1BH" : random.Pick(kOut));
}

std::string sjis_piece(TRandom& random)
{
    // Kanji (two with 5C as trail byte), NEC's and IBM's codes, a PC-98 sign with no
    // character of its own, a sign in two codes, half-width kana, yen and overline.
    static const char* const kCodes[] = {"\x8A\xBF", "\x8E\x9A", "\x95\x5C", "\x83\x5C", "\x87\x90",
                                         "\xED\x40", "\x86\xA2", "\x81\xE0", "\xB1",     "\\~"};
    return random.Pick(kCodes);
}

std::string utf8_piece(TRandom& random)
{
    // Kanji, yen, bytes that are not UTF-8, a plane-15 character, a NUL.
    static const std::string kPieces[] = {"\xE6\xBC\xA2", "\xE5\xAD\x97",     "\xC2\xA5",          "\xE6\xBC ",
                                          "\xFF",         "\xF3\xB0\x81\x81", std::string("\0", 1)};
    return random.Pick(kPieces);
}

struct TReadLine {
    std::string Content;
    std::string End;
};

struct TList {
    int32_t Encoding;
    std::vector<TReadLine> Lines;
    std::string EndMark;
    std::string File() const
    {
        std::string file;
        for (const TReadLine& line : Lines) file += line.Content + line.End;
        return file + EndMark;
    }
};

TList random_list(TRandom& random)
{
    static const int32_t kEncodings[] = {LIST_ENCODING_JIS, LIST_ENCODING_SHIFT_JIS, LIST_ENCODING_UTF8};
    static const char* const kEnds[] = {"\r\n", "\r\n", "\n", "\r"};
    TList list{random.Pick(kEncodings), {}, std::string()};
    const bool nec = random.OneIn(4);
    const std::size_t count = 1 + random.Below(10);
    for (std::size_t i = 0; i < count; ++i) {
        std::string end = random.Pick(kEnds);
        // A line that looks as an earlier one does: its bytes again, or in JIS its
        // characters in other shifts; or only its line end another.
        if (i > 0 && random.OneIn(5)) {
            const TReadLine& earlier = list.Lines[random.Below(i)];
            list.Lines.push_back({earlier.Content, end});
            continue;
        }
        std::string content;
        if (!random.OneIn(6)) content = std::to_string(10 * (i + 1)) + " ";
        for (std::size_t k = 0, pieces = random.Below(5); k < pieces; ++k) {
            if (random.OneIn(2)) {
                content += random.Pick(kWords);
            } else if (list.Encoding == LIST_ENCODING_JIS) {
                content += jis_piece(random, nec);
            } else {
                content += list.Encoding == LIST_ENCODING_SHIFT_JIS ? sjis_piece(random) : utf8_piece(random);
            }
        }
        // An empty line after a lone CR would read as that CR's LF.
        if (content.empty()) content = "'";
        list.Lines.push_back({content, end});
    }
    // A file that ends in a line end shows an empty line after it.
    if (random.OneIn(3)) {
        list.Lines.back().End.clear();
    } else {
        list.Lines.push_back({std::string(), std::string()});
    }
    if (list.Encoding != LIST_ENCODING_UTF8 && !random.OneIn(3)) list.EndMark = "\x1A";
    return list;
}

std::vector<std::string> characters_of(const std::string& text)
{
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = std::min<std::size_t>(lead >= 0xF0   ? 4
                                                         : lead >= 0xE0 ? 3
                                                         : lead >= 0xC0 ? 2
                                                                        : 1,
                                                         text.size() - at);
        characters.push_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

std::string joined(const std::vector<std::string>& characters)
{
    std::string text;
    for (const std::string& character : characters) text += character;
    return text;
}

// A line of the edited text, and the line read it comes from (-1: typed anew).
struct TEditedLine {
    std::string Text;
    std::ptrdiff_t From;
};

std::string text_of(const std::vector<TEditedLine>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i].Text;
    return text;
}

// One thing a user does to the list.
void edit_once(TRandom& random, std::vector<TEditedLine>& lines)
{
    static const char* const kTyped[] = {"X", "Y", " ", "9", ":", "\u6F22", "\\", "~", "REM Z"};
    TEditedLine& line = lines[random.Below(lines.size())];
    switch (random.Below(8)) {
    case 0: {  // typed at
        std::vector<std::string> characters = characters_of(line.Text);
        characters.insert(characters.begin() + static_cast<std::ptrdiff_t>(random.Below(characters.size() + 1)),
                          random.Pick(kTyped));
        line.Text = joined(characters);
        break;
    }
    case 1: {  // a character deleted
        std::vector<std::string> characters = characters_of(line.Text);
        if (characters.empty()) break;
        characters.erase(characters.begin() + static_cast<std::ptrdiff_t>(random.Below(characters.size())));
        line.Text = joined(characters);
        break;
    }
    case 2: {  // its number changed
        const std::size_t digits = line.Text.find_first_not_of("0123456789");
        if (digits == 0 || digits == std::string::npos) break;
        line.Text.replace(0, digits, std::to_string(5 * (1 + random.Below(30))));
        break;
    }
    case 3: {  // cut and pasted elsewhere
        const std::size_t from = static_cast<std::size_t>(&line - lines.data());
        const TEditedLine moved = line;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(from));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(random.Below(lines.size() + 1)), moved);
        break;
    }
    case 4:  // a line typed
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(random.Below(lines.size() + 1)),
                     {std::to_string(random.Below(100)) + " REM NEW", -1});
        break;
    case 5:  // a line deleted
        if (lines.size() > 1) lines.erase(lines.begin() + (&line - lines.data()));
        break;
    case 6: {  // joined with the next (its line feed deleted)
        const std::size_t at = static_cast<std::size_t>(&line - lines.data());
        if (at + 1 >= lines.size()) break;
        line.Text += lines[at + 1].Text;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at + 1));
        break;
    }
    default:  // Replace All
        for (TEditedLine& each : lines) {
            for (std::size_t at = each.Text.find("PRINT"); at != std::string::npos; at = each.Text.find("PRINT", at))
                each.Text.replace(at, 5, "?");
        }
        break;
    }
}

class ListEditsRandom : public testing::Test {
protected:
    std::string Save(const std::string& text)
    {
        mText.ReplaceAll(text);
        mText.SetModified(true);
        const bool saved = mDocument.Save();
        EXPECT_TRUE(saved);
        EXPECT_TRUE(mAsker.Questions.empty()) << (mAsker.Questions.empty() ? "" : mAsker.Questions[0].Text);
        EXPECT_TRUE(mAsker.Errors.empty()) << (mAsker.Errors.empty() ? "" : mAsker.Errors[0]);
        std::ifstream in(mPath, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Each save flushes the file to its disk: in memory, where there is such a folder
    // this user may write in (a build chroot may have /dev/shm but not mounted, root's
    // alone), thousands of them take no time.
    static std::filesystem::path FastFolder()
    {
        return ::access("/dev/shm", W_OK | X_OK) == 0 ? std::filesystem::path("/dev/shm")
                                                      : std::filesystem::temp_directory_path();
    }

    TTempFolder mFolder{"kivo-random-edits", FastFolder()};
    const std::string mPath = (mFolder.Path() / "LIST.BAS").string();
    TPlainListText mText;
    TScriptedListAsker mAsker;
    TListDocument mDocument{mText, mAsker};
};

TEST_F(ListEditsRandom, EveryLineLeftAsItWasKeepsItsBytesAndUndoGivesTheFileBack)
{
    TRandom random(20261213);
    for (int round = 0; round < kLists && !HasFailure(); ++round) {
        const TList list = random_list(random);
        const std::string file = list.File();
        std::ofstream(mPath, std::ios::binary | std::ios::trunc) << file;
        ASSERT_TRUE(mDocument.OpenList(mPath, list.Encoding, nullptr));
        mDocument.SetFile(mPath);
        const std::string read = mText.Text();

        std::vector<TEditedLine> lines;
        std::istringstream shown(read);
        for (std::string text; std::getline(shown, text);) lines.push_back({text, std::ptrdiff_t(lines.size())});
        if (read.empty() || read.back() == '\n') lines.push_back({std::string(), std::ptrdiff_t(lines.size())});
        ASSERT_EQ(lines.size(), list.Lines.size()) << hex_bytes(file);
        const std::vector<TEditedLine> readLines = lines;

        std::string trace;
        for (std::size_t k = 0, edits = 1 + random.Below(8); k < edits; ++k) {
            edit_once(random, lines);
            if (random.OneIn(4)) {
                Save(text_of(lines));
                trace += "(saved) ";
            }
        }
        const std::string saved = Save(text_of(lines));
        SCOPED_TRACE("list " + std::to_string(round) + ": " + hex_bytes(file) + "\nedited:\n" + text_of(lines) +
                     "\nsaved: " + hex_bytes(saved) + "\n" + trace);
        const TRawListLines back = split_raw_list_lines(saved);
        ASSERT_EQ(back.Lines.size(), lines.size());

        // How many lines read and written show each text, and whether all the lines
        // read that show it hold the same bytes: only then is a line known by its text
        // alone.
        std::map<std::string, std::size_t> shownBy;
        std::map<std::string, bool> oneForm;
        for (std::size_t i = 0; i < readLines.size(); ++i) {
            const std::string& text = readLines[i].Text;
            const TReadLine& first = list.Lines[static_cast<std::size_t>(
                std::find_if(readLines.begin(), readLines.end(), [&](const TEditedLine& l) { return l.Text == text; }) -
                readLines.begin())];
            ++shownBy[text];
            oneForm.emplace(text, true);
            if (list.Lines[i].Content != first.Content || list.Lines[i].End != first.End) oneForm[text] = false;
        }
        for (const TEditedLine& line : lines) ++shownBy[line.Text];

        for (std::size_t j = 0; j < lines.size(); ++j) {
            if (lines[j].From < 0 || lines[j].Text != readLines[static_cast<std::size_t>(lines[j].From)].Text) continue;
            const TReadLine& own = list.Lines[static_cast<std::size_t>(lines[j].From)];
            // The last line has no line end, and one that was last gets the list's.
            const auto same_as = [&](const TReadLine& other) {
                const bool endKnown = j + 1 < lines.size() && !other.End.empty();
                return back.Lines[j].Content == other.Content && (!endKnown || back.Lines[j].End == other.End);
            };
            if (shownBy[lines[j].Text] == 2 || oneForm[lines[j].Text]) {
                EXPECT_TRUE(same_as(own))
                    << "line " << j << ": " << hex_bytes(back.Lines[j].Content) << "for " << hex_bytes(own.Content);
            } else {
                // Lines that look alike: the bytes of one of them.
                bool found = false;
                for (std::size_t i = 0; i < readLines.size(); ++i)
                    found = found || (readLines[i].Text == lines[j].Text && same_as(list.Lines[i]));
                EXPECT_TRUE(found) << "line " << j << ": " << hex_bytes(back.Lines[j].Content);
            }
        }
        EXPECT_EQ(hex_bytes(Save(read)), hex_bytes(file)) << "undone";
    }
}

}  // namespace list_edits_random
