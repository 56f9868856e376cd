#pragma once
// An X server (Xvfb) of the test's own, which the test may end as a crashed display
// server or a logout ends one. It picks a free display number itself (-displayfd).

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

class TOwnXServer {
public:
    TOwnXServer()
    {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The number goes to descriptor 3 of the server, left open across exec.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
        const char* argv[] = {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr};
        if (::posix_spawnp(&mPid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        std::string number;
        char c = 0;
        while (mPid > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(pipeFds[0]);
        if (!number.empty()) mDisplay = ":" + number;
    }
    ~TOwnXServer() { End(); }
    TOwnXServer(const TOwnXServer&) = delete;
    TOwnXServer& operator=(const TOwnXServer&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& Display() const { return mDisplay; }
    // Ends the server as a display server that goes away does, and waits for it.
    void End()
    {
        if (mPid <= 0) return;
        ::kill(mPid, SIGTERM);
        ::waitpid(mPid, nullptr, 0);
        mPid = -1;
    }

private:
    pid_t mPid = -1;
    std::string mDisplay;
};
