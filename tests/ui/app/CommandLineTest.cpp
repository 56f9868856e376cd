// The command line of kivo-basic: --help and --version answer and open no window, as
// does an unknown option, refused with the usage; a command line of lists, or of Qt's
// own options, opens the windows.

#include <gtest/gtest.h>

#include <vector>

#include "ui/app/CommandLine.h"

namespace {

TEST(CommandLine, HelpAndVersionAnswerWithoutWindows)
{
    struct Case {
        std::vector<const char*> argv;
        bool answered;
        int exitCode;
        const char* out;  // a part of what is printed to standard output
        const char* err;  // a part of what is printed to standard error
    };
    const Case cases[] = {
        {{"kivo-basic", "--help"}, true, 0, "Usage:", ""},
        {{"kivo-basic", "-h"}, true, 0, "[list...]", ""},
        {{"kivo-basic", "prog.bas", "--help"}, true, 0, "--version", ""},
        {{"kivo-basic", "--version"}, true, 0, "Kivo-BASIC ", ""},
        {{"kivo-basic", "--help", "--no-such-option"}, true, 2, "", "no-such-option"},
        {{"kivo-basic"}, false, 0, "", ""},
        {{"kivo-basic", "prog.bas", "other.bas"}, false, 0, "", ""},
        {{"kivo-basic", "--", "--help"}, false, 0, "", ""},
        {{"kivo-basic", "--bogus"}, true, 2, "", "bogus"},
        {{"kivo-basic", "prog.bas", "-x"}, true, 2, "", "'x'"},
        {{"kivo-basic", "-style", "fusion", "-platform", "offscreen", "prog.bas"}, false, 0, "", ""},
        {{"kivo-basic", "--style=fusion", "-reverse", "prog.bas"}, false, 0, "", ""},
        {{"kivo-basic", "-qwindowtitle", "--bogus"}, false, 0, "", ""},
        {{"kivo-basic", "--", "--bogus.bas"}, false, 0, "", ""},
    };
    for (const Case& c : cases) {
        std::string line;
        QStringList arguments;
        for (const char* argument : c.argv) {
            arguments.append(QString::fromUtf8(argument));
            line += std::string(argument) + " ";
        }
        SCOPED_TRACE(line);
        std::vector<char*> argv;
        for (const char* argument : c.argv) argv.push_back(const_cast<char*>(argument));
        EXPECT_EQ(asks_without_windows(static_cast<int>(argv.size()), argv.data()), c.answered);
        const std::optional<TCommandLineAnswer> answer = command_line_answer(arguments);
        ASSERT_EQ(answer.has_value(), c.answered);
        if (!answer) continue;
        EXPECT_EQ(answer->exitCode, c.exitCode);
        EXPECT_NE(answer->out.find(c.out), std::string::npos) << answer->out;
        EXPECT_NE(answer->err.find(c.err), std::string::npos) << answer->err;
        if (c.exitCode != 0) {
            EXPECT_NE(answer->err.find("Usage:"), std::string::npos) << "the usage follows the error";
        }
    }
}

}  // namespace
