// A program this process starts must still end by SIGTERM, SIGINT and SIGHUP,
// though StopSignals blocks them here to read them from a descriptor: the blocked
// mask carries over fork and exec. Each child below reports the mask it began with
// (grep reads it from /proc; a shell would not do, dash clears the mask itself).

#include <gtest/gtest.h>

#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>

#include "platform/StopSignals.h"

extern char** environ;

namespace {

// The blocked mask in grep's "SigBlk:\t<hex>" line; bit n - 1 stands for signal n.
uint64_t blocked_bits(const std::string& report)
{
    const std::size_t tab = report.find('\t');
    return tab == std::string::npos ? ~uint64_t{0} : std::stoull(report.substr(tab + 1), nullptr, 16);
}

constexpr uint64_t bit_of(int signal)
{
    return uint64_t{1} << (signal - 1);
}

constexpr uint64_t STOP_BITS = bit_of(SIGTERM) | bit_of(SIGINT) | bit_of(SIGHUP);

std::string read_all(int fd)
{
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

char* GREP_ARGV[] = {const_cast<char*>("grep"), const_cast<char*>("SigBlk"), const_cast<char*>("/proc/self/status"),
                     nullptr};

// What a child reports when started by fork, `prepare` run in it before exec.
std::string forked_report(bool prepare)
{
    int ends[2];
    if (::pipe(ends) != 0) return "";
    const pid_t child = ::fork();
    if (child == 0) {
        if (prepare) platform::StopSignals::SetMaskForChild();
        ::dup2(ends[1], STDOUT_FILENO);
        ::execvp("grep", GREP_ARGV);
        ::_exit(127);
    }
    ::close(ends[1]);
    const std::string report = read_all(ends[0]);
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return report;
}

// What a child reports when started by posix_spawn with the attributes given.
std::string spawned_report(bool prepare)
{
    int ends[2];
    if (::pipe(ends) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (prepare) {
        EXPECT_TRUE(platform::StopSignals::SetMaskForSpawn(attributes));
    }
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, "grep", &actions, &attributes, GREP_ARGV, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    const std::string report = spawned == 0 ? read_all(ends[0]) : "";
    ::close(ends[0]);
    int status = 0;
    if (spawned == 0) ::waitpid(child, &status, 0);
    return report;
}

TEST(StopSignalsChildMask, StartedProgramsBeginWithTheStopSignalsAsBefore)
{
    sigset_t before;
    pthread_sigmask(SIG_SETMASK, nullptr, &before);
    // A signal blocked before stays blocked for the child: only what StopSignals
    // blocked is let through.
    sigset_t other;
    sigemptyset(&other);
    sigaddset(&other, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &other, nullptr);
    {
        const platform::StopSignals signals;
        // Without the setting the child inherits the block (what the test would catch).
        EXPECT_EQ(blocked_bits(forked_report(false)) & STOP_BITS, STOP_BITS);
        EXPECT_EQ(blocked_bits(spawned_report(false)) & STOP_BITS, STOP_BITS);
        for (const bool byFork : {true, false}) {
            SCOPED_TRACE(byFork ? "fork" : "posix_spawn");
            const std::string report = byFork ? forked_report(true) : spawned_report(true);
            ASSERT_EQ(report.rfind("SigBlk:", 0), 0u) << report;
            EXPECT_EQ(blocked_bits(report) & STOP_BITS, 0u) << report;
            EXPECT_EQ(blocked_bits(report) & bit_of(SIGUSR2), bit_of(SIGUSR2)) << report;
        }
        sigset_t now;
        pthread_sigmask(SIG_SETMASK, nullptr, &now);
        EXPECT_EQ(sigismember(&now, SIGTERM), 1) << "this thread still reads them from the descriptor";
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// A program started by a means that takes no setting for its child (Qt's desktop
// opener) is started while the stop signals are let through; a signal that comes
// meanwhile is not lost, nor does it end this process: it waits on the descriptor.
TEST(StopSignalsChildMask, LettingThroughStartsProgramsAndKeepsTheSignalsThatCome)
{
    sigset_t before;
    pthread_sigmask(SIG_SETMASK, nullptr, &before);
    {
        platform::StopSignals signals;
        std::string report;
        {
            const platform::StopSignalsLetThrough letThrough;
            report = spawned_report(false);
            ::kill(::getpid(), SIGTERM);
        }
        ASSERT_EQ(report.rfind("SigBlk:", 0), 0u) << report;
        EXPECT_EQ(blocked_bits(report) & STOP_BITS, 0u) << report;
        sigset_t now;
        pthread_sigmask(SIG_SETMASK, nullptr, &now);
        EXPECT_EQ(sigismember(&now, SIGTERM), 1) << "blocked again";
        EXPECT_EQ(signals.Take(), SIGTERM);
        EXPECT_EQ(signals.Take(), 0);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace
