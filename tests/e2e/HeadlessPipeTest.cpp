// kivo-headless in a pipe (--pipe): the screen's lines come out as they scroll off or
// as the program waits, each once, and standard input types for INPUT, LINE INPUT,
// INPUT$ and INKEY$ when no --keys is given; the exit statuses are those of any run.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/TestPaths.h"
#include "tests/e2e/HeadlessProcess.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr char kGuess[] = "10 N=7:T=0\n"
                          "20 PRINT \"I think of a number from 1 to 10.\"\n"
                          "30 INPUT \"Your guess\";G\n"
                          "40 T=T+1\n"
                          "50 IF G<N THEN PRINT \"Higher.\":GOTO 30\n"
                          "60 IF G>N THEN PRINT \"Lower.\":GOTO 30\n"
                          "70 PRINT \"Right in\";T;\"tries!\"\n";

class HeadlessPipe : public testing::Test {
protected:
    std::string List(const std::string& name, const std::string& text)
    {
        std::ofstream(mDir / name) << text;
        return (mDir / name).string();
    }

    TTempFolder mFolder{"kivo-e2e-pipe"};
    const fs::path mDir = mFolder.Path();
};

TEST_F(HeadlessPipe, AGuessingGamePlaysThroughStandardInput)
{
    const THeadlessOutcome outcome =
        run_headless_process_with_input({"--pipe", List("guess.bas", kGuess)}, "5\n9\n7\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "I think of a number from 1 to 10.\n"
                           "Your guess? 5\n"
                           "Higher.\n"
                           "Your guess? 9\n"
                           "Lower.\n"
                           "Your guess? 7\n"
                           "Right in 3 tries!\n"
                           "Ok\n");
}

TEST_F(HeadlessPipe, EveryKindOfInputReadsStandardInput)
{
    const std::string list = List("inputs.bas", "10 LINE INPUT \"Name: \";N$\n"
                                                "20 PRINT \"Hello, \";N$\n"
                                                "30 A$=INPUT$(3):PRINT \"[\";A$;\"]\"\n"
                                                "40 K$=INKEY$:IF K$=\"\" THEN 40\n"
                                                "50 PRINT \"key\";ASC(K$)\n"
                                                "60 INPUT \"A,B\";A,B:PRINT A+B\n");
    // CR LF is one Return, as LF and CR alone are; a kanji is one key.
    const THeadlessOutcome outcome = run_headless_process_with_input({"--pipe", list}, "Ada \u6F22\r\nxyzQ12,30\r");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "Name: ? Ada \u6F22\n"
                           "Hello, Ada \u6F22\n"
                           "[xyz]\n"
                           "key 81\n"
                           "A,B? 12,30\n"
                           " 42\n"
                           "Ok\n");
}

TEST_F(HeadlessPipe, TheEndOfInputEndsTheTypingAndTheExitStatusesStay)
{
    const std::string guess = List("guess.bas", kGuess);
    // Input that ends too soon leaves the program waiting until the time-out.
    THeadlessOutcome outcome = run_headless_process_with_input({"--pipe", "--timeout", "3", guess}, "5\n");
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.out.rfind("I think of a number from 1 to 10.\nYour guess? 5\nHigher.\nYour guess?", 0), 0u)
        << outcome.out;
    // --keys types instead of standard input.
    outcome = run_headless_process_with_input({"--pipe", "--keys", "7\\r", guess}, "5\n");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find("Your guess? 7\nRight in 1 tries!\n"), std::string::npos) << outcome.out;
    // A run-time error and a compile error keep their statuses.
    outcome = run_headless_process_with_input({"--pipe", List("error.bas", "10 PRINT \"A\"\n20 A=1/0\n")}, "");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out.rfind("A\n", 0), 0u) << outcome.out;
    outcome = run_headless_process_with_input({"--pipe", List("syntax.bas", "10 PRINT (\n")}, "");
    EXPECT_EQ(outcome.status, 2);
}

// Every line once and in order: those that scroll off, those a CLS takes away, those
// above the cursor when the program waits, and the rest at the end; a line written over
// after it was printed is not printed again.
TEST_F(HeadlessPipe, EachLineComesOutOnceInTheOrderItWasShown)
{
    const std::string list = List("lines.bas", "10 FOR I=1 TO 30:PRINT \"line\";I:NEXT\n"
                                               "20 PRINT \"before the clear\":CLS\n"
                                               "30 PRINT \"after\":SLEEP 1\n"
                                               "40 LOCATE 0,0:PRINT \"AFTER\"\n"
                                               "50 PRINT \"last\"\n");
    const THeadlessOutcome outcome = run_headless_process_with_input({"--pipe", list}, "");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    std::string expected;
    for (int i = 1; i <= 30; ++i) expected += "line " + std::to_string(i) + "\n";
    expected += "before the clear\nafter\nlast\nOk\n";
    EXPECT_EQ(outcome.out, expected);
}

// A run of 100,000 lines streams them while it goes on: all of them are read from the
// pipe before the program, which then waits for a key that never comes, has ended.
TEST_F(HeadlessPipe, ALongRunStreamsItsLinesWhileItRuns)
{
    const std::string list = List("long.bas", "10 FOR I=1 TO 100000:PRINT I:NEXT\n20 A$=INPUT$(1)\n");
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> argText{test_paths::Headless, "--pipe", "--timeout", "120", list};
    std::vector<char*> argv;
    for (std::string& arg : argText) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);

    std::string pending;
    int next = 1;
    bool inOrder = true;
    char chunk[65536];
    while (next <= 100000) {
        const ssize_t got = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (got <= 0) break;
        pending.append(chunk, static_cast<size_t>(got));
        size_t start = 0;
        for (size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
            inOrder = inOrder && pending.compare(start, end - start, " " + std::to_string(next)) == 0;
            ++next;
        }
        pending.erase(0, start);
    }
    int status = 0;
    const bool stillRunning = ::waitpid(pid, &status, WNOHANG) == 0;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ::close(pipeEnds[0]);
    EXPECT_EQ(next, 100001);
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(stillRunning) << "the lines came only when the run had ended";
}

// A program that polls INKEY$ never waits: its prompt still goes out once the screen
// stands still, so that a script can wait for the prompt before it types, and the
// line is not printed again when the answer completes it.
TEST_F(HeadlessPipe, APromptGoesOutWhileTheProgramPollsForAKey)
{
    const std::string list = List("prompt.bas", "10 PRINT \"before\"\n"
                                                "20 PRINT \"Press a key: \";\n"
                                                "30 A$=INKEY$:IF A$=\"\" THEN 30\n"
                                                "40 PRINT A$\n");
    int toDriver[2];
    int fromDriver[2];
    ASSERT_EQ(::pipe(toDriver), 0);
    ASSERT_EQ(::pipe(fromDriver), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toDriver[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromDriver[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, toDriver[1]);
    posix_spawn_file_actions_addclose(&actions, fromDriver[0]);
    std::vector<std::string> argText{test_paths::Headless, "--pipe", "--timeout", "120", list};
    std::vector<char*> argv;
    for (std::string& arg : argText) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toDriver[0]);
    ::close(fromDriver[1]);

    // Only once the prompt has come is the key typed: a prompt held back until the
    // end would leave the program waiting for the time-out.
    std::string out;
    char chunk[4096];
    bool typed = false;
    for (;;) {
        const ssize_t got = ::read(fromDriver[0], chunk, sizeof chunk);
        if (got <= 0) break;
        out.append(chunk, static_cast<size_t>(got));
        if (!typed && out.find("Press a key:") != std::string::npos) {
            EXPECT_EQ(::write(toDriver[1], "x", 1), 1);
            ::close(toDriver[1]);
            typed = true;
        }
    }
    if (!typed) ::close(toDriver[1]);
    ::close(fromDriver[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(typed) << "the prompt never came";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_EQ(out, "before\nPress a key: x\nOk\n");
}

}  // namespace
