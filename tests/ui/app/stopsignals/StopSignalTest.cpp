// kivo-basic ended by SIGTERM, SIGINT or SIGHUP, as a logout, a `kill` or a closed
// terminal ends it. The application runs as a process of its own under a real X
// server (xvfb-run), with its own home and settings folders, and is driven with keys
// from xdotool.
//
// A program that writes numbered fixed-length records for ever leaves a whole number
// of them in its file, each intact and in order, and the application exits of its own
// accord rather than by the signal; a second signal while it ends changes nothing.
// Edits not saved stay in the backup that the next start offers back, though a dialog
// was open; and a signal that comes while that offer waits for an answer leaves the
// backup to be offered again, not declined.

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppUnderX.h"
#include "document/ListBackup.h"
#include "tests/TempFolder.h"

namespace {

using namespace app_under_x;
namespace fs = std::filesystem;

class StopSignal : public testing::Test {
protected:
    void SetUp() override
    {
        if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qgetenv("DISPLAY").isEmpty())
            GTEST_SKIP() << "needs an X server (xvfb-run)";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "needs xdotool";
    }

    // The backup of the first instance, where the next start looks for one.
    fs::path Backup() const { return folder.Path() / "home/.config/TAVREN/KivoBASIC/AutoSave.bas"; }
    fs::path Home() const { return folder.Path() / "home"; }

    TTempFolder folder{"kivo-stop-signal"};
};

TEST_F(StopSignal, RunningProgramLeavesWholeRecordsAndTheApplicationExits)
{
    struct Case {
        const char* name;
        std::vector<int> sent;
    };
    const Case cases[] = {
        {"SIGTERM", {SIGTERM}},
        {"SIGINT", {SIGINT}},
        {"SIGHUP", {SIGHUP}},
        {"SIGTERM twice, the second while ending", {SIGTERM, SIGTERM}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TTempFolder drive("kivo-stop-records", folder.Path());
        const fs::path list = drive.Path() / "RECORDS.BAS";
        std::ofstream(list, std::ios::binary) << kRecordsList;
        const fs::path out = drive.Path() / "OUT.TXT";
        App app(Home(), {QString::fromStdString(list.string())});
        const std::string editor = app.FocusedEditor();
        ASSERT_FALSE(editor.empty()) << "the list never opened";
        ASSERT_TRUE(app.RunUntilMade(editor, out));
        std::error_code ec;
        ASSERT_TRUE(wait_until([&] { return fs::file_size(out, ec) >= 100 * kRecordBytes && !ec; }));
        for (const int signal : c.sent) app.Send(signal);
        ASSERT_TRUE(app.EndsCleanly());

        expect_whole_records(out, 100);
    }
}

TEST_F(StopSignal, UnsavedEditsAreOfferedBackAtTheNextStart)
{
    const fs::path list = folder.Path() / "RECORDS.BAS";
    std::ofstream(list, std::ios::binary) << kRecordsList;
    {
        App app(Home(), {QString::fromStdString(list.string())});
        const std::string editor = app.FocusedEditor();
        ASSERT_FALSE(editor.empty()) << "the list never opened";
        xdotool({"key", "ctrl+End", "Return"});
        xdotool({"type", "30 REM KEPT"});
        // Keys are taken in order: once the dialog that the last one opens is up, the
        // line is in the list. The signal comes while it waits for an answer.
        xdotool({"key", "ctrl+comma"});
        ASSERT_TRUE(wait_until([] { return !window_named("^Go to Line$").empty(); }));
        EXPECT_NE(window_name(editor).find('*'), std::string::npos) << "the list is not marked as edited";
        app.Send(SIGTERM);
        ASSERT_TRUE(app.EndsCleanly());
    }
    ASSERT_TRUE(fs::exists(Backup())) << "no backup for the next start";
    TBackupState kept;
    ASSERT_TRUE(read_backup(file_bytes(Backup()), &kept));
    EXPECT_NE(kept.Text.find("30 REM KEPT"), std::string::npos) << kept.Text;
    EXPECT_NE(kept.Text.find("20 A%=A%+1"), std::string::npos) << kept.Text;
    EXPECT_EQ(file_bytes(list), kRecordsList) << "the list's file was written";
    const std::string backup = file_bytes(Backup());

    // The next start offers it; a signal while the offer waits leaves it to be
    // offered again, as it was, rather than declined.
    {
        App again(Home(), {});
        std::string offer;
        ASSERT_TRUE(wait_until([&] { return !(offer = window_named("^\\* Kivo-BASIC \\*$")).empty(); }))
            << "the backup was not offered";
        again.Send(SIGTERM);
        ASSERT_TRUE(again.EndsCleanly());
    }
    EXPECT_EQ(file_bytes(Backup()), backup);
    for (const auto& entry : fs::directory_iterator(Backup().parent_path()))
        EXPECT_EQ(entry.path().filename().string().find("declined"), std::string::npos) << entry.path();
}

}  // namespace
