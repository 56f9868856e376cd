// A file written with PRINT # holds every line printed, however the run ends, while
// it waits for the user and while it loops without waiting, though the machine writes
// such a file in blocks: each program prints more lines than one block holds, so that
// some wait to be written. Where the disk refuses them, the end names the file and
// what it lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "foundation/Common.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/devices/ScreenText.h"
#include "machine/errortrap/ErrorNumbers.h"
#include "machine/host/TextStreamSink.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "session/RunSession.h"
#include "tests/FullDisk.h"
#include "tests/TempFolder.h"

namespace {

constexpr auto RUN_LIMIT = std::chrono::seconds(20);
constexpr int PRINTED_LINES = 10000;

// What the head of each program prints to 1:OUT.TXT, and leaves open.
constexpr const char* PRINTING_HEAD = "10 OPEN \"OUT.TXT\" FOR OUTPUT AS #1\n"
                                      "20 FOR I=1 TO 10000:PRINT #1,I:NEXT\n"
                                      "30 PRINT #1,\"LAST\";\n";

std::string printed_text()
{
    std::string text;
    for (int i = 1; i <= PRINTED_LINES; ++i) text += " " + std::to_string(i) + " \r\n";
    return text + "LAST";
}

std::string file_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads the file the moment the program starts to wait (for a key, or in SLEEP), on
// the machine's thread.
class TFileAtWait : public TTextStreamSink {
public:
    explicit TFileAtWait(std::filesystem::path path) : mPath(std::move(path)) {}
    void RowsScrollingOff(const TBasicRsrc&, int, int) override {}
    void RowsClearing(const TBasicRsrc&, int, int) override {}
    void ProgramWaits(const TBasicRsrc&) override
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (mRead) return;
        mText = file_text(mPath);
        mRead = true;
        mSignal.notify_all();
    }
    // The file as it was when the program first waited; nullopt when it never did.
    std::optional<std::string> Text()
    {
        std::unique_lock<std::mutex> lock(mLock);
        if (!mSignal.wait_for(lock, RUN_LIMIT, [this] { return mRead; })) return std::nullopt;
        return mText;
    }

private:
    std::filesystem::path mPath;
    std::mutex mLock;
    std::condition_variable mSignal;
    bool mRead = false;
    std::string mText;
};

// A run session whose drive 1 is a fresh folder, its list the printing head and a tail.
struct TPrintingRun {
    TTempFolder drive;
    std::filesystem::path out;
    TFileAtWait atWait{out};
    TDeviceHost host;
    TRecordingAlertSink alerts;
    std::optional<TRunSession> session;

    explicit TPrintingRun(const char* folderName) : drive(folderName), out(drive.Path() / "OUT.TXT") {}

    // Starts the machine with the list, ready to run; `watchWaits` has the file read
    // the moment the program first waits.
    testing::AssertionResult Prepare(const char* tail, bool watchWaits = false)
    {
        return PrepareList(std::string(PRINTING_HEAD) + tail, TRunSessionSettings{}, watchWaits);
    }
    // The same with a list of its own, under `settings`.
    testing::AssertionResult PrepareList(const std::string& list, const TRunSessionSettings& settings,
                                         bool watchWaits = false)
    {
        if (watchWaits) host.TextStream = &atWait;
        session.emplace(host, &alerts, settings);
        std::string error;
        if (!session->Start(error)) return testing::AssertionFailure() << error;
        if (!session->Rsrc().DrvFolders.Set(0, drive.Path().string()))
            return testing::AssertionFailure() << "drive 1 was not set";
        session->SetList(list);
        if (session->PrepareRun({}) != TRunPrepared::Ready) return testing::AssertionFailure() << alerts.Last();
        return testing::AssertionSuccess();
    }
};

// When the test reads the file, and how the run ends then.
enum class TLook {
    AtEnd,       // after the run has ended by itself
    AtMark,      // once the program has printed MARK to the screen; then a Kill ends it
    AfterKill,   // once MARK is shown, a Kill; the file is read after the run has ended
    AfterLimit,  // once MARK is shown, the holder's deadline stops the run
    AtWait,      // when the program starts to wait; then a Kill ends it
};

struct TEnding {
    const char* name;
    const char* tail;  // the lines after PRINTING_HEAD
    TLook look;
};

const TEnding ENDINGS[] = {
    {"CLOSE of the file", "40 CLOSE #1:PRINT \"MARK\"\n50 GOTO 50\n", TLook::AtMark},
    {"CLOSE of every file", "40 CLOSE:PRINT \"MARK\"\n50 GOTO 50\n", TLook::AtMark},
    {"END", "40 END\n", TLook::AtEnd},
    {"the program's last line", "40 A=1\n", TLook::AtEnd},
    {"an error", "40 A(11)=1\n", TLook::AtEnd},
    {"a Kill", "40 PRINT \"MARK\"\n50 GOTO 50\n", TLook::AfterKill},
    {"the time-out", "40 PRINT \"MARK\"\n50 GOTO 50\n", TLook::AfterLimit},
    {"INPUT", "40 INPUT A$\n", TLook::AtWait},
    {"LINE INPUT", "40 LINE INPUT A$\n", TLook::AtWait},
    {"INPUT$ of the keyboard", "40 A$=INPUT$(1)\n", TLook::AtWait},
    {"a loop of INKEY$", "40 K$=INKEY$:PRINT \"MARK\"\n50 IF INKEY$=\"\" THEN 50\n", TLook::AtMark},
};

// Waits until the screen shows MARK, the program being past the statements before it.
bool mark_shown(TBasicRsrc& rsrc)
{
    const auto until = std::chrono::steady_clock::now() + RUN_LIMIT;
    while (std::chrono::steady_clock::now() < until) {
        {
            std::lock_guard<std::recursive_mutex> lock(rsrc.ScrLock);
            if (shown_screen_text(rsrc).find("MARK") != std::string::npos) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(PrintedFile, HoldsEveryLineHoweverTheRunEndsAndWhileItWaits)
{
    const std::string expected = printed_text();
    for (const TEnding& ending : ENDINGS) {
        SCOPED_TRACE(ending.name);
        TPrintingRun run("kivo-printed-file");
        ASSERT_TRUE(run.Prepare(ending.tail, /*watchWaits=*/true));
        TRunSession& session = *run.session;
        const std::filesystem::path& out = run.out;
        ASSERT_TRUE(session.RunBasic({}));

        std::string seen;
        TRunEnd end;
        switch (ending.look) {
        case TLook::AtEnd:
            end = session.WaitForRun(std::chrono::steady_clock::now() + RUN_LIMIT);
            EXPECT_FALSE(end.TimedOut);
            seen = file_text(out);
            break;
        case TLook::AtMark:
            ASSERT_TRUE(mark_shown(session.Rsrc())) << shown_screen_text(session.Rsrc());
            seen = file_text(out);
            EXPECT_TRUE(session.KillBasic());
            session.WaitForRun(std::chrono::steady_clock::now() + RUN_LIMIT);
            break;
        case TLook::AfterKill:
            ASSERT_TRUE(mark_shown(session.Rsrc())) << shown_screen_text(session.Rsrc());
            EXPECT_TRUE(session.KillBasic());
            // A killed machine finishes on its own thread, away from the session's
            // current run: the file is read once it has ended, as the next run waits.
            EXPECT_TRUE(session.QuitBasic());
            seen = file_text(out);
            break;
        case TLook::AfterLimit:
            ASSERT_TRUE(mark_shown(session.Rsrc())) << shown_screen_text(session.Rsrc());
            end = session.WaitForRun(std::chrono::steady_clock::now());
            EXPECT_TRUE(end.TimedOut);
            seen = file_text(out);
            break;
        case TLook::AtWait: {
            const std::optional<std::string> atStart = run.atWait.Text();
            ASSERT_TRUE(atStart) << "the program did not wait: " << shown_screen_text(session.Rsrc());
            seen = *atStart;
            EXPECT_TRUE(session.KillBasic());
            session.WaitForRun(std::chrono::steady_clock::now() + RUN_LIMIT);
            break;
        }
        }
        gAppPrivacy.Killed = false;  // as the next run would leave it
        if (std::string(ending.name) == "an error") {
            EXPECT_NE(shown_screen_text(session.Rsrc()).find("Subscript out of range in 40"), std::string::npos);
        }
        EXPECT_EQ(seen.size(), expected.size());
        EXPECT_TRUE(seen == expected) << "the file ends in \""
                                      << seen.substr(seen.size() - std::min<size_t>(seen.size(), 20)) << '"';
    }
}

enum class TRunEnds { ByItself, Killed, TimedOut, WindowClosed };

struct TRunEnding {
    const char* name;
    const char* tail;  // the lines after PRINTING_HEAD
    TRunEnds how;
};

const TRunEnding RUN_ENDS[] = {
    {"the program's end", "40 END\n", TRunEnds::ByItself},
    {"an error stop", "40 A(11)=1\n", TRunEnds::ByItself},
    {"a Kill", "40 PRINT \"MARK\"\n50 GOTO 50\n", TRunEnds::Killed},
    {"the time-out", "40 PRINT \"MARK\"\n50 GOTO 50\n", TRunEnds::TimedOut},
    {"the window closed", "40 PRINT \"MARK\"\n50 GOTO 50\n", TRunEnds::WindowClosed},
};

// The disk takes the first block whole and part of the rest.
constexpr rlim_t FULL_AFTER_BYTES = TKivoFile::WRITE_BLOCK_BYTES + 4464;

TEST(PrintedFile, AtEveryEndHoldsEveryLineOrTheEndNamesTheFileAndWhatItLost)
{
    const std::string expected = printed_text();
    for (const bool full : {false, true}) {
        for (const TRunEnding& ending : RUN_ENDS) {
            SCOPED_TRACE(std::string(ending.name) + (full ? ", a full disk" : ", a disk with room"));
            TPrintingRun run("kivo-printed-lost");
            ASSERT_TRUE(run.Prepare(ending.tail));
            TRunSession& session = *run.session;
            std::optional<TFullDisk> disk;
            if (full) disk.emplace(FULL_AFTER_BYTES);
            testing::internal::CaptureStderr();
            ASSERT_TRUE(session.RunBasic({}));
            switch (ending.how) {
            case TRunEnds::ByItself:
                EXPECT_FALSE(session.WaitForRun(std::chrono::steady_clock::now() + RUN_LIMIT).TimedOut);
                break;
            case TRunEnds::Killed:
                ASSERT_TRUE(mark_shown(session.Rsrc())) << shown_screen_text(session.Rsrc());
                EXPECT_TRUE(session.KillBasic());
                EXPECT_TRUE(session.QuitBasic());
                break;
            case TRunEnds::TimedOut:
                ASSERT_TRUE(mark_shown(session.Rsrc())) << shown_screen_text(session.Rsrc());
                EXPECT_TRUE(session.WaitForRun(std::chrono::steady_clock::now()).TimedOut);
                break;
            case TRunEnds::WindowClosed:
                // As the application quits: the machine ends first, and no window is
                // left to show anything.
                ASSERT_TRUE(mark_shown(session.Rsrc())) << shown_screen_text(session.Rsrc());
                gAppPrivacy.Quitting = true;
                EXPECT_TRUE(session.QuitBasic());
                gAppPrivacy.Quitting = false;
                break;
            }
            const std::string stderrText = testing::internal::GetCapturedStderr();
            disk.reset();
            gAppPrivacy.Killed = false;  // as the next run would leave it
            const std::string seen = file_text(run.out);
            std::string screen;
            {
                std::lock_guard<std::recursive_mutex> lock(session.Rsrc().ScrLock);
                screen = shown_screen_text(session.Rsrc());
            }
            std::string alertText;
            for (const std::string& alert : run.alerts.Alerts()) alertText += alert + "\n";

            ASSERT_LE(seen.size(), expected.size());
            EXPECT_TRUE(expected.compare(0, seen.size(), seen) == 0) << "the file is not what was printed";
            EXPECT_EQ(full, seen != expected) << seen.size() << " bytes";
            if (seen == expected) {
                for (const std::string& told : {screen, alertText, stderrText})
                    EXPECT_EQ(told.find("could not be written"), std::string::npos) << told;
                continue;
            }
            const std::string report =
                std::to_string(expected.size() - seen.size()) + " bytes printed to OUT.TXT could not be written";
            if (ending.how == TRunEnds::WindowClosed) {
                EXPECT_NE(stderrText.find(report), std::string::npos) << "error stream: " << stderrText;
            } else {
                EXPECT_NE(screen.find(report), std::string::npos) << screen;
                EXPECT_NE(alertText.find(report), std::string::npos) << alertText;
            }
        }
    }
}

// A program that prints records for ever, each in one PRINT # of several items, and
// shows MARK once a thousand are printed.
constexpr const char* RECORDS_LIST =
    "10 OPEN \"OUT.TXT\" FOR OUTPUT AS #1\n"
    "20 I=I+1:PRINT #1,\"LINE\";I;\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\":IF I=1000 THEN PRINT \"MARK\"\n"
    "30 GOTO 20\n";

std::string records(long count)
{
    std::string text;
    for (long i = 1; i <= count; ++i) text += "LINE " + std::to_string(i) + " ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
    return text;
}

enum class TStop { StopKey, Kill, TimeOut, Quit };

struct TStopWay {
    const char* name;
    TStop how;
};

// The ways the run window and the application stop a run; the run window closed while
// a run goes on kills it as the Run menu's Kill does. The signals the headless driver
// takes are in tests/e2e/HeadlessStopSignalTest.cpp.
const TStopWay STOP_WAYS[] = {
    {"the STOP key (Ctrl+C)", TStop::StopKey},
    {"Kill, or the run window closed", TStop::Kill},
    {"the time-out", TStop::TimeOut},
    {"Quit", TStop::Quit},
};

// A stop takes effect between statements: the record a PRINT # of several items was
// writing is whole in the file, and nothing of the next one is there.
TEST(PrintedFile, AStopLeavesTheLastRecordWhole)
{
    for (const bool oldListings : {false, true}) {
        for (const bool fusion : {true, false}) {
            for (const TStopWay& way : STOP_WAYS) {
                SCOPED_TRACE(std::string(way.name) + (oldListings ? ", old listings" : "") +
                             (fusion ? ", fused" : ", plain"));
                TPrintingRun run("kivo-printed-stop");
                TRunSessionSettings settings;
                settings.OldListings = oldListings;
                settings.Fusion = fusion;
                ASSERT_TRUE(run.PrepareList(RECORDS_LIST, settings));
                TRunSession& session = *run.session;
                ASSERT_TRUE(session.RunBasic({}));
                ASSERT_TRUE(mark_shown(session.Rsrc())) << shown_screen_text(session.Rsrc());
                switch (way.how) {
                case TStop::StopKey:
                    session.PressStopKey();
                    EXPECT_FALSE(session.WaitForRun(std::chrono::steady_clock::now() + RUN_LIMIT).TimedOut);
                    break;
                case TStop::Kill:
                    EXPECT_TRUE(session.KillBasic());
                    EXPECT_TRUE(session.QuitBasic());
                    break;
                case TStop::TimeOut: EXPECT_TRUE(session.WaitForRun(std::chrono::steady_clock::now()).TimedOut); break;
                case TStop::Quit:
                    gAppPrivacy.Quitting = true;
                    EXPECT_TRUE(session.QuitBasic());
                    gAppPrivacy.Quitting = false;
                    break;
                }
                gAppPrivacy.Killed = false;  // as the next run would leave it
                const std::string seen = file_text(run.out);
                const auto whole = static_cast<long>(std::count(seen.begin(), seen.end(), '\n'));
                EXPECT_GE(whole, 1000);
                EXPECT_TRUE(seen == records(whole))
                    << "the file ends in \"" << seen.substr(seen.size() - std::min<size_t>(seen.size(), 40)) << '"';
            }
        }
    }
}

// A program that prints to a disk that refuses part of it, then loops until F1 is
// pressed and goes on to `next` in line 60. Under the old-listings setting its ON ERROR
// handler shows what it caught.
std::string refused_write_list(const char* next)
{
    return std::string("10 ON ERROR GOTO 100:ON KEY GOSUB 200:KEY(1) ON\n"
                       "20 OPEN \"OUT.TXT\" FOR OUTPUT AS #1\n"
                       "30 FOR I=1 TO 100:PRINT #1,I:NEXT\n"
                       "40 PRINT \"MARK\"\n"
                       "50 IF G=0 THEN 50\n"
                       "60 ") +
           next +
           "\n"
           "70 PRINT \"GO ON\":END\n"
           "100 PRINT \"TRAPPED\";ERR;ERL:RESUME 70\n"
           "200 G=1:RETURN\n";
}

// The bytes lines 1 to 100 of refused_write_list take.
std::size_t refused_list_bytes()
{
    std::size_t bytes = 0;
    for (int i = 1; i <= 100; ++i) bytes += std::to_string(i).size() + 4;
    return bytes;
}

// The bytes of the whole lines of refused_write_list within its first `bytes`.
std::size_t whole_lines_within(std::size_t bytes)
{
    std::size_t whole = 0;
    for (int i = 1; i <= 100 && whole + std::to_string(i).size() + 4 <= bytes; ++i)
        whole += std::to_string(i).size() + 4;
    return whole;
}

// The disk refuses the printed bytes when the run writes them out while it loops: the
// file keeps the whole lines it took, the next statement that writes to the file or
// closes it raises Disk I/O error, which ON ERROR catches, and the end still names the
// bytes lost.
TEST(PrintedFile, AWriteOutRefusedWhileTheRunLoopsIsToldAtTheNextWriteOrClose)
{
    constexpr rlim_t TAKEN_BYTES = 200;
    const std::size_t kept = whole_lines_within(TAKEN_BYTES);
    const TErrorNumberRow* diskError = error_numbers::RowOfKey(RTE_DISK_IO_ERROR);
    ASSERT_NE(diskError, nullptr);
    const std::string lost =
        std::to_string(refused_list_bytes() - kept) + " bytes printed to OUT.TXT could not be written";
    for (const char* next : {"PRINT #1,\"MORE\"", "CLOSE #1", "CLOSE"}) {
        for (const bool oldListings : {false, true}) {
            SCOPED_TRACE(std::string(next) + (oldListings ? ", old listings" : ""));
            TPrintingRun run("kivo-printed-refused");
            TRunSessionSettings settings;
            settings.OldListings = oldListings;
            ASSERT_TRUE(run.PrepareList(refused_write_list(next), settings));
            TRunSession& session = *run.session;
            std::optional<TFullDisk> disk(TAKEN_BYTES);
            testing::internal::CaptureStderr();
            ASSERT_TRUE(session.RunBasic({}));
            ASSERT_TRUE(mark_shown(session.Rsrc())) << shown_screen_text(session.Rsrc());
            // The machine's timed write-out has met the full disk once the file holds
            // the lines it keeps; the machine notes the refusal before it serves F1.
            const auto until = std::chrono::steady_clock::now() + RUN_LIMIT;
            std::error_code ec;
            while (std::chrono::steady_clock::now() < until && std::filesystem::file_size(run.out, ec) < kept)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            session.PressFuncKey(1);
            EXPECT_FALSE(session.WaitForRun(std::chrono::steady_clock::now() + RUN_LIMIT).TimedOut);
            testing::internal::GetCapturedStderr();
            disk.reset();
            std::string screen;
            {
                std::lock_guard<std::recursive_mutex> lock(session.Rsrc().ScrLock);
                screen = shown_screen_text(session.Rsrc());
            }
            EXPECT_EQ(std::filesystem::file_size(run.out, ec), kept);
            if (oldListings) {
                EXPECT_NE(screen.find("TRAPPED " + std::to_string(diskError->Number) + "  60\nGO ON"),
                          std::string::npos)
                    << screen;
            } else {
                EXPECT_NE(screen.find("Disk I/O error in 60"), std::string::npos) << screen;
            }
            EXPECT_NE(screen.find(lost), std::string::npos) << screen;
        }
    }
}

// A run that loops without ever waiting still sends what it printed to the disk: the
// file is read from outside while the run goes on.
TEST(PrintedFile, ReachesTheDiskWhileTheRunLoopsWithoutWaiting)
{
    const std::string expected = printed_text();
    TPrintingRun run("kivo-printed-loop");
    ASSERT_TRUE(run.Prepare("40 GOTO 40\n"));
    TRunSession& session = *run.session;
    ASSERT_TRUE(session.RunBasic({}));
    std::string seen;
    const auto until = std::chrono::steady_clock::now() + RUN_LIMIT;
    while (std::chrono::steady_clock::now() < until && (seen = file_text(run.out)) != expected)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(session.MachineEnded()) << "the run was to loop on";
    EXPECT_TRUE(session.KillBasic());
    EXPECT_TRUE(session.QuitBasic());
    gAppPrivacy.Killed = false;
    EXPECT_EQ(seen.size(), expected.size());
    EXPECT_TRUE(seen == expected);
}

}  // namespace
