// The break points of a saved list through Renumber, Undo, Redo and Save in the whole
// application, and the next start: the debug window shows them, and the settings
// keep them, on the lines of the file as it is on disk that the user marked.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ShellTesting.h"
#include "debugger/ListBreakPoints.h"
#include "debugger/StoredBreakPoints.h"
#include "foundation/TAVRENUtils.h"
#include "ui/app/AppMessages.h"
#include "ui/app/BasicApp.h"
#include "ui/app/KivoBasicWindow.h"
#include "ui/debugwindow/DebugView.h"
#include "ui/debugwindow/DebugWindow.h"
#include "ui/debugwindow/SrcCodeView.h"

namespace {

using namespace shell_testing;
using Lines = std::set<int32_t>;

// Lines 10 to 260, each saying which line it was first.
std::string game_list()
{
    // Twenty-six rows, 10 to 260 in steps of 10, each like "50 REM 50", so the REM tail still
    // names the original number after a Renumber. Start waits for these 26 rows.
    std::string text;
    for (int line = 10; line <= 260; line += 10) text += std::to_string(line) + " REM " + std::to_string(line) + "\n";
    return text;
}

// Holds one application session at a time in app. Start opens a list, Quit ends the session, and
// TearDown closes any session an aborted case left open.
class BreakPointsRestart : public ShellFixture {
protected:
    void TearDown() override
    {
        // A failed ASSERT can leave a session running. Quit is skipped when the application is
        // already quitting.
        if (app && !app->IsQuitting()) app->Quit();
        app.reset();
        ShellFixture::TearDown();
    }
    // A session of the application with the list of `file` open.
    void Start(const std::string& file)
    {
        app = std::make_unique<TBasicApp>();
        // Lets the new application settle before the open message is posted.
        QApplication::processEvents();
        platform::Message open(kRefsReceivedMessage);
        open.AddRef("refs", platform::EntryRef{file});
        app->MainWindow()->PostMessage(open);
        // Waits first for the editor to hold the file, then for the debug source view to show all
        // 26 rows, so the marks set next find their lines.
        ASSERT_TRUE(wait_until([&] { return Editor()->Document().FilePath() == file; }));
        ASSERT_TRUE(wait_until([&] { return Debug()->SrcCodeView()->Lines().Lines().size() >= 26; }));
    }
    void Quit()
    {
        app->Quit();
        app.reset();
    }
    TKivoBasicView* Editor() const { return app->MainWindow()->BasicView(); }
    // The dynamic_cast to a reference throws std::bad_cast if the debug window is not a
    // TDebugWindow.
    TDebugView* Debug() const { return dynamic_cast<TDebugWindow&>(*app->DebugWindow()).DebugView(); }
    void Post(uint32_t what, platform::Message message = platform::Message(0))
    {
        // The what passed in overrides the message's own, so callers can pass 0 or a filled
        // message.
        message.what = what;
        app->MainWindow()->PostMessage(message, Editor());
        QApplication::processEvents();
    }
    // The texts of the rows the debug window marks, once it shows `text`.
    std::vector<std::string> MarkedRows(const std::string& text) const
    {
        std::vector<std::string> marked;
        // The view counts as showing text once its first row plus a newline is a prefix of text.
        // On timeout the sentinel vector cannot equal any expected list, so the failure prints
        // clearly.
        if (!wait_until([&] {
                const auto& rows = Debug()->SrcCodeView()->Lines().Lines();
                return !rows.empty() && text.starts_with(rows.front().Text + "\n");
            }))
            return {"(the list is not shown)"};
        for (const TSrcLine& row : Debug()->SrcCodeView()->Lines().Lines())
            if (row.BreakPoint) marked.push_back(row.Text);
        return marked;
    }
    static std::string Read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static Lines Stored(const std::string& file)
    {
        std::string store;
        get_settings_entry(kSettingsFolder, "KivoBASIC_BreakPoints.arc", &store);
        TStoredBreakPoints stored;
        // An empty error string means the store parsed. Only the lines kept for this file are
        // returned.
        EXPECT_EQ(read_stored_break_points(store, &stored), "");
        const std::vector<int32_t> lines = stored.LinesOf(file);
        return Lines(lines.begin(), lines.end());
    }

    std::unique_ptr<TBasicApp> app;
};

TEST_F(BreakPointsRestart, TheNextStartShowsAndKeepsThemOnTheLinesTheUserMarked)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> edits;  // after Renumber
        Lines next;                   // the next start, on the file as it is on disk
    };
    // Without a Save the disk keeps the old numbers, so 50 and 140 stay. Renumbering from 10 to
    // 100 in steps of 10 moves the k-th row to 100+10(k-1). With a Save, 50 (k=5) becomes 140 and
    // 140 (k=14) becomes 230.
    const Case cases[] = {
        {"Renumber, quit without saving", {}, {50, 140}},
        {"Renumber, Undo, quit", {kUndoMessage}, {50, 140}},
        {"Renumber, Undo, Redo, quit without saving", {kUndoMessage, kRedoMessage}, {50, 140}},
        {"Renumber, Save, quit", {kSaveMessage}, {140, 230}},
        {"Renumber, Undo, Redo, Save, quit", {kUndoMessage, kRedoMessage, kSaveMessage}, {140, 230}},
    };
    const std::vector<std::string> marked = {"50 REM 50", "140 REM 140"};
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file of its own: the break points kept for another stay with it.
        const std::string file = (root / ("game" + std::to_string(++number) + ".bas")).string();
        std::ofstream(file, std::ios::binary) << game_list();
        Start(file);
        // An ASSERT inside Start returns only from Start, so the case stops here.
        if (HasFatalFailure()) return;
        for (const int32_t line : {50, 140}) {
            platform::Message mark(kBreakPointChanged);
            mark.AddInt32("LineNum", line);
            mark.AddBool("BPSet", true);
            // Delivered straight to the view's MessageReceived, so both marks are set before the
            // Renumber is posted.
            Debug()->MessageReceived(&mark);
        }
        platform::Message renumber(kRenumberRequest);
        renumber.AddInt32("NewLine", 100);
        renumber.AddInt32("OldLine", 10);
        renumber.AddInt32("Step", 10);
        Post(kRenumberRequest, renumber);
        ASSERT_TRUE(wait_until([&] { return Editor()->TextView()->Text().starts_with("100 REM 10\n"); }));
        for (const uint32_t edit : c.edits) {
            const std::string before = Editor()->TextView()->Text();
            Post(edit);
            // A Save is done once the text is unmodified. Undo and Redo are done once the text
            // changes.
            ASSERT_TRUE(wait_until([&] {
                return edit == kSaveMessage ? !Editor()->TextView()->IsModified()
                                            : Editor()->TextView()->Text() != before;
            }));
        }
        // Where the user marked, in the list as it stands now.
        const std::string now = Editor()->TextView()->Text();
        std::vector<std::string> expectedNow;
        for (const std::string& line : marked) {
            // The tail keeps its leading space, so " REM 50" matches "140 REM 50" but not "150 REM
            // 150".
            const std::string tail = line.substr(line.find(' '));
            for (size_t at = 0; at < now.size();) {
                const size_t end = now.find('\n', at);
                const std::string row = now.substr(at, end - at);
                if (row.ends_with(tail)) expectedNow.push_back(row);
                // The last row, with no newline after it, ends the scan at npos.
                at = end == std::string::npos ? now.size() : end + 1;
            }
        }
        EXPECT_EQ(MarkedRows(now), expectedNow) << "shown before the restart";
        Quit();

        // Read after Quit, before the restart, so it is the file as the next start loads it.
        const std::string disk = Read(file);
        EXPECT_EQ(Stored(file), c.next) << "kept";
        Start(file);
        if (HasFatalFailure()) return;
        EXPECT_EQ(Debug()->BreakPoints().Lines(), c.next);
        std::vector<std::string> expectedNext;
        for (const int32_t line : c.next) {
            // The leading newline keeps "40 REM " from matching inside "140 REM ". The +1 steps
            // past that newline to the row's start.
            const size_t at = disk.find("\n" + std::to_string(line) + " REM ") + 1;
            expectedNext.push_back(disk.substr(at, disk.find('\n', at) - at));
        }
        EXPECT_EQ(MarkedRows(disk), expectedNext) << "shown after the restart";
        // After a Save the restart rows are "140 REM 50" and "230 REM 140", the same lines the
        // user marked before the Renumber.
        for (const std::string& row : expectedNext)
            EXPECT_TRUE(row.ends_with(" REM 50") || row.ends_with(" REM 140")) << row << ": a line the user marked";
        Quit();
    }
}

}  // namespace
