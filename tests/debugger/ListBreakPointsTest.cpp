// The break points of the list in the editor: kept with its file between sessions,
// moved by Renumber, and a damaged settings file set aside without losing anything.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "debugger/ListBreakPoints.h"
#include "debugger/StoredBreakPoints.h"
#include "platform/Message.h"
#include "platform/SettingsFolder.h"
#include "session/Renumber.h"
#include "tests/TempFolder.h"

namespace {

using Lines = std::set<int32_t>;

class ListBreakPointsTest : public ::testing::Test {
protected:
    std::string StoreFile() const { return (mFolder.Path() / "BreakPoints.arc").string(); }
    std::string List(const char* name) const { return (mFolder.Path() / name).string(); }
    // A session of the application: the list opened, as the editor tells it.
    TListBreakPoints Session(const std::string& path, uint64_t serial = 1) const
    {
        TListBreakPoints points(StoreFile());
        EXPECT_EQ(points.ListStateChanged({serial, path, false}), "");
        return points;
    }

    TTempFolder mFolder{"kivo-breakpoints"};
};

TEST_F(ListBreakPointsTest, BreakPointsComeBackWithTheirFileInTheNextSession)
{
    const std::string a = List("a.bas");
    const std::string b = List("b.bas");
    {
        TListBreakPoints points = Session(a);
        EXPECT_EQ(points.Set(20, true), "");
        EXPECT_EQ(points.Set(40, true), "");
        EXPECT_EQ(points.Set(20, false), "");
        EXPECT_EQ(points.Set(70, true), "");
        // Another list in the same session: its own break points, none yet.
        EXPECT_EQ(points.ListStateChanged({2, b, false}), "");
        EXPECT_EQ(points.Lines(), Lines{});
        EXPECT_EQ(points.Set(10, true), "");
    }
    EXPECT_EQ(Session(a).Lines(), (Lines{40, 70}));
    EXPECT_EQ(Session(b).Lines(), Lines{10});
    EXPECT_EQ(Session(List("c.bas")).Lines(), Lines{});
    EXPECT_EQ(Session("").Lines(), Lines{}) << "a new list has none";
}

// While the list differs from its file, the break points wait for the save: a session
// that ends without saving leaves the file's break points as they were.
TEST_F(ListBreakPointsTest, AModifiedListKeepsItsBreakPointsAtTheSave)
{
    const std::string a = List("a.bas");
    const std::string copy = List("copy.bas");
    {
        TListBreakPoints points = Session(a);
        points.Set(10, true);
        points.ListStateChanged({1, a, true});
        points.Set(30, true);
    }
    EXPECT_EQ(Session(a).Lines(), Lines{10}) << "not saved: 30 went with the edits";
    {
        TListBreakPoints points = Session(a);
        points.ListStateChanged({1, a, true});
        points.Set(30, true);
        EXPECT_EQ(points.ListStateChanged({1, a, false}), "") << "saved";
        points.ListStateChanged({1, a, true});
        points.Set(50, true);
        EXPECT_EQ(points.ListStateChanged({1, copy, false}), "") << "Save As";
    }
    EXPECT_EQ(Session(a).Lines(), (Lines{10, 30}));
    EXPECT_EQ(Session(copy).Lines(), (Lines{10, 30, 50}));
}

TEST_F(ListBreakPointsTest, RenumberMovesEachBreakPointWithItsLine)
{
    struct Case {
        const char* name;
        const char* text;
        int32_t newLine, oldLine, step;
        Lines before, after;
    };
    const Case cases[] = {
        {"all lines", "10 A=1\n20 GOTO 40\n30 B=2\n40 END\n", 100, 10, 10, {20, 40}, {110, 130}},
        {"from a line on", "10 A=1\n20 B=2\n30 C=3\n", 100, 20, 5, {10, 30}, {10, 105}},
        {"a break point on no line goes", "10 A=1\n20 B=2\n", 1000, 10, 100, {15, 20}, {1100}},
        {"an empty line and one that gets a number", "10 A=1\n\nREM\n20 B=2", 5, 10, 5, {10, 20}, {5, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TListBreakPoints points("");
        points.ListStateChanged({1, "", false});
        for (const int32_t line : c.before) points.Set(line, true);
        std::string text = c.text;
        ASSERT_TRUE(Renumber(text, c.newLine, c.oldLine, c.step, false).Done);
        points.Renumbered(c.text, text);
        EXPECT_EQ(points.Lines(), c.after);
    }
}

// The editor's side of a session, as the main window tells the break points: the
// text first, then whether the list is its file's (it is whenever the text is the one
// saved, also after an undo), and each renumbering. Undo and redo step through the
// texts the list had.
class EditedList {
public:
    EditedList(TListBreakPoints& points, std::string path, std::string disk)
        : mPoints(points), mPath(std::move(path)), mSaved(std::move(disk)), mTexts{mSaved}
    {
        mPoints.ListStateChanged({1, mPath, false});
        mPoints.TextChanged(mSaved);
    }
    void Renumber(int32_t newLine, int32_t step)
    {
        std::string text = Text();
        ASSERT_TRUE(::Renumber(text, newLine, 10, step, false).Done);
        const std::string before = Text();
        mTexts.resize(mAt + 1);
        mTexts.push_back(text);
        Show(mAt + 1);
        mPoints.Renumbered(before, text);
    }
    void Undo() { Show(mAt - 1); }
    void Redo() { Show(mAt + 1); }
    // The file on disk is the list as it stands.
    void Save()
    {
        mSaved = Text();
        mPoints.ListStateChanged({1, mPath, false});
    }
    const std::string& Text() const { return mTexts[mAt]; }
    const std::string& Disk() const { return mSaved; }

private:
    void Show(size_t at)
    {
        mAt = at;
        mPoints.TextChanged(Text());
        mPoints.ListStateChanged({1, mPath, Text() != mSaved});
    }

    TListBreakPoints& mPoints;
    std::string mPath;
    std::string mSaved;
    std::vector<std::string> mTexts;
    size_t mAt = 0;
};

// The text of lines 10 to 260, each naming its own number.
std::string lines_10_to_260()
{
    std::string text;
    for (int line = 10; line <= 260; line += 10) text += std::to_string(line) + " REM " + std::to_string(line) + "\n";
    return text;
}

// The break points on 50 and 140 of a saved list, edits, then the session ends (with or
// without a save): the next session shows them on the lines of the file as it is on
// disk, where the text had them, and the store holds nothing else.
TEST_F(ListBreakPointsTest, BreakPointsFollowTheTextThroughUndoRedoAndSaveIntoTheNextSession)
{
    using Step = void (*)(EditedList&);
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Lines shown;  // at the end of the session, on the list as it then stands
        Lines next;   // the next session, on the file as it is on disk
    };
    const Step renumber = [](EditedList& list) { list.Renumber(100, 10); };
    const Step undo = [](EditedList& list) { list.Undo(); };
    const Step redo = [](EditedList& list) { list.Redo(); };
    const Step save = [](EditedList& list) { list.Save(); };
    const Case cases[] = {
        {"Renumber, quit without saving", {renumber}, {140, 230}, {50, 140}},
        {"Renumber, Undo", {renumber, undo}, {50, 140}, {50, 140}},
        {"Renumber, Undo, Redo, quit without saving", {renumber, undo, redo}, {140, 230}, {50, 140}},
        {"Renumber, Save", {renumber, save}, {140, 230}, {140, 230}},
        {"Renumber, Save, Undo, quit without saving", {renumber, save, undo}, {50, 140}, {140, 230}},
        {"Renumber, Save, Undo, Save", {renumber, save, undo, save}, {50, 140}, {50, 140}},
        {"Renumber, Undo, Redo, Save", {renumber, undo, redo, save}, {140, 230}, {140, 230}},
        {"Renumber twice, Undo twice",
         {renumber, [](EditedList& list) { list.Renumber(1000, 100); }, undo, undo},
         {50, 140},
         {50, 140}},
        {"Renumber twice, Undo, Save",
         {renumber, [](EditedList& list) { list.Renumber(1000, 100); }, undo, save},
         {140, 230},
         {140, 230}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = List("game.bas");
        std::filesystem::remove(StoreFile());
        std::string disk;
        {
            TListBreakPoints first(StoreFile());
            EditedList setUp(first, path, lines_10_to_260());
            first.Set(50, true);
            first.Set(140, true);
        }
        {
            TListBreakPoints points(StoreFile());
            EditedList list(points, path, lines_10_to_260());
            ASSERT_EQ(points.Lines(), (Lines{50, 140}));
            for (const Step step : c.steps) step(list);
            EXPECT_EQ(points.Lines(), c.shown);
            disk = list.Disk();
        }
        TListBreakPoints next(StoreFile());
        EditedList reopened(next, path, disk);
        EXPECT_EQ(next.Lines(), c.next);
        TStoredBreakPoints stored;
        ASSERT_EQ(read_stored_break_points(StoreFile(), &stored), "");
        const std::vector<int32_t> kept = stored.LinesOf(path);
        EXPECT_EQ(Lines(kept.begin(), kept.end()), c.next) << "the store holds the file's lines only";
        for (const int32_t line : kept) {
            const size_t at = disk.find("\n" + std::to_string(line) + " REM ");
            ASSERT_NE(at, std::string::npos) << line << " is a line of the file";
            const std::string text = disk.substr(at + 1, disk.find('\n', at + 1) - at - 1);
            EXPECT_TRUE(text.ends_with(" REM 50") || text.ends_with(" REM 140")) << text << ": a line the user marked";
        }
    }
}

// A line deleted by hand keeps its break point on screen (an undo brings it back), but
// the file saved without the line keeps none for it.
TEST_F(ListBreakPointsTest, ASavedListKeepsNoBreakPointOfALineItNoLongerHas)
{
    const std::string a = List("a.bas");
    {
        TListBreakPoints points = Session(a);
        points.TextChanged("10 A=1\n20 B=2\n30 C=3\n");
        points.Set(20, true);
        points.Set(30, true);
        points.TextChanged("10 A=1\n30 C=3\n");
        points.ListStateChanged({1, a, true});
        EXPECT_EQ(points.Lines(), (Lines{20, 30}));
        EXPECT_EQ(points.ListStateChanged({1, a, false}), "") << "saved";
    }
    EXPECT_EQ(Session(a).Lines(), Lines{30});
}

TEST_F(ListBreakPointsTest, LineMovesNeedTheSameLines)
{
    EXPECT_EQ(line_number_moves("10 A\n20 B\n", "10 A\n20 B\n"), (std::map<int32_t, int32_t>{{10, 10}, {20, 20}}));
    EXPECT_EQ(line_number_moves("10 A\n20 B\n", "10 A\n15 C\n20 B\n"), (std::map<int32_t, int32_t>{}));
}

TEST_F(ListBreakPointsTest, ADamagedFileIsSetAsideAndNothingElseIsLost)
{
    const std::string a = List("a.bas");
    {
        std::ofstream damaged(StoreFile(), std::ios::binary);
        damaged << "not a settings file";
    }
    TListBreakPoints points(StoreFile());
    const std::string alert = points.ListStateChanged({1, a, false});
    EXPECT_NE(alert.find("could not be read"), std::string::npos) << alert;
    EXPECT_NE(alert.find(StoreFile() + ".damaged"), std::string::npos) << alert;
    EXPECT_EQ(points.Lines(), Lines{});
    std::string aside;
    ASSERT_EQ(platform::read_file(StoreFile() + ".damaged", 1 << 20, &aside), platform::kOk);
    EXPECT_EQ(aside, "not a settings file") << "set aside as it was";

    EXPECT_EQ(points.Set(10, true), "") << "a fresh file from here on";
    EXPECT_EQ(Session(a).Lines(), Lines{10});
}

TEST_F(ListBreakPointsTest, AFileThatCannotBeWrittenIsReported)
{
    TListBreakPoints points((mFolder.Path() / "missing-folder" / "BreakPoints.arc").string());
    points.ListStateChanged({1, List("a.bas"), false});
    EXPECT_NE(points.Set(10, true).find("could not be written"), std::string::npos);
    EXPECT_TRUE(points.Contains(10)) << "the break point itself stays";
}

// What a settings file may hold: anything else is refused whole.
TEST(StoredBreakPoints, AnArchiveBreakingARuleIsRefusedWhole)
{
    auto list = [](std::vector<int32_t> lines) {
        platform::Message m;
        for (const int32_t line : lines) m.AddInt32("LineNum", line);
        return m;
    };
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        std::vector<platform::Message> lists;
        bool read;
    };
    const Case cases[] = {
        {"two lists", {"/a.bas", "/b.bas"}, {list({10, 20}), list({5})}, true},
        {"no lists", {}, {}, true},
        {"a path without its lines", {"/a.bas", "/b.bas"}, {list({10})}, false},
        {"a relative path", {"a.bas"}, {list({10})}, false},
        {"an empty path", {""}, {list({10})}, false},
        {"a path twice", {"/a.bas", "/a.bas"}, {list({10}), list({20})}, false},
        {"lines not ascending", {"/a.bas"}, {list({20, 10})}, false},
        {"a line twice", {"/a.bas"}, {list({10, 10})}, false},
        {"a negative line", {"/a.bas"}, {list({-1})}, false},
        {"a line past the last", {"/a.bas"}, {list({65530})}, false},
        {"no lines", {"/a.bas"}, {list({})}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Message archive;
        for (const std::string& path : c.paths) archive.AddString("Path", path);
        for (const platform::Message& lines : c.lists) archive.AddMessage("Lines", lines);
        TStoredBreakPoints stored;
        stored.Keep("/kept.bas", {1});
        EXPECT_EQ(stored.Unarchive(archive) == 0, c.read);
        if (!c.read) {
            EXPECT_EQ(stored.LinesOf("/kept.bas"), std::vector<int32_t>{1}) << "nothing changed";
        }
    }

    TStoredBreakPoints many;
    for (size_t i = 0; i <= TStoredBreakPoints::kMaxLists; ++i) many.Keep("/" + std::to_string(i), {10});
    EXPECT_EQ(many.CountLists(), TStoredBreakPoints::kMaxLists) << "the oldest goes";
    EXPECT_EQ(many.LinesOf("/0"), std::vector<int32_t>{});
    platform::Message archive;
    ASSERT_EQ(many.Archive(&archive, true), platform::kOk);
    TStoredBreakPoints again;
    ASSERT_EQ(again.Unarchive(archive), 0);
    EXPECT_EQ(again.LinesOf(std::string("/") + std::to_string(TStoredBreakPoints::kMaxLists)),
              std::vector<int32_t>{10});
}

}  // namespace
