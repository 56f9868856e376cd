/*
 * Runs the kivo-headless driver as a child process and gathers what it did. Each public entry
 * point shapes the arguments, and optionally a standard-input file or a signal condition, then
 * hands them to run_with_stdin. That function spawns the child with stdout and stderr sent to
 * fresh temporary files, waits for it under a time limit, and reads the files back. The exit
 * status, end signal and peak resident size are filled in only when the child was spawned and
 * reaped within the limit. The output files are removed afterwards in every case.
 */
#include "tests/e2e/HeadlessProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/FullDisk.h"
#include "tests/TempFolder.h"
#include "tests/TestPaths.h"

extern char** environ;

namespace {

std::string read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string temp_path(const char* stem)
{
    // mkstemp creates the file and replaces the XXXXXX; the path is kept after closing because the
    // child opens it with O_WRONLY | O_TRUNC and no O_CREAT, so the file must already exist.
    std::string pattern = std::string(P_tmpdir) + "/" + stem + "-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) close(fd);
    return pattern;
}

// Waits for the child to exit; past the limit (when there is one) it is killed and
// false returned.
bool wait_for_exit(pid_t pid, double limitSeconds, int& status, struct rusage& usage)
{
    // A limit of zero or less waits with no bound.
    if (limitSeconds <= 0) return wait4(pid, &status, 0, &usage) == pid;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (wait4(pid, &status, WNOHANG, &usage) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Killing and then reaping leaves no zombie; the caller still gets false, so the outcome keeps
    // its defaults.
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
    return false;
}

}  // namespace

namespace {

// A signal sent once `ready` holds.
struct TSignalWhen {
    // Polled every millisecond until it holds or the time limit runs out.
    std::function<bool()> ready;
    int signal;
};

THeadlessOutcome run_with_stdin(const std::vector<std::string>& args, const std::string* inPath, double limitSeconds,
                                const TSignalWhen* signalled = nullptr)
{
    THeadlessOutcome outcome;
    const std::string outPath = temp_path("kivo-e2e-out");
    const std::string errPath = temp_path("kivo-e2e-err");

    std::vector<std::string> argvText{test_paths::Headless};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_TRUNC, 0);
    if (inPath != nullptr) posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inPath->c_str(), O_RDONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        if (signalled != nullptr) {
            // This wait and the one in wait_for_exit each get the full limit, so a signalled run
            // may last up to twice limitSeconds.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
            while (std::chrono::steady_clock::now() < deadline && !signalled->ready())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // ready is checked once more here, so when the deadline passed without it the signal
            // is never sent.
            if (signalled->ready()) kill(pid, signalled->signal);
        }
        int status = 0;
        struct rusage usage {};
        if (wait_for_exit(pid, limitSeconds, status, usage)) {
            if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
            if (WIFSIGNALED(status)) outcome.endSignal = WTERMSIG(status);
            // Stored as wait4 reports it for the reaped child.
            outcome.peakRssKib = usage.ru_maxrss;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    // Read even when spawning failed or the child was killed, giving empty or partial text.
    outcome.out = read_all(outPath);
    outcome.err = read_all(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return outcome;
}

}  // namespace

THeadlessOutcome run_headless_process(const std::vector<std::string>& args, double limitSeconds)
{
    return run_with_stdin(args, nullptr, limitSeconds);
}

THeadlessOutcome run_headless_process_with_file_limit(const std::vector<std::string>& args, long bytes)
{
    // The driver inherits the limit; a write past it fails instead of raising SIGXFSZ.
    const TFullDisk disk(static_cast<rlim_t>(bytes));
    // When the file-size limit cannot be held, no run happens and a default outcome is returned.
    if (!disk.Held()) return {};
    return run_headless_process(args);
}

THeadlessOutcome run_headless_process_with_input(const std::vector<std::string>& args, const std::string& input,
                                                 double limitSeconds)
{
    const std::string inPath = temp_path("kivo-e2e-in");
    // The temporary stream is destroyed at the end of this statement, so the input is flushed and
    // closed before the child starts reading it.
    std::ofstream(inPath, std::ios::binary) << input;
    THeadlessOutcome outcome = run_with_stdin(args, &inPath, limitSeconds);
    std::remove(inPath.c_str());
    return outcome;
}

THeadlessOutcome run_headless_process_signalled(const std::vector<std::string>& args,
                                                const std::function<bool()>& ready, int signal, double limitSeconds)
{
    // Lives on this stack frame for the whole run, which lets run_with_stdin take its address.
    const TSignalWhen when{ready, signal};
    return run_with_stdin(args, nullptr, limitSeconds, &when);
}

THeadlessOutcome run_headless_list(const std::string& program, bool oldListings, bool fusion)
{
    TTempFolder folder("kivo-headless-list");
    const std::string list = (folder.Path() / "L.BAS").string();
    std::ofstream(list, std::ios::binary) << program;
    std::vector<std::string> args;
    if (oldListings) args.push_back("--old-listings");
    if (!fusion) args.push_back("--no-fusion");
    args.push_back(list);
    return run_headless_process(args);
}
