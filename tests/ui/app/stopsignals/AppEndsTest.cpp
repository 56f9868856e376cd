// kivo-basic ended from outside while a program writes records and an edit waits
// unsaved: by SIGTERM, by SIGHUP, by the end of the X server it runs on (a crashed
// display server, a dropped remote session), and by a logout through the desktop's
// session manager. Each end stops the run between two statements and writes out what
// the program's file holds: every record whole and in order, none cut at the end. The
// application exits of its own accord (status 0), leaves no lock file of its backup
// slot, and the next start offers the edit back.
//
// Each row runs on an X server of its own, which the X server's row ends.

#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QStandardPaths>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AppUnderX.h"
#include "OwnXServer.h"
#include "SessionManagerStandIn.h"
#include "document/ListBackup.h"
#include "tests/TempFolder.h"

namespace {

using namespace app_under_x;
namespace fs = std::filesystem;

enum class End { Signal, XServer, Logout };

struct Case {
    const char* name;
    End how;
    int signal;
};

const Case kEnds[] = {
    {"SIGTERM", End::Signal, SIGTERM},
    {"SIGHUP", End::Signal, SIGHUP},
    {"the X server's end", End::XServer, 0},
    {"a logout through the session manager", End::Logout, 0},
};

class AppEnds : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"xdotool", "Xvfb"})
            if (QStandardPaths::findExecutable(QString::fromUtf8(tool)).isEmpty()) GTEST_SKIP() << "needs " << tool;
    }

    TTempFolder folder{"kivo-app-ends"};
};

TEST_F(AppEnds, RecordsAreWholeAndAnUnsavedEditIsOfferedAfterEachEnd)
{
    for (const Case& c : kEnds) {
        SCOPED_TRACE(c.name);
        const TTempFolder row("kivo-end", folder.Path());
        const fs::path home = row.Path() / "home";
        const fs::path list = row.Path() / "RECORDS.BAS";
        const fs::path out = row.Path() / "OUT.TXT";
        std::ofstream(list, std::ios::binary) << kRecordsList;
        const fs::path backup = home / ".config/TAVREN/KivoBASIC/AutoSave.bas";

        TOwnXServer display;
        ASSERT_FALSE(display.Display().empty()) << "no X server";
        std::unique_ptr<TSessionManagerStandIn> session;
        QProcessEnvironment extra;
        if (c.how == End::Logout) {
            session = std::make_unique<TSessionManagerStandIn>();
            ASSERT_FALSE(session->Address().empty()) << "no session manager";
            extra.insert(QStringLiteral("SESSION_MANAGER"), QString::fromStdString(session->Address()));
        }
        {
            App app(home, {QString::fromStdString(list.string())}, display.Display(), extra);
            const std::string editor = app.FocusedEditor();
            ASSERT_FALSE(editor.empty()) << "the list never opened";
            if (session) {
                ASSERT_TRUE(wait_until([&] { return session->ClientRegistered(); }));
            }
            // The edit, a line the program never reaches, is typed before the run.
            xdotool({"key", "ctrl+End", "Return"}, display.Display());
            xdotool({"type", "40 REM KEPT"}, display.Display());
            ASSERT_TRUE(wait_until([&] {
                return window_name(editor, display.Display()).find('*') != std::string::npos;
            })) << "the list is not marked as edited";
            ASSERT_TRUE(app.RunUntilMade(editor, out));
            std::error_code ec;
            ASSERT_TRUE(wait_until([&] { return fs::file_size(out, ec) >= 100 * kRecordBytes && !ec; }));
            switch (c.how) {
            case End::Signal: app.Send(c.signal); break;
            case End::XServer: display.End(); break;
            case End::Logout:
                session->SaveForShutdown();
                ASSERT_TRUE(wait_until([&] { return session->SaveDone(); })) << "the save was not answered";
                session->Die();
                break;
            }
            ASSERT_TRUE(app.EndsCleanly());
        }
        expect_whole_records(out, 100);
        EXPECT_FALSE(fs::exists(backup.parent_path() / "AutoSave.lock")) << "the slot's lock file stayed";

        ASSERT_TRUE(fs::exists(backup)) << "no backup for the next start";
        TBackupState kept;
        ASSERT_TRUE(read_backup(file_bytes(backup), &kept));
        EXPECT_NE(kept.Text.find("40 REM KEPT"), std::string::npos) << kept.Text;
        EXPECT_EQ(file_bytes(list), kRecordsList) << "the list's file was written";
        TOwnXServer next;
        App again(home, {}, next.Display());
        EXPECT_TRUE(wait_until([&] { return !window_named("^\\* Kivo-BASIC \\*$", next.Display()).empty(); }))
            << "the backup was not offered";
        again.Send(SIGTERM);
        EXPECT_TRUE(again.EndsCleanly());
    }
}

}  // namespace
