// The run view in its window: the boot banner, the title, keys typed to it (with and
// without a program that traps them), copies and drawing.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AppVersion.h"
#include "foundation/Common.h"
#include "foundation/PrefsMessages.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/vm/VMachine.h"
#include "tests/ui/runwindow/RunWindowTesting.h"
#include "ui/runwindow/RunWindow.h"

using namespace run_window_testing;

namespace {

// A timeout of 0 returns at once, and the empty string it gives on an empty buffer ends the loop.
// Ctrl+@ gives a one-byte "\0" entry, which is not empty, so it is still collected.
std::vector<std::string> drain_keys(TBasicRsrc& rsrc)
{
    std::vector<std::string> keys;
    for (std::string key; !(key = rsrc.PopFromKeyBufWithTimeout(0)).empty();) keys.push_back(key);
    return keys;
}

// Reads the 80 cells of one row, both ends inclusive, and trims trailing spaces. An all-blank row
// gives npos, and npos + 1 wraps to 0, so the result is empty.
std::string row_text(TBasicRsrc& rsrc, int row)
{
    std::string text = rsrc.DisplayedTxt(static_cast<short>(row * 80), static_cast<short>(row * 80 + 79));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

class RunView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window is built without MIDI ports; these tests don't play music.
        window = std::make_unique<TRunWindow>(platform::Rect{20, 40, 300, 300}, &alerts);
        view = window->RunView();
        rsrc = &view->Session().Rsrc();
        // Every item of every menu counts when it fires, so a test can check that no typed key
        // worked as a menu short-cut.
        for (QAction* menu : window->MenuBar()->actions())
            for (QAction* item : menu->menu()->actions())
                QObject::connect(item, &QAction::triggered, [this] { ++menuItemsFired; });
    }
    void TearDown() override
    {
        view->Session().KillBasic();
        window.reset();
    }
    // A key typed to the view; Ctrl keys go through the window's queue first.
    void Type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        // With no text, QTest sends a press and release for the key. With text, a single press
        // carrying that text is sent, as a keyboard layout or input method would produce it.
        // Events are processed afterwards so the view has handled the key before the buffer is
        // read.
        if (text.isEmpty()) {
            QTest::keyClick(view, static_cast<Qt::Key>(key), modifiers);
        } else {
            QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
            QApplication::sendEvent(view, &press);
        }
        QApplication::processEvents();
    }

    TRecordingAlertSink alerts;
    std::unique_ptr<TRunWindow> window;
    TRunView* view = nullptr;
    TBasicRsrc* rsrc = nullptr;
    int menuItemsFired = 0;
};

TEST_F(RunView, BootBannerFillsFiveRowsAndLeavesTheCursorBelow)
{
    // The banner takes rows 0 to 4; row 3 has a number before " KBytes free".
    EXPECT_EQ(row_text(*rsrc, 0), "ZaRO Version");
    EXPECT_EQ(row_text(*rsrc, 1), "How many files (0-15)? 15");
    EXPECT_EQ(row_text(*rsrc, 2), std::string(kRunAppName) + "  " + gAppVer);
    const std::string memory = row_text(*rsrc, 3);
    EXPECT_NE(memory.find_first_of("0123456789"), std::string::npos);
    EXPECT_EQ(memory.substr(memory.find(' ')), " KBytes free");
    EXPECT_EQ(row_text(*rsrc, 4), "Ok");
    // Rows 0 and 2 begin with attributes 5 and 2 in their first two cells, while row 1 uses the
    // current text colour.
    for (int row : {0, 2}) {
        EXPECT_EQ(rsrc->TxtAttr[row * 80], 5) << "row " << row;
        EXPECT_EQ(rsrc->TxtAttr[row * 80 + 1], 2) << "row " << row;
    }
    EXPECT_EQ(rsrc->TxtAttr[1 * 80], rsrc->TxtCol);
    // The cursor waits at the start of row 5: 5 * 80 = 400.
    EXPECT_EQ(rsrc->CsrIdx, 5 * 80);
}

TEST_F(RunView, TitleNamesTheCompatibilityMode)
{
    struct Case {
        int32_t mode;
        const char* title;
    };
    // Mode 2 and mode 3 have their names; mode 0 gives an empty name before the dash.
    const Case cases[] = {
        {2, "DISK-BASIC - Kivo-BASIC (Run Window)"},
        {3, "DOS-BASIC - Kivo-BASIC (Run Window)"},
        {0, " - Kivo-BASIC (Run Window)"},
    };
    for (const Case& c : cases) EXPECT_EQ(run_window_title(c.mode), c.title) << c.mode;
    EXPECT_EQ(window->windowTitle().toStdString(), run_window_title(view->Session().CompatMode()));
}

TEST_F(RunView, TheOldListingsSettingReachesTheSessionAndTheTitle)
{
    EXPECT_EQ(run_window_title(2, true), "DISK-BASIC (Old Listings) - Kivo-BASIC (Run Window)");
    // Both values are posted in turn. The session takes each one first, and a further pass of the
    // event loop lets the title catch up.
    for (bool on : {true, false}) {
        gPrefs.OldListings = on;
        window->PostMessage(platform::Message(kPrefsOldListingsChanged));
        ASSERT_TRUE(wait_until([&] { return view->Session().OldListings() == on; }));
        QApplication::processEvents();
        EXPECT_EQ(window->windowTitle().toStdString(), run_window_title(view->Session().CompatMode(), on));
    }
}

TEST_F(RunView, ARunUnderOldListingsPrintsIntoTheFolderThePreferencesNameFromTheNextRun)
{
    // mkdtemp replaces the X's and creates a unique folder. XDG_DOCUMENTS_DIR is pointed into it
    // so the default printer folder also lands there; the old value is restored at the end.
    char name[] = "/tmp/kivo-printer-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const std::filesystem::path root = name;
    const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
    const std::optional<std::string> savedDocuments = documents ? std::optional<std::string>(documents) : std::nullopt;
    ::setenv("XDG_DOCUMENTS_DIR", (root / "documents").c_str(), 1);
    gPrefs.OldListings = true;
    window->PostMessage(platform::Message(kPrefsOldListingsChanged));
    ASSERT_TRUE(wait_until([&] { return view->Session().OldListings(); }));

    struct Case {
        std::string preferred;
        std::filesystem::path written;
    };
    // Each case sets the folder before its own run. An empty preference falls back to "Kivo-BASIC
    // Printer" under the documents folder, and a name with a space is used as given.
    const Case cases[] = {
        {(root / "first").string(), root / "first"},
        {(root / "second one").string(), root / "second one"},
        {"", root / "documents" / "Kivo-BASIC Printer"},
    };
    for (const Case& c : cases) {
        gPrefs.SetPrinterFolder(c.preferred);
        window->PostMessage(platform::Message(kPrefsPrinterFolderChanged));
        ASSERT_TRUE(wait_until([&] { return view->Session().PrinterFolder() == c.preferred; })) << c.preferred;
        ASSERT_TRUE(start_run(*view, "10 LPRINT \"HELLO\"\n")) << c.preferred;
        ASSERT_TRUE(wait_until([&] { return view->RunEnded(); })) << c.preferred;
        // The printer file is read only after QuitBasic has ended the session.
        view->Session().QuitBasic();
        const std::filesystem::path file = view->Session().PrinterFile();
        EXPECT_EQ(file.parent_path(), c.written) << c.preferred;
        std::ifstream in(file);
        const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(printed, "HELLO\n") << file;
    }

    // The preferences go back to their defaults so later tests don't print into a removed folder.
    gPrefs = TPrefs();
    if (savedDocuments)
        ::setenv("XDG_DOCUMENTS_DIR", savedDocuments->c_str(), 1);
    else
        ::unsetenv("XDG_DOCUMENTS_DIR");
    std::filesystem::remove_all(root);
}

TEST_F(RunView, KeysBecomeKeyBufferEntries)
{
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::string> entries;
        QString text = {};  // what the keyboard layout makes of the key, when not its own letter
    };
    const Case cases[] = {
        {"End", Qt::Key_End, Qt::NoModifier, {"\x01"}},
        {"Enter", Qt::Key_Return, Qt::NoModifier, {"\x0D"}},
        {"Home", Qt::Key_Home, Qt::NoModifier, {"\x0C"}},
        {"Insert", Qt::Key_Insert, Qt::NoModifier, {"\x12"}},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, {"\xF9"}},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, {"\xF8"}},
        {"left arrow", Qt::Key_Left, Qt::NoModifier, {"\x1D"}},
        {"right arrow", Qt::Key_Right, Qt::NoModifier, {"\x1C"}},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, {"\x09"}},
        {"a letter", Qt::Key_A, Qt::NoModifier, {"a"}},
        {"a shifted letter", Qt::Key_A, Qt::ShiftModifier, {"A"}, "A"},
        {"a kana of the input method's keyboard", Qt::Key_unknown, Qt::NoModifier, {"ｱ"}, "ｱ"},
        // Ctrl with a letter is the letter's control code, kept as it is: Ctrl+A is not
        // Home, Ctrl+J not Return; Ctrl with a key of no control code types nothing.
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, {"\x18"}},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, {"\x01"}},
        {"Ctrl+Shift+D", Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier, {"\x04"}},
        {"Ctrl+J", Qt::Key_J, Qt::ControlModifier, {"\x0A"}},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, {"\x1A"}},
        {"Ctrl+[", Qt::Key_BracketLeft, Qt::ControlModifier, {"\x1B"}},
        {"Ctrl+@", Qt::Key_At, Qt::ControlModifier, {std::string(1, '\0')}},
        {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, {}},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, {"\x0C"}},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, {}},
        {"Ctrl+Shift+C", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, {}},
    };
    // The buffer is cleared before each key, so the entries drained belong to that key alone.
    for (const Case& c : cases) {
        rsrc->ClearKeyBuf();
        Type(c.key, c.modifiers, c.text);
        EXPECT_EQ(drain_keys(*rsrc), c.entries) << c.what;
    }
    EXPECT_EQ(menuItemsFired, 0) << "no Ctrl key acts as a menu short-cut";
}

TEST_F(RunView, FunctionKeysTypeTheirStringsOneByteAnEntry)
{
    // F1's six letters go in as six one-byte entries; F3's empty string adds none.
    rsrc->SetFuncKeyStr(1, "ABCDEF");
    rsrc->SetFuncKeyStr(3, "");
    rsrc->ClearKeyBuf();
    Type(Qt::Key_F1);
    EXPECT_EQ(drain_keys(*rsrc), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
    Type(Qt::Key_F3);
    EXPECT_TRUE(drain_keys(*rsrc).empty());
    Type(Qt::Key_F1, Qt::ControlModifier);
    // Ctrl does not change what a function key types.
    EXPECT_EQ(drain_keys(*rsrc).size(), 6u) << "Ctrl does not change what a function key types";
}

TEST_F(RunView, KeysRaiseTheInterruptsTheProgramTrapped)
{
    struct Case {
        const char* what;
        const char* list;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* shown;
        const char* armed;  // what the program prints once its trap is on
    };
    const Case cases[] = {
        {"End raises HELP", "10 ON HELP GOSUB 100:HELP ON:PRINT \"HELP ARMED\"\n20 GOTO 20\n100 PRINT \"HELP!\":END\n",
         Qt::Key_End, Qt::NoModifier, "HELP!", "HELP ARMED"},
        {"F3 with an empty string raises its key",
         "10 KEY 3,\"\":ON KEY GOSUB 100,100,100:KEY(3) ON:PRINT \"F3 ARMED\"\n20 GOTO 20\n100 PRINT \"F3!\":END\n",
         Qt::Key_F3, Qt::NoModifier, "F3!", "F3 ARMED"},
        {"Ctrl+C raises STOP",
         "10 ON STOP GOSUB 100:STOP ON:PRINT \"STOP ARMED\"\n20 GOTO 20\n100 PRINT \"STOP!\":END\n", Qt::Key_C,
         Qt::ControlModifier, "STOP!", "STOP ARMED"},
    };
    // Each case runs its own program. Its trap is on only after it has printed its mark, so the
    // key is typed after that.
    for (const Case& c : cases) {
        ASSERT_TRUE(start_run(*view, c.list)) << c.what << ": " << alerts.Last();
        // The trap is on once the program has printed its mark, however slowly a
        // loaded machine got there; the screen keeps the earlier runs' marks.
        ASSERT_TRUE(wait_until([&] { return screen_shows(*view, c.armed); })) << c.what;
        // The key is typed again on each poll until the run has ended; the trap's handler then
        // prints its text and ends the program.
        ASSERT_TRUE(wait_until([&] {
            Type(c.key, c.modifiers);
            return view->RunEnded();
        })) << c.what;
        EXPECT_TRUE(screen_shows(*view, c.shown)) << c.what << "\n" << screen_of(*view);
    }
    // None of the three cases left anything in the key buffer, F3's empty string included.
    EXPECT_EQ(rsrc->KeyBuffer.Size(), 0u) << "F3's empty string typed nothing";
}

TEST_F(RunView, CtrlCStopsAProgramWithoutTrap)
{
    // Both Ctrl+C and Ctrl+Shift+C end an endless loop that sets no STOP trap.
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        ASSERT_TRUE(start_run(*view, "10 GOTO 10\n"));
        Type(Qt::Key_C, modifiers);
        EXPECT_TRUE(wait_until([&] { return view->RunEnded(); }));
    }
}

TEST_F(RunView, CopyTextPutsTheScreenOnTheClipboard)
{
    ASSERT_TRUE(start_run(*view, "10 CLS\n20 PRINT \"A  B\"\n"));
    ASSERT_TRUE(wait_until([&] { return view->RunEnded(); }));
    view->MItemCopyTextClicked();
    // The two spaces inside the text are kept and trailing blanks are trimmed. Each of the 25 rows
    // ends in a newline: "A  B", "Ok", then 23 empty rows.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "A  B\nOk\n" + std::string(23, '\n'));
}

TEST_F(RunView, UpdatePendingAtCopyTimeIsStillDrawn)
{
    QApplication::processEvents();  // the banner is drawn
    // Cells are 8 by 16 pixels, so column 70 of row 10 starts at x = 560, y = 160.
    const QRect cell(8 * 70, 16 * 10, 8, 16);
    auto cellLit = [&] {
        const QImage part = view->BackBuffer().copy(cell);
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                if (part.pixel(x, y) != qRgb(0, 0, 0)) return true;
        return false;
    };
    ASSERT_FALSE(cellLit());
    {
        // The text buffer is written under the screen lock, and only that one cell is marked
        // modified.
        std::lock_guard<std::recursive_mutex> lock(rsrc->ScrLock);
        std::strcpy(rsrc->TxtBuf[10 * 80 + 70], "M");
        rsrc->TxtAttr[10 * 80 + 70] = 7;
        rsrc->SetScrModifiedByTxt2(10 * 80 + 70, 10 * 80 + 70);
    }
    // UpdateScreen posts the drawing. The copy runs before that drawing, yet still gives an image,
    // and the cell is lit once the posted drawing has run.
    rsrc->UpdateScreen();
    view->MItemCopyCompositionClicked();  // before the posted drawing runs
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    EXPECT_TRUE(wait_until(cellLit));
}

TEST_F(RunView, MouseMovesReachTheProgram)
{
    // The program loops until MOUSE(0) reads 200, then prints both coordinates.
    ASSERT_TRUE(start_run(*view, "10 IF MOUSE(0)<>200 GOTO 10\n20 PRINT \"AT\";MOUSE(0);MOUSE(1)\n"));
    const QPointF where(200, 300);
    // The move is sent again on each poll, so one that arrives before the loop starts reading is
    // not the only one.
    ASSERT_TRUE(wait_until([&] {
        QMouseEvent move(QEvent::MouseMove, where, view->mapToGlobal(where), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        return view->RunEnded();
    }));
    // A y of 300 reads as 150: y is divided by the vertical factor, here 2.
    EXPECT_TRUE(screen_shows(*view, "AT 200  150")) << "y is divided by the vertical factor\n" << screen_of(*view);
}

TEST_F(RunView, RunTimeErrorGivesItsAlertAndTheScreenGoesOn)
{
    ASSERT_TRUE(start_run(*view, "10 CLS\n20 A=1/0\n"));
    ASSERT_TRUE(wait_until([&] { return view->RunEnded(); }));
    EXPECT_EQ(alerts.Count(), 1u);
    EXPECT_TRUE(screen_shows(*view, " in 20\nOk\n")) << screen_of(*view);
    EXPECT_TRUE(view->Session().KillBasic());
}

// The alert and the screen name the line that failed, not the line of the RETURN
// that came back into its middle.
TEST_F(RunView, RunTimeErrorAfterAReturnNamesTheFailingLine)
{
    ASSERT_TRUE(start_run(*view, "10 GOSUB 70:PRINT 1/0\n60 END\n70 A=2\n80 RETURN\n"));
    ASSERT_TRUE(wait_until([&] { return view->RunEnded(); }));
    ASSERT_EQ(alerts.Count(), 1u);
    EXPECT_NE(alerts.Last().find("Line: 10\n"), std::string::npos) << alerts.Last();
    EXPECT_TRUE(screen_shows(*view, " in 10\nOk\n")) << screen_of(*view);
    EXPECT_TRUE(view->Session().KillBasic());
}

TEST_F(RunView, ListThatDoesNotCompileMakesNoMachine)
{
    // A list that does not compile raises one alert and leaves the session without a machine.
    EXPECT_FALSE(start_run(*view, "10 PRINT (\n"));
    EXPECT_EQ(alerts.Count(), 1u);
    EXPECT_EQ(view->Session().VMachine(), nullptr);
}

}  // namespace
