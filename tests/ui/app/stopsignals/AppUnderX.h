#pragma once
// kivo-basic started as a process of its own under an X server, with its own home and
// settings folders, and driven with keys from xdotool: what the tests of the
// application's ends share.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/TestPaths.h"

namespace app_under_x {

namespace fs = std::filesystem;

// Every wait is for a condition, with a limit of a minute or more.
constexpr std::chrono::seconds kLimit{90};

// Each record is "REC", eight digits of its number, the alphabet, CR LF. The number is
// kept in two whole-number variables, four digits each.
constexpr const char* kRecordsList =
    "10 OPEN \"OUT.TXT\" FOR OUTPUT AS #1\r\n"
    "20 A%=A%+1:IF A%=10000 THEN A%=0:B%=B%+1\r\n"
    "30 PRINT #1,\"REC\";RIGHT$(STR$(10000+B%),4);RIGHT$(STR$(10000+A%),4);\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\":GOTO 20\r\n";
constexpr std::size_t kRecordBytes = 39;

inline std::string record(std::size_t number)
{
    const std::string digits = std::to_string(number);
    return "REC" + std::string(8 - digits.size(), '0') + digits + "ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
}

inline std::string file_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The records file holds whole records only, each in its place from the first.
inline void expect_whole_records(const fs::path& out, std::size_t atLeast)
{
    const std::string written = file_bytes(out);
    ASSERT_GE(written.size(), atLeast * kRecordBytes);
    EXPECT_EQ(written.size() % kRecordBytes, 0u) << "a record was cut: " << written.size() << " bytes";
    const std::size_t whole = written.size() / kRecordBytes;
    for (std::size_t i = 0; i < whole; ++i)
        ASSERT_EQ(written.substr(i * kRecordBytes, kRecordBytes), record(i + 1)) << "record " << i + 1;
}

inline bool wait_until(const std::function<bool()>& done, std::chrono::seconds limit = kLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QThread::msleep(1);
    }
    return true;
}

// What xdotool prints on `display` (the test's own when empty); empty when it fails.
inline std::string xdotool(const QStringList& arguments, const std::string& display = {})
{
    QProcess tool;
    if (!display.empty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
        tool.setProcessEnvironment(environment);
    }
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) return {};
    return tool.readAllStandardOutput().trimmed().toStdString();
}

// The visible window whose name matches the regular expression `name`, or an empty id.
inline std::string window_named(const std::string& name, const std::string& display = {})
{
    const std::string found = xdotool({"search", "--onlyvisible", "--name", QString::fromStdString(name)}, display);
    return found.substr(0, found.find('\n'));
}

inline std::string window_name(const std::string& window, const std::string& display = {})
{
    return xdotool({"getwindowname", QString::fromStdString(window)}, display);
}

// One start of kivo-basic in `home`, its settings there too, on `display` (the test's
// own when empty), with `extra` added to its environment.
class App {
public:
    App(const fs::path& home, const QStringList& lists, const std::string& display = {},
        const QProcessEnvironment& extra = {})
        : mDisplay(display)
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
        if (!display.empty()) environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
        // No desktop session of the test's own: the application takes part in none.
        environment.remove(QStringLiteral("SESSION_MANAGER"));
        // Under an X server, Qt's accessibility bridge opens D-Bus, whose library keeps an
        // allocation to the end: the leak check of a sanitizer build passes over it, as
        // the window tests' own does (tests/ui/main.cpp). So does fontconfig's, which Qt
        // leaves to the end when the X server went first.
        const fs::path suppressions = home / "leaks.supp";
        std::ofstream(suppressions) << "leak:libdbus-1.so\nleak:libfontconfig.so\n";
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           QStringLiteral("suppressions=") + QString::fromStdString(suppressions.string()));
        for (const QString& key : extra.keys()) environment.insert(key, extra.value(key));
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
    App(const App&) = delete;
    App& operator=(const App&) = delete;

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
        if (!wait_until([&] { return !(window = window_named("^RECORDS\\.BAS \\(", mDisplay)).empty(); })) return {};
        xdotool({"windowfocus", "--sync", QString::fromStdString(window)}, mDisplay);
        return window;
    }
    // Runs the list with Ctrl+R in `editor`, again until the program has made `out`: a
    // key typed while the window was still taking the focus may be lost.
    bool RunUntilMade(const std::string& editor, const fs::path& out) const
    {
        return wait_until([&] {
            if (fs::exists(out)) return true;
            xdotool({"windowfocus", "--sync", QString::fromStdString(editor)}, mDisplay);
            xdotool({"key", "ctrl+r"}, mDisplay);
            return wait_until([&] { return fs::exists(out); }, std::chrono::seconds(5));
        });
    }

private:
    std::string mDisplay;
    QProcess mProcess;
};

}  // namespace app_under_x
