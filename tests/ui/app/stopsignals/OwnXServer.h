#pragma once
// An X server (Xvfb) of the test's own, which the test may end as a crashed display
// server or a logout ends one. Servers that pick their number themselves (-displayfd
// alone) all start from 0, and two starting at once can take the same number, so this
// one names a number far above theirs, tells it apart by the process id, and takes the
// next when the server does not come up on it.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

extern char** environ;

class TOwnXServer {
public:
    TOwnXServer()
    {
        // A number this process used before is not taken again: a server ended a moment
        // ago may leave its listening socket held a while (by a child it started, such as
        // xkbcomp), and a client of the next server would then reach that one.
        static int used = 0;
        const int first = 1000 + static_cast<int>(::getpid() % 40000) + used;
        for (int number = first; number < first + 20 && mDisplay.empty(); ++number) {
            if (::access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0) continue;
            if (Start(number) && Accepts(number) && ClientConnects(number)) {
                mDisplay = ":" + std::to_string(number);
                used = number - first + used + 1;
            } else {
                End();
            }
        }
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
    // Starts Xvfb on `number` and waits until it says it is ready on it.
    bool Start(int number)
    {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The ready server writes its number to its descriptor 3, left open across exec.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
        const std::string display = ":" + std::to_string(number);
        // Without -noreset the server starts afresh each time its last client leaves, and
        // a client that comes meanwhile (the application, just after the check below) is
        // refused.
        const char* argv[] = {"Xvfb",         display.c_str(), "-displayfd", "3",        "-screen", "0",
                              "1280x1024x24", "-nolisten",     "tcp",        "-noreset", nullptr};
        if (::posix_spawnp(&mPid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        std::string said;
        char c = 0;
        while (mPid > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n') said += c;
        ::close(pipeFds[0]);
        return said == std::to_string(number);
    }

    // Whether a client reaches the server through its socket's path.
    static bool Accepts(int number)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        const bool reached = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return reached;
    }

    // Whether an X client (xdotool, which the tests need anyway) connects as the
    // application will, through the same library paths, and gets an answer.
    static bool ClientConnects(int number)
    {
        const std::string display = "DISPLAY=:" + std::to_string(number);
        char* envp[] = {const_cast<char*>(display.c_str()), nullptr};
        const char* argv[] = {"xdotool", "getdisplaygeometry", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const bool spawned = ::posix_spawnp(&pid, "xdotool", &actions, nullptr, const_cast<char**>(argv), envp) == 0;
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        return spawned && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    pid_t mPid = -1;
    std::string mDisplay;
};
