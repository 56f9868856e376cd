// The text screen of the emulated machine: printing, line feeds, the console window,
// scrolling, clearing and deleting.

#include <gtest/gtest.h>

#include <string>

#include "machine/devices/BasicRsrc.h"
#include "machine/devices/ScreenText.h"
#include "machine/host/HeadlessHost.h"

namespace {

class TextScreen : public ::testing::Test {
protected:
    // The shown text of one row, trailing blanks removed.
    std::string Row(int row) const
    {
        // DisplayedTxt takes the first and last cell inclusive; with 80 columns, row 2 is cells
        // 160 to 239. On an all-blank row, find_last_not_of returns npos, and npos + 1 wraps to 0,
        // so the whole text is erased and the row reads "".
        std::string text =
            rsrc.DisplayedTxt(static_cast<short>(row * rsrc.TxtCols), static_cast<short>((row + 1) * rsrc.TxtCols - 1));
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    // There is no bounds check; callers keep row and col on the screen.
    void MoveTo(int row, int col) { rsrc.CsrIdx = static_cast<int16_t>(row * rsrc.TxtCols + col); }
    // Writes a row's cells directly, without the scrolling that printing a full
    // last row would cause.
    void PutRow(int row, char c)
    {
        // Each cell is given a one-byte text ending in NUL; TxtAttr is left as it was.
        for (int col = 0; col < rsrc.TxtCols; ++col) {
            rsrc.TxtBuf[row * rsrc.TxtCols + col][0] = c;
            rsrc.TxtBuf[row * rsrc.TxtCols + col][1] = 0;
        }
    }
    void FillRow(int row, char c)
    {
        MoveTo(row, 0);
        rsrc.Print(std::string(rsrc.TxtCols, c).c_str());
    }

    TBasicRsrc rsrc;
};

// 80 by 25 cells of 8 by 16 pixels make the 640-by-400 screen the area tests below use.
TEST_F(TextScreen, StartsEmptyWithDefaults)
{
    EXPECT_EQ(rsrc.TxtCols, 80);
    EXPECT_EQ(rsrc.TxtRows, 25);
    EXPECT_EQ(rsrc.CellWidth, 8);
    EXPECT_EQ(rsrc.CellHeight, 16);
    EXPECT_EQ(rsrc.CsrIdx, 0);
    for (int row = 0; row < 25; ++row) EXPECT_EQ(Row(row), "");
    EXPECT_EQ(rsrc.TxtColPal[2], make_rgb(255, 0, 0, 255));  // red
    EXPECT_EQ(rsrc.TxtColPal[4], make_rgb(0, 255, 0, 255));  // green
    EXPECT_EQ(rsrc.TxtColPal[1], make_rgb(0, 0, 255, 255));  // blue
}

TEST_F(TextScreen, PrintWritesCharactersWithTheTextColour)
{
    // The current TxtCol is stored in TxtAttr for each cell printed.
    rsrc.TxtCol = 3;
    rsrc.Print("AB");
    EXPECT_EQ(Row(0), "AB");
    EXPECT_EQ(rsrc.CsrIdx, 2);
    EXPECT_EQ(rsrc.TxtAttr[0], 3);
    EXPECT_EQ(rsrc.TxtAttr[1], 3);
}

// Eighty characters fill row 24 exactly. The screen scrolls one row, so the Xs end on row 23, the
// cursor is at the start of an empty row 24, and row 0 is lost. DoCRLF on row 24 scrolls again
// without moving the cursor.
TEST_F(TextScreen, FullLineAtTheBottomScrollsFirst)
{
    MoveTo(0, 0);
    rsrc.Print("TOP");
    MoveTo(24, 0);
    rsrc.Print(std::string(80, 'X').c_str());
    EXPECT_EQ(Row(23), std::string(80, 'X'));
    EXPECT_EQ(Row(24), "");
    EXPECT_EQ(rsrc.CsrIdx, 24 * 80);
    EXPECT_EQ(Row(0), "");  // "TOP" scrolled away
    rsrc.DoCRLF();
    EXPECT_EQ(Row(22), std::string(80, 'X'));
    EXPECT_EQ(Row(23), "");
    EXPECT_EQ(rsrc.CsrIdx, 24 * 80);
}

// The window is rows 10 to 14. The 480 characters are six full rows, 'a' to 'f', printed from row
// 14; each full row scrolls the window. That leaves 'c' to 'f' on rows 10 to 13 and the cursor on
// a blank row 14, while rows 8 and 9 outside the window are untouched.
TEST_F(TextScreen, LongTextShowsOnlyItsLastPartInsideTheWindow)
{
    FillRow(8, '8');
    FillRow(9, '9');
    rsrc.ConsoleTop = 10;
    rsrc.ConsoleBottom = 15;
    MoveTo(14, 0);
    std::string text;
    for (int i = 0; i < 480; ++i) text += static_cast<char>('a' + (i / 80));
    rsrc.Print(text.c_str());
    EXPECT_EQ(Row(8), std::string(80, '8'));
    EXPECT_EQ(Row(9), std::string(80, '9'));
    EXPECT_EQ(Row(10), std::string(80, 'c'));
    EXPECT_EQ(Row(13), std::string(80, 'f'));
    EXPECT_EQ(Row(14), "");
    EXPECT_EQ(rsrc.CsrIdx, 14 * 80);
}

TEST_F(TextScreen, TwoColumnCharacters)
{
    // A two-column character at column 79 takes cell 79 and spills its right half into cell 80,
    // the start of row 1, rather than wrapping first.
    MoveTo(0, 79);
    rsrc.Print("\xE6\xBC\xA2");  // a kanji in the last column
    EXPECT_STREQ(rsrc.TxtBuf[79], "\xE6\xBC\xA2");
    EXPECT_EQ(rsrc.TxtBuf[80][0], TBasicRsrc::CELL_RIGHT_HALF);
    EXPECT_EQ(rsrc.CsrIdx, 81);

    MoveTo(2, 0);
    rsrc.Print("\xEF\xBD\xB1"
               "A");  // a half-width katakana takes one column
    EXPECT_EQ(rsrc.CsrIdx, 2 * 80 + 2);
    EXPECT_EQ(Row(2), "\xEF\xBD\xB1"
                      "A");
}

TEST_F(TextScreen, UnstorableAndCutCharactersAreSafe)
{
    // The four-byte character is stored as a three-byte mark across two cells, and Z follows in
    // cell 2. The lone lead byte after Q still takes a cell, since the cursor goes from 80 to 82.
    rsrc.Print("\xF0\x9F\x98\x80"
               "Z");  // four bytes: stored as a two-column mark
    EXPECT_STREQ(rsrc.TxtBuf[0], "\xE3\x80\x93");
    EXPECT_EQ(rsrc.TxtBuf[1][0], TBasicRsrc::CELL_RIGHT_HALF);
    EXPECT_STREQ(rsrc.TxtBuf[2], "Z");
    MoveTo(1, 0);
    rsrc.Print("Q\xE6");  // a lead byte at the end of the text
    EXPECT_EQ(rsrc.CsrIdx, 82);
}

TEST_F(TextScreen, ControlCodes)
{
    struct Case {
        const char* name;
        int startRow, startCol;
        std::string text;
        int cursor;
        std::string row24;
    };
    // Each case is traced from its start cell. For "right", 0x1C moves from column 3 to 4, X is
    // written there and the cursor ends at 5. For "left", 0x1D goes to column 2, X lands there and
    // the cursor ends at 3. At the screen's edges, the cursor stays put.
    const Case cases[] = {
        {"BS moves right and writes nothing", 24, 0, "\x08", 24 * 80 + 1, ""},
        {"right", 24, 3,
         "\x1C"
         "X",
         24 * 80 + 5, "    X"},
        {"left", 24, 3,
         "\x1D"
         "X",
         24 * 80 + 3, "  X"},
        {"up from row 24", 24, 0, "\x1E", 23 * 80, ""},
        {"down from the last row stays on it", 24, 0, "\x1F", 24 * 80, ""},
        {"left at cell 0 stays", 0, 0, "\x1D", 0, ""},
        {"up on row 0 stays", 0, 5, "\x1E", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole screen is cleared so each case starts blank; MoveTo follows because clearing
        // also moves the cursor.
        rsrc.ClearTxtBuf(0, 25);
        MoveTo(c.startRow, c.startCol);
        rsrc.Print(c.text.c_str());
        EXPECT_EQ(rsrc.CsrIdx, c.cursor);
        EXPECT_EQ(Row(24), c.row24);
    }
}

// A CR in the last row scrolls as a line end does, rather than print over that row.
TEST_F(TextScreen, CrAtTheBottomRowScrollsAndKeepsTheRow)
{
    MoveTo(24, 0);
    // The CR on row 24 scrolls, so A moves to row 23 and B starts row 24. Then C joins B, two CRs
    // scroll twice and D starts a fresh row 24.
    rsrc.Print("A\rB");
    EXPECT_EQ(Row(23), "A");
    EXPECT_EQ(Row(24), "B");
    EXPECT_EQ(rsrc.CsrIdx, 24 * 80 + 1);
    rsrc.Print("C\r\rD");
    EXPECT_EQ(Row(21), "A");
    EXPECT_EQ(Row(22), "BC");
    EXPECT_EQ(Row(23), "");
    EXPECT_EQ(Row(24), "D");
    // More line ends than the screen has rows: what went before scrolls away whole.
    rsrc.Print("E" + std::string(30, '\r') + "F");
    for (int row = 0; row < 24; ++row) EXPECT_EQ(Row(row), "") << row;
    EXPECT_EQ(Row(24), "F");
    EXPECT_EQ(rsrc.CsrIdx, 24 * 80 + 1);
}

TEST_F(TextScreen, DoCrLfBelowTheWindowStaysOnTheLastRow)
{
    FillRow(0, 'A');
    rsrc.ConsoleTop = 0;
    rsrc.ConsoleBottom = 20;
    // Row 24 lies below the window's rows 0 to 19. The line end only returns to column 0, and no
    // row scrolls.
    MoveTo(24, 5);
    rsrc.DoCRLF();
    EXPECT_EQ(rsrc.CsrIdx, 24 * 80);
    EXPECT_EQ(Row(0), std::string(80, 'A'));
}

TEST_F(TextScreen, ScrollByMoreThanTheWindowEmptiesOnlyTheWindow)
{
    // Rows hold 'A' to 'Y'. Scrolling 7 rows exceeds the window's 5 (rows 5 to 9), which empties
    // the window while 'E' on row 4 and 'K' on row 10 stay.
    for (int row = 0; row < 25; ++row) PutRow(row, static_cast<char>('A' + row));
    rsrc.ConsoleTop = 5;
    rsrc.ConsoleBottom = 10;
    rsrc.ScrollTxt2(7);
    EXPECT_EQ(Row(4), std::string(80, 'E'));
    for (int row = 5; row < 10; ++row) EXPECT_EQ(Row(row), "");
    EXPECT_EQ(Row(10), std::string(80, 'K'));
}

TEST_F(TextScreen, ScrollMovesTheCursorUpWithTheTextAndStopsAtTheTop)
{
    struct Case {
        int row;
        short rows;
        int cursor;
    };
    // The cursor rises by the rows scrolled and keeps its column: from row 10, scrolling 3 gives 7
    // * 80 + 4. Past the top it goes to cell 0, column included, even for 32767, the largest
    // short.
    const Case cases[] = {{10, 3, 7 * 80 + 4}, {10, 10, 4}, {10, 11, 0}, {24, 1000, 0}, {24, 32767, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        MoveTo(c.row, 4);
        rsrc.ScrollTxt2(c.rows);
        EXPECT_EQ(rsrc.CsrIdx, c.cursor);
    }
}

TEST_F(TextScreen, ScrollMovesRowsWithTheirColours)
{
    rsrc.ConsoleTop = 2;
    rsrc.ConsoleBottom = 5;
    rsrc.TxtCol = 2;
    MoveTo(3, 0);
    rsrc.Print("R");
    // Attributes move with their rows: R and its colour 2 go from row 3 to row 2, and the mark of
    // 5 on row 4 stays put.
    rsrc.TxtAttr[4 * 80] = 5;
    rsrc.ScrollTxt2(1);
    EXPECT_EQ(Row(2), "R");
    EXPECT_EQ(rsrc.TxtAttr[2 * 80], 2);
    EXPECT_EQ(Row(4), "");
    EXPECT_EQ(rsrc.TxtAttr[4 * 80], 5);  // freed cells keep their old colour
    MoveTo(4, 0);
    rsrc.Print("N");
    EXPECT_EQ(rsrc.TxtAttr[4 * 80], 2);  // a new character takes TxtCol again
}

TEST_F(TextScreen, ClearInFortyColumnsEmptiesExactlyTheWindow)
{
    rsrc.TxtCols = 40;
    // CalcTxtSize is called after TxtCols changes, before any row is written. ClearTxtBuf(5, 15)
    // clears rows 5 to 14, the end row excluded, and leaves the cursor at 5 * 40.
    rsrc.CalcTxtSize();
    for (int row = 0; row < 25; ++row) PutRow(row, 'x');
    rsrc.ClearTxtBuf(5, 15);
    EXPECT_EQ(Row(4), std::string(40, 'x'));
    for (int row = 5; row < 15; ++row) EXPECT_EQ(Row(row), "");
    EXPECT_EQ(Row(15), std::string(40, 'x'));
    EXPECT_EQ(rsrc.CsrIdx, 5 * 40);
}

TEST_F(TextScreen, SlideToLeftDeletesTheCellBefore)
{
    MoveTo(3, 0);
    rsrc.Print("WXYZ");
    const int i = 3 * 80 + 1;
    rsrc.TxtAttr[i - 1] = 1;
    rsrc.TxtAttr[i] = 2;
    // Cell i holds X. The slide removes W before it, moves XYZ one cell left and leaves the old Z
    // cell at i + 2 empty, with TxtAttr unmoved.
    rsrc.SlideTxtToLeft(static_cast<short>(i));
    EXPECT_EQ(Row(3), "XYZ");
    EXPECT_TRUE(rsrc.CellIsEmpty(i + 2));
    EXPECT_EQ(rsrc.TxtAttr[i - 1], 1);  // colours stay with the cells
    EXPECT_EQ(rsrc.TxtAttr[i], 2);
}

TEST_F(TextScreen, DisplayedTextOfEmptyAndTwoColumnCells)
{
    rsrc.Print("AB");
    MoveTo(0, 3);
    rsrc.Print("\xE6\xBC\xA2");
    // The empty cell 2 shows as a blank, and the kanji's right half in cell 4 adds nothing. A
    // range whose end comes before its start gives "".
    EXPECT_EQ(rsrc.DisplayedTxt(0, 4), "AB \xE6\xBC\xA2");
    EXPECT_EQ(rsrc.DisplayedTxt(4, 3), "");
}

// The screen as the driver prints it: each row without its trailing blanks, blank rows
// between others kept empty, the blank rows after the last with a character left out.
TEST_F(TextScreen, ShownTextEndsEachRowAtItsLastCharacter)
{
    EXPECT_EQ(shown_screen_text(rsrc), "");
    rsrc.Print("Q");
    MoveTo(1, 2);
    rsrc.Print("A B");
    MoveTo(3, 0);
    rsrc.Print("\xE6\xBC\xA2");
    MoveTo(3, 79);
    rsrc.Print("Z");
    // On row 3, the kanji takes two columns and 77 blanks reach Z in column 79, so the row keeps
    // 80 columns.
    EXPECT_EQ(shown_screen_text(rsrc), "Q\n  A B\n\n\xE6\xBC\xA2" + std::string(77, ' ') + "Z\n");
    PutRow(24, 'X');
    // The first text is 2 + 6 + 1 + 82 = 91 bytes. After it come 20 empty lines for rows 4 to 23,
    // then row 24.
    EXPECT_EQ(shown_screen_text(rsrc).substr(91), std::string(20, '\n') + std::string(80, 'X') + "\n");
}

TEST_F(TextScreen, ChangedAreaCoversTheCells)
{
    rsrc.TakeScrModified();
    MoveTo(2, 10);
    rsrc.Print("abc");
    // The rectangle is in pixels, right and bottom excluded. Three characters at column 10 of row
    // 2 give x from 80 to 112, one cell beyond the text, and y from 32 to 48. Taking the area also
    // clears it.
    EXPECT_EQ(rsrc.TakeScrModified(), (TScreenRect{80, 32, 112, 48}));
    // Cells on rows 5 and 3, given in reverse order, still cover whole rows 3 to 5 at full width:
    // y 48 to 96.
    rsrc.SetScrModifiedByTxt2(5 * 80 + 3, 3 * 80 + 70);  // either order, two rows
    EXPECT_EQ(rsrc.TakeScrModified(), (TScreenRect{0, 48, 640, 96}));
    EXPECT_TRUE(rsrc.TakeScrModified().IsEmpty());
}

TEST_F(TextScreen, UpdateScreenPostsTheChangedArea)
{
    THeadlessScreenUpdates updates;
    TDeviceHost host;
    host.Screen = &updates;
    rsrc.SetOwner(host);
    rsrc.TakeScrModified();
    // With nothing changed, no update is posted; after one character, exactly one is posted with
    // the changed area.
    rsrc.UpdateScreen();
    EXPECT_EQ(updates.Count(), 0);  // nothing changed, nothing asked
    rsrc.Print("x");
    rsrc.UpdateScreen();
    EXPECT_EQ(updates.Count(), 1);
    EXPECT_EQ(updates.Requested(), (TScreenRect{0, 0, 16, 16}));
}

}  // namespace
