// SIGTERM, SIGINT and SIGHUP sent to kivo-headless while a run loops leave every line
// the program printed in its file, though the machine keeps printed bytes to write
// them in blocks, and the last of them whole. The program prints each number to the file and then on two rows of
// the screen far apart (the stop's "Break" takes the place of the row at the cursor
// and the one below), so the screen the driver prints at its end names the last line
// the file must hold.
//
// The signals' thread is the one thread the driver keeps until its very end: it must
// sleep until a signal comes or the driver ends it, never wake on a timer of its own,
// else every run of the driver waits for it at its exit.

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/e2e/HeadlessProcess.h"
#include "tools/headless/HeadlessStopSignals.h"

namespace {

constexpr double RUN_LIMIT_SECONDS = 30;

constexpr const char* LIST = "10 OPEN \"OUT.TXT\" FOR OUTPUT AS #1\n"
                             "20 I#=I#+1:PRINT #1,I#:LOCATE 0,0:PRINT I#:LOCATE 0,10:PRINT I#:GOTO 20\n";

// The file's lines for 1 to `last`.
std::string printed_lines(long last)
{
    std::string text;
    for (long i = 1; i <= last; ++i) text += " " + std::to_string(i) + " \r\n";
    return text;
}

std::string file_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The ids of this process's threads.
std::set<pid_t> own_threads()
{
    std::set<pid_t> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    return ids;
}

// A thread's scheduling state ('R', 'S', ...) from /proc, or 0 when it is gone.
char thread_state(pid_t id)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(id) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t name_end = text.rfind(')');
    return name_end == std::string::npos || name_end + 2 >= text.size() ? 0 : text[name_end + 2];
}

// How many times a thread has gone to sleep of its own accord.
long thread_sleeps(pid_t id)
{
    std::ifstream status("/proc/self/task/" + std::to_string(id) + "/status");
    for (std::string line; std::getline(status, line);) {
        constexpr std::string_view field = "voluntary_ctxt_switches:";
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
    }
    return -1;
}

TEST(HeadlessStopSignal, SignalsThreadSleepsUntilWoken)
{
    // The listener blocks the signals in this thread; they are unblocked again after.
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    // A listener that its end does not wake holds its join for good, and this process
    // with it (the signals that would end it are blocked): it is ended from here.
    std::atomic<bool> ended{false};
    std::thread watch([&ended] {
        for (int tenths = 0; tenths < 300 && !ended.load(); ++tenths)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (ended.load()) return;
        std::fputs("the signals' thread did not end when it was told to\n", stderr);
        std::_Exit(1);
    });
    const std::set<pid_t> before = own_threads();
    [&before] {
        THeadlessStopSignals signals;
        pid_t listener = 0;
        for (int tries = 0; tries < 10000 && (listener == 0 || thread_state(listener) != 'S'); ++tries) {
            for (const pid_t id : own_threads()) {
                if (before.count(id) == 0) listener = id;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(listener, 0) << "the signals' thread did not start";
        ASSERT_EQ(thread_state(listener), 'S') << "the signals' thread never went to sleep";
        // A thread that looked again every 100 ms, as this one once did, wakes twice here.
        const long sleeps = thread_sleeps(listener);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(thread_sleeps(listener), sleeps) << "the signals' thread woke with no signal and no end";
    }();
    EXPECT_EQ(own_threads(), before);
    ended = true;
    watch.join();
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
}

TEST(HeadlessStopSignal, LeavesEveryLinePrintedInTheFile)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TTempFolder drive("kivo-stop-signal");
        const std::filesystem::path list = drive.Path() / "PRINTS.BAS";
        std::ofstream(list, std::ios::binary) << LIST;
        const std::filesystem::path out = drive.Path() / "OUT.TXT";
        // Once some lines are on the disk, the lines after them are kept.
        const auto printing = [&out] {
            std::error_code ec;
            return std::filesystem::file_size(out, ec) > 0 && !ec;
        };
        const THeadlessOutcome outcome =
            run_headless_process_signalled({"--drive", "1=" + drive.Path().string(), "--timeout", "600", list.string()},
                                           printing, signal, RUN_LIMIT_SECONDS);
        EXPECT_EQ(outcome.endSignal, signal) << "status " << outcome.status << ": " << outcome.err;
        long shown = 0;
        std::istringstream rows(outcome.out);
        for (std::string row; std::getline(rows, row);) {
            std::istringstream words(row.substr(0, row.find("Break")));  // "Break in 20" names a line
            for (std::string word; words >> word;) {
                if (word.find_first_not_of("0123456789") == std::string::npos) shown = std::max(shown, std::stol(word));
            }
        }
        ASSERT_GT(shown, 0) << "no number on the screen: " << outcome.out;
        // The run may stop after a line went to the file and before the screen showed it.
        const std::string seen = file_text(out);
        const std::string upToShown = printed_lines(shown);
        const std::string oneMore = printed_lines(shown + 1);
        EXPECT_TRUE(seen.size() >= upToShown.size() && seen.size() <= oneMore.size() &&
                    oneMore.compare(0, seen.size(), seen) == 0)
            << "the screen shows " << shown << "; the file holds " << seen.size() << " bytes, ending in \""
            << seen.substr(seen.size() - std::min<size_t>(seen.size(), 12)) << '"';
    }
}

// A program that prints records for ever, each in one PRINT # of several items.
constexpr const char* RECORDS_LIST = "10 OPEN \"OUT.TXT\" FOR OUTPUT AS #1\n"
                                     "20 I=I+1:PRINT #1,\"LINE\";I;\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\":GOTO 20\n";

std::string records(long count)
{
    std::string text;
    for (long i = 1; i <= count; ++i) text += "LINE " + std::to_string(i) + " ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
    return text;
}

// The signal takes effect between statements: the record the PRINT # was writing is
// whole in the file, and nothing of the next one is there.
TEST(HeadlessStopSignal, LeavesTheLastRecordWhole)
{
    for (const bool oldListings : {false, true}) {
        for (const bool fusion : {true, false}) {
            for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
                SCOPED_TRACE(std::string(strsignal(signal)) + (oldListings ? ", old listings" : "") +
                             (fusion ? ", fused" : ", plain"));
                TTempFolder drive("kivo-stop-record");
                const std::filesystem::path list = drive.Path() / "RECORDS.BAS";
                std::ofstream(list, std::ios::binary) << RECORDS_LIST;
                const std::filesystem::path out = drive.Path() / "OUT.TXT";
                const auto printing = [&out] {
                    std::error_code ec;
                    return std::filesystem::file_size(out, ec) > 0 && !ec;
                };
                std::vector<std::string> args = {"--drive", "1=" + drive.Path().string(), "--timeout", "600"};
                if (oldListings) args.push_back("--old-listings");
                if (!fusion) args.push_back("--no-fusion");
                args.push_back(list.string());
                const THeadlessOutcome outcome =
                    run_headless_process_signalled(args, printing, signal, RUN_LIMIT_SECONDS);
                EXPECT_EQ(outcome.endSignal, signal) << "status " << outcome.status << ": " << outcome.err;
                const std::string seen = file_text(out);
                const auto whole = static_cast<long>(std::count(seen.begin(), seen.end(), '\n'));
                EXPECT_GT(whole, 0);
                EXPECT_TRUE(seen == records(whole))
                    << "the file ends in \"" << seen.substr(seen.size() - std::min<size_t>(seen.size(), 40)) << '"';
            }
        }
    }
}

}  // namespace
