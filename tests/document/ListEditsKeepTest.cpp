// Edits as a user makes them, in JIS, Shift-JIS and UTF-8 lists whose lines hold one,
// two and three pairs of shifts, JIS Roman's yen and overline, codes with no character
// of their own, mixed line ends and lines that show the same text: each edit is saved
// through the document, and the file must be the one read with only the edited bytes
// changed (every other line byte for byte, its line end included), and so again after
// Undo and Redo, whatever was saved between.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/HexBytes.h"
#include "tests/document/ListFolderTest.h"

namespace list_edits {

// A line as the editor shows it beside the bytes it must be saved as.
struct TModelLine {
    std::string Text;
    std::string Bytes;
    std::string End;
};

struct TModel {
    std::vector<TModelLine> Lines;
    std::string EndMark;

    std::string Text() const
    {
        std::string text;
        for (std::size_t i = 0; i < Lines.size(); ++i) text += (i > 0 ? "\n" : "") + Lines[i].Text;
        return text;
    }
    std::string File() const
    {
        std::string file;
        for (const TModelLine& line : Lines) file += line.Bytes + line.End;
        return file + EndMark;
    }
    // The line whose number is `number`.
    TModelLine& Numbered(const std::string& number)
    {
        const auto found = std::find_if(Lines.begin(), Lines.end(),
                                        [&](const TModelLine& line) { return line.Text.starts_with(number + " "); });
        EXPECT_NE(found, Lines.end()) << number;
        return found == Lines.end() ? Lines.front() : *found;
    }
    std::size_t IndexOf(const std::string& number) { return static_cast<std::size_t>(&Numbered(number) - &Lines[0]); }
};

// What a list holds where the edits below type inside a line: the character typed
// before, as shown and as read.
struct TListCase {
    const char* name;
    int32_t encoding;
    std::vector<TModelLine> lines;  // Text is filled in from what the editor shows
    std::string endMark;
    std::string insideText;
    std::string insideBytes;
};

const std::string kJisKanji = "\x1B$B4A\x1B(B";
// clang-format off
const TListCase kLists[] = {
    {"JIS", LIST_ENCODING_JIS,
     {{"", "10 PRINT \"A\"", "\r\n"},
      {"", "20 PRINT \"\x1B(J\\\x1B(B\\\"", "\r\n"},                              // yen, then backslash
      {"", "30 PRINT \"B\"", "\r\n"},
      {"", "40 REM \x1B$@4A\x1B(J", "\n"},                                        // one pair, 1978 set
      {"", "50 PRINT \"\x1B$By!\x1B(B\x1B$B4A;z\x1B(J\"", "\r\n"},                // two pairs
      {"", "60 REM \x1B$B4A\x1B(B-\x1B$@4A\x1B(J~\x1B$B4A\x1B(B", "\r"},          // three, an overline
      {"", "70 PRINT \"\x1B(J~\x1B(B\"", "\n"},
      {"", "' \x1B$B4A\x1B(B", "\r\n"},                                           // the same text...
      {"", "' \x1B$@4A\x1B(J", "\n"},                                             // ...in other bytes
      {"", "", ""}},
     "\x1A", "\u6F22\u5B57", "\x1B$B4A;z"},
    {"Shift-JIS", LIST_ENCODING_SHIFT_JIS,
     {{"", "10 PRINT \"A\"", "\r\n"},
      {"", "20 PRINT \"\x95\x5C\\\"", "\r\n"},                                    // 5C as a trail byte
      {"", "30 PRINT \"B\"", "\n"},
      {"", "40 REM \x8A\xBF", "\r\n"},
      {"", "50 PRINT \"\x86\xA2\x8A\xBF\x8E\x9A\"", "\r\n"},                      // a PC-98 code
      {"", "60 REM \xED\x40~\x87\x90", "\r"},                                     // NEC's codes
      {"", "70 PRINT \"~\"", "\n"},
      {"", "' \x8A\xBF", "\r\n"},
      {"", "' \x8A\xBF", "\n"},
      {"", "", ""}},
     "\x1A", "\u6F22", "\x8A\xBF"},
    {"UTF-8", LIST_ENCODING_UTF8,
     {{"", "10 PRINT \"A\"", "\r\n"},
      {"", "20 PRINT \"\xC2\xA5\\\u2581\u2588\u2595\u2550\u2665\"", "\n"},  // PC-98 one-byte graphics
      {"", "30 PRINT \"B\"", "\r\n"},
      {"", "40 REM \xE6\xBC\xA2", "\n"},
      {"", "50 PRINT \"\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\"", "\r\n"},              // bytes that are not UTF-8
      {"", "60 REM \xF3\xB0\x81\x81~", "\r"},                                     // a plane-15 character
      {"", "70 PRINT \"~\"", "\n"},
      {"", "' \xE6\xBC\xA2", "\r\n"},
      {"", "' \xE6\xBC\xA2", "\n"},
      {"", "", ""}},
     "", "\u5B57", "\xE5\xAD\x97"},
};
// clang-format on

void renumber(TModelLine& line, const std::string& number)
{
    const std::size_t digits = line.Text.find(' ');
    line.Bytes.replace(0, digits, number);
    line.Text.replace(0, digits, number);
}

void move_line(TModel& model, std::size_t from, std::size_t to)
{
    const TModelLine moved = model.Lines[from];
    model.Lines.erase(model.Lines.begin() + static_cast<std::ptrdiff_t>(from));
    model.Lines.insert(model.Lines.begin() + static_cast<std::ptrdiff_t>(to), moved);
}

void replace_all(std::string& in, const std::string& what, const std::string& by)
{
    for (std::size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + by.size()))
        in.replace(at, what.size(), by);
}

struct TEdit {
    const char* name;
    std::function<void(TModel&, const TListCase&)> apply;
};

// Each edit changes the text as the user does and the bytes as the save must.
const TEdit kEdits[] = {
    {"type at one line, between its shifts",
     [](TModel& m, const TListCase& list) {
         TModelLine& line = m.Numbered("50");
         line.Text.insert(line.Text.find(list.insideText), "X");
         // In JIS the letter goes where ASCII is in force, between the two kanji runs.
         const std::size_t at = line.Bytes.find(list.insideBytes);
         line.Bytes.insert(at, "X");
     }},
    {"type at two other lines",
     [](TModel& m, const TListCase&) {
         TModelLine& thirty = m.Numbered("30");
         thirty.Text += ":REM Z";
         thirty.Bytes += ":REM Z";
         TModelLine& ten = m.Numbered("10");
         ten.Text.insert(0, "9");
         ten.Bytes.insert(0, "9");
     }},
    {"change a number", [](TModel& m, const TListCase&) { renumber(m.Numbered("40"), "45"); }},
    {"swap numbers",
     [](TModel& m, const TListCase&) {
         TModelLine& sixty = m.Numbered("60");
         TModelLine& seventy = m.Numbered("70");
         renumber(sixty, "70");
         renumber(seventy, "60");
     }},
    {"move a line up by cut and paste",
     [](TModel& m, const TListCase&) { move_line(m, m.IndexOf("70"), m.IndexOf("20")); }},
    {"move a line down by cut and paste, between the lines that look alike",
     [](TModel& m, const TListCase&) {
         const std::size_t from = m.IndexOf("20");
         const std::size_t alike = static_cast<std::size_t>(
             std::find_if(m.Lines.begin(), m.Lines.end(), [](const TModelLine& l) { return l.Text[0] == '\''; }) -
             m.Lines.begin());
         move_line(m, from, alike);
     }},
    {"Renumber",
     [](TModel& m, const TListCase&) {
         for (TModelLine& line : m.Lines)
             if (!line.Text.empty() && std::isdigit(static_cast<unsigned char>(line.Text[0])))
                 renumber(line, line.Text.substr(0, line.Text.find(' ')) + "0");
     }},
    {"Replace All",
     [](TModel& m, const TListCase&) {
         for (TModelLine& line : m.Lines) {
             replace_all(line.Text, "PRINT", "?");
             replace_all(line.Bytes, "PRINT", "?");
         }
     }},
};

class ListEditsKeep : public TListDocumentFolderTest {
protected:
    ListEditsKeep() : TListDocumentFolderTest("kivo-edits") {}

    // Opens the list as a user does and fills in what the editor shows of each line.
    TModel Open(const TListCase& list)
    {
        TModel model{list.lines, list.endMark};
        const std::string path = Write("LIST.BAS", model.File());
        EXPECT_TRUE(mDocument.OpenList(path, list.encoding, nullptr));
        mDocument.SetFile(path);
        std::istringstream shown(mText.Text());
        for (TModelLine& line : model.Lines) std::getline(shown, line.Text);
        EXPECT_EQ(model.Text(), mText.Text()) << list.name;
        return model;
    }
    // What the file holds after the text is made `text` and saved.
    std::string SaveAs(const std::string& text)
    {
        mText.ReplaceAll(text);
        mText.SetModified(true);
        EXPECT_TRUE(mDocument.Save());
        EXPECT_TRUE(mAsker.Errors.empty() && mAsker.Questions.empty());
        return Read("LIST.BAS");
    }
};

TEST_F(ListEditsKeep, TheListsShowWhatTheTestsTypeAt)
{
    for (const TListCase& list : kLists) {
        const TModel model = Open(list);
        // The two lines of a remark show the same text in other bytes.
        EXPECT_EQ(model.Lines[7].Text, model.Lines[8].Text) << list.name;
        EXPECT_NE(model.Lines[7].Bytes + model.Lines[7].End, model.Lines[8].Bytes + model.Lines[8].End);
        EXPECT_NE(model.Lines[4].Text.find(list.insideText), std::string::npos) << list.name;
    }
}

TEST_F(ListEditsKeep, EachEditThenUndoThenRedoSavesOnlyWhatChanged)
{
    for (const TListCase& list : kLists) {
        for (const TEdit& edit : kEdits) {
            SCOPED_TRACE(std::string(list.name) + ": " + edit.name);
            const TModel read = Open(list);
            TModel edited = read;
            edit.apply(edited, list);
            EXPECT_EQ(hex_bytes(SaveAs(edited.Text())), hex_bytes(edited.File()));
            EXPECT_EQ(hex_bytes(SaveAs(read.Text())), hex_bytes(read.File())) << "undone";
            EXPECT_EQ(hex_bytes(SaveAs(edited.Text())), hex_bytes(edited.File())) << "redone";
        }
    }
}

TEST_F(ListEditsKeep, AllEditsInTurnThenUndoAllAndRedoAllSaveEachStepAsBefore)
{
    for (const TListCase& list : kLists) {
        SCOPED_TRACE(list.name);
        std::vector<TModel> steps{Open(list)};
        std::vector<std::string> saved{steps[0].File()};
        for (const TEdit& edit : kEdits) {
            TModel next = steps.back();
            edit.apply(next, list);
            saved.push_back(SaveAs(next.Text()));
            EXPECT_EQ(hex_bytes(saved.back()), hex_bytes(next.File())) << edit.name;
            steps.push_back(std::move(next));
        }
        for (std::size_t step = steps.size() - 1; step-- > 0;)
            EXPECT_EQ(hex_bytes(SaveAs(steps[step].Text())), hex_bytes(saved[step])) << "undone to step " << step;
        for (std::size_t step = 1; step < steps.size(); ++step)
            EXPECT_EQ(hex_bytes(SaveAs(steps[step].Text())), hex_bytes(saved[step])) << "redone to step " << step;
    }
}

// Two lines that look alike and trade places cannot be told apart from two that
// stayed: each keeps the bytes of the line read at its rank, so the file is the one
// read. One of them moved past other lines takes the bytes of the first that
// looks as it does, the one left in place the second's.
TEST_F(ListEditsKeep, LinesThatLookAlikeKeepTheBytesOfTheirRank)
{
    for (const TListCase& list : kLists) {
        SCOPED_TRACE(list.name);
        const TModel read = Open(list);
        TModel swapped = read;
        move_line(swapped, 8, 7);
        EXPECT_EQ(hex_bytes(SaveAs(swapped.Text())), hex_bytes(read.File()));

        Open(list);
        TModel movedUp = read;
        move_line(movedUp, 8, 2);
        std::swap(movedUp.Lines[2].Bytes, movedUp.Lines[8].Bytes);
        std::swap(movedUp.Lines[2].End, movedUp.Lines[8].End);
        EXPECT_EQ(hex_bytes(SaveAs(movedUp.Text())), hex_bytes(movedUp.File()));
    }
}

// Lines the same but for their numbers, each in shifts and a line end of its own: a
// move leaves each line its bytes, and edits, a move and Undo back give the file back.
TEST_F(ListEditsKeep, LinesOfOneBodyKeepTheirBytesThroughAMoveAndUndo)
{
    const TListCase lists[] = {
        {"JIS",
         LIST_ENCODING_JIS,
         {{"", "10 PRINT \"\x1B$@4A\x1B(J\"", "\r\n"},
          {"", "20 PRINT \"\x1B$B4A\x1B(B\"", "\n"},
          {"", "30 PRINT \"\x1B$@4A\x1B(B\"", "\r\n"},
          {"", "40 PRINT \"\x1B$B4A\x1B(J\"", "\n"},
          {"", "50 END", "\r\n"},
          {"", "", ""}},
         "\x1A",
         "",
         ""},
        {"UTF-8",
         LIST_ENCODING_UTF8,
         {{"", "10 PRINT \"\xE6\xBC\xA2\"", "\r\n"},
          {"", "20 PRINT \"\xE6\xBC\xA2\"", "\n"},
          {"", "30 PRINT \"\xE6\xBC\xA2\"", "\r\n"},
          {"", "40 PRINT \"\xE6\xBC\xA2\"", "\n"},
          {"", "50 END", "\r\n"},
          {"", "", ""}},
         "",
         "",
         ""},
    };
    for (const TListCase& list : lists) {
        SCOPED_TRACE(list.name);
        const TModel read = Open(list);
        TModel moved = read;
        move_line(moved, 0, 3);
        EXPECT_EQ(hex_bytes(SaveAs(moved.Text())), hex_bytes(moved.File()));

        Open(list);
        TModel edited = read;
        edited.Lines[4].Text += ":REM Z";
        edited.Lines[4].Bytes += ":REM Z";
        renumber(edited.Lines[0], "15");
        renumber(edited.Lines[2], "25");
        move_line(edited, 1, 3);
        EXPECT_EQ(hex_bytes(SaveAs(edited.Text())), hex_bytes(edited.File()));
        EXPECT_EQ(hex_bytes(SaveAs(read.Text())), hex_bytes(read.File()));
    }
}

// A long list edited at its first and last lines, with a line moved and a line deleted
// between: the lines
// between are too many to diff one against each, and are paired by the lines that occur
// once (patience diff), the lines that look alike among them in order.
TEST_F(ListEditsKeep, ALongListKeepsEveryLineItWasNotEditedAt)
{
    TListCase list{"long", LIST_ENCODING_JIS, {}, "", "", ""};
    const char* const ends[] = {"\r\n", "\n", "\r\n"};
    for (int i = 0; i < 3000; ++i) {
        // Every fifth line a remark that looks as the others do, in shifts of its own.
        const std::string bytes = i % 5 == 4 ? (i % 2 ? "' \x1B$B4A\x1B(B" : "' \x1B$@4A\x1B(J")
                                             : std::to_string(10 * (i + 1)) + " PRINT \"\x1B$@4A\x1B(J\"";
        list.lines.push_back({"", bytes, ends[i % 3]});
    }
    list.lines.push_back({"", "", ""});
    const TModel read = Open(list);
    TModel edited = read;
    edited.Lines.front().Text += ":REM Z";
    edited.Lines.front().Bytes += ":REM Z";
    edited.Lines[2999].Text.insert(0, "9");
    edited.Lines[2999].Bytes.insert(0, "9");
    move_line(edited, 1500, 10);
    // One of the remarks deleted: the others keep their own bytes, not the next one's.
    ASSERT_EQ(edited.Lines[2004].Text[0], '\'');
    edited.Lines.erase(edited.Lines.begin() + 2004);
    EXPECT_EQ(SaveAs(edited.Text()), edited.File());
    EXPECT_EQ(SaveAs(read.Text()), read.File());
}

// A character typed into a JIS line goes into the set in force where it is typed when
// that set holds it with its code, else between shifts of its own; the set read is in
// force again after it. A run whose characters were all deleted goes with them.
TEST_F(ListEditsKeep, ATypedCharacterGoesIntoASetThatHoldsIt)
{
    struct TCase {
        const char* what;
        std::string read;  // line 10's bytes
        std::string from;  // what the text holds, and what it is made
        std::string to;
        std::string saved;
    };
    const TCase cases[] = {
        {"a kanji into the 1978 set", "10 REM \x1B$@4A4A\x1B(J", "\u6F22\u6F22", "\u6F22\u5B57\u6F22",
         "10 REM \x1B$@4A\x1B$B;z\x1B$@4A\x1B(J"},
        {"a kanji into the 1983 set", "10 REM \x1B$B4A4A\x1B(J", "\u6F22\u6F22", "\u6F22\u5B57\u6F22",
         "10 REM \x1B$B4A;z4A\x1B(J"},
        {"a kanji into NEC's", "10 REM \x1BK4A\x1BH", "\u6F22", "\u6F22\u5B57", "10 REM \x1BK4A;z\x1BH"},
        {"a backslash into JIS Roman", "10 PRINT \"\x1B(JA~\x1B(B\"", "A~", "A\\~",
         "10 PRINT \"\x1B(JA\x1B(B\\\x1B(J~\x1B(B\""},
        {"a letter into JIS Roman", "10 PRINT \"\x1B(JA~\x1B(B\"", "A~", "AB~", "10 PRINT \"\x1B(JAB~\x1B(B\""},
        {"a letter into a kanji run", "10 REM \x1B$B4A;z\x1B(B", "\u6F22\u5B57", "\u6F22X\u5B57",
         "10 REM \x1B$B4A\x1B(BX\x1B$B;z\x1B(B"},
        {"a letter after a kanji run", "10 REM \x1B$B4A\x1B(J", "\u6F22", "\u6F22X", "10 REM \x1B$B4A\x1B(JX"},
        {"a kanji run deleted", "10 REM \x1B$B4A\x1B(BX", "\u6F22X", "X", "10 REM X"},
        {"a kanji between two runs", "10 REM \x1B$B4A\x1B(B\x1B$@4A\x1B(B", "\u6F22\u6F22", "\u6F22\u5B57\u6F22",
         "10 REM \x1B$B4A;z\x1B(B\x1B$@4A\x1B(B"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TListCase list{c.what, LIST_ENCODING_JIS, {{"", c.read, "\r\n"}, {"", "20 END", ""}}, "", "", ""};
        TModel edited = Open(list);
        const std::size_t at = edited.Lines[0].Text.find(c.from);
        ASSERT_NE(at, std::string::npos) << edited.Lines[0].Text;
        edited.Lines[0].Text.replace(at, c.from.size(), c.to);
        edited.Lines[0].Bytes = c.saved;
        EXPECT_EQ(hex_bytes(SaveAs(edited.Text())), hex_bytes(edited.File()));
    }
}

}  // namespace list_edits
