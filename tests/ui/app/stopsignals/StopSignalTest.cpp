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
//
// Every wait is for a condition, with a limit of a minute or more.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "document/ListBackup.h"
#include "tests/TempFolder.h"
#include "tests/TestPaths.h"

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kLimit{90};

// Each record is "REC", eight digits of its number, the alphabet, CR LF. The number is
// kept in two whole-number variables, four digits each.
constexpr const char* kRecordsList =
    "10 OPEN \"OUT.TXT\" FOR OUTPUT AS #1\r\n"
    "20 A%=A%+1:IF A%=10000 THEN A%=0:B%=B%+1\r\n"
    "30 PRINT #1,\"REC\";RIGHT$(STR$(10000+B%),4);RIGHT$(STR$(10000+A%),4);\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\":GOTO 20\r\n";
constexpr std::size_t kRecordBytes = 39;

std::string record(std::size_t number)
{
    const std::string digits = std::to_string(number);
    return "REC" + std::string(8 - digits.size(), '0') + digits + "ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
}

std::string file_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool wait_until(const std::function<bool()>& done, std::chrono::seconds limit = kLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QThread::msleep(1);
    }
    return true;
}

// What xdotool prints; empty when it fails.
std::string xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) return {};
    return tool.readAllStandardOutput().trimmed().toStdString();
}

// The visible window whose name matches the regular expression `name`, or an empty id.
std::string window_named(const std::string& name)
{
    const std::string found = xdotool({"search", "--onlyvisible", "--name", QString::fromStdString(name)});
    return found.substr(0, found.find('\n'));
}

std::string window_name(const std::string& window)
{
    return xdotool({"getwindowname", QString::fromStdString(window)});
}

// One start of kivo-basic in `home`, its settings there too.
class App {
public:
    App(const fs::path& home, const QStringList& lists)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const auto in_home = [&](const char* variable, const char* folder) {
            fs::create_directories(home / folder);
            environment.insert(QString::fromUtf8(variable), QString::fromStdString((home / folder).string()));
        };
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.string()));
        in_home("XDG_CONFIG_HOME", ".config");
        in_home("XDG_DATA_HOME", ".local/share");
        in_home("XDG_CACHE_HOME", ".cache");
        in_home("XDG_RUNTIME_DIR", "runtime");
        fs::permissions(home / "runtime", fs::perms::owner_all);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Under an X server, Qt's accessibility bridge opens D-Bus, whose library keeps an
        // allocation to the end: the leak check of a sanitizer build passes over it, as
        // the window tests' own does (tests/ui/main.cpp).
        const fs::path suppressions = home / "leaks.supp";
        std::ofstream(suppressions) << "leak:libdbus-1.so\n";
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           QStringLiteral("suppressions=") + QString::fromStdString(suppressions.string()));
        mProcess.setProcessEnvironment(environment);
        mProcess.setProcessChannelMode(QProcess::ForwardedChannels);
        mProcess.start(QString::fromUtf8(test_paths::AppExecutable), lists);
        mProcess.waitForStarted(60000);
    }
    ~App()
    {
        if (mProcess.state() == QProcess::NotRunning) return;
        mProcess.kill();
        mProcess.waitForFinished(60000);
    }

    void Send(int signal) const { ::kill(static_cast<pid_t>(mProcess.processId()), signal); }
    // True when the process exited of its own accord with status 0 within the limit.
    bool EndsCleanly()
    {
        if (!mProcess.waitForFinished(static_cast<int>(kLimit.count() * 1000))) {
            ADD_FAILURE() << "the application did not end";
            return false;
        }
        EXPECT_EQ(mProcess.exitStatus(), QProcess::NormalExit) << "ended by a signal";
        EXPECT_EQ(mProcess.exitCode(), 0);
        return mProcess.exitStatus() == QProcess::NormalExit && mProcess.exitCode() == 0;
    }
    // The main window once the list RECORDS.BAS is open in it, focused; empty when it
    // never opens.
    std::string FocusedEditor() const
    {
        std::string window;
        if (!wait_until([&] { return !(window = window_named("^RECORDS\\.BAS \\(")).empty(); })) return {};
        xdotool({"windowfocus", "--sync", QString::fromStdString(window)});
        return window;
    }

private:
    QProcess mProcess;
};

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
        // Run, again until the program has opened its file: a key typed while the
        // window was still taking the focus may be lost.
        ASSERT_TRUE(wait_until([&] {
            if (fs::exists(out)) return true;
            xdotool({"windowfocus", "--sync", QString::fromStdString(editor)});
            xdotool({"key", "ctrl+r"});
            return wait_until([&] { return fs::exists(out); }, std::chrono::seconds(5));
        }));
        std::error_code ec;
        ASSERT_TRUE(wait_until([&] { return fs::file_size(out, ec) >= 100 * kRecordBytes && !ec; }));
        for (const int signal : c.sent) app.Send(signal);
        ASSERT_TRUE(app.EndsCleanly());

        const std::string written = file_bytes(out);
        ASSERT_GE(written.size(), 100 * kRecordBytes);
        EXPECT_EQ(written.size() % kRecordBytes, 0u) << "a record was cut: " << written.size() << " bytes";
        const std::size_t whole = written.size() / kRecordBytes;
        for (std::size_t i = 0; i < whole; ++i) {
            const std::string seen = written.substr(i * kRecordBytes, kRecordBytes);
            ASSERT_EQ(seen, record(i + 1)) << "record " << i + 1;
        }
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
