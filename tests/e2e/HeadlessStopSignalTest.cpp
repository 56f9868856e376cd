// SIGTERM, SIGINT and SIGHUP sent to kivo-headless while a run loops leave every line
// the program printed in its file, though the machine keeps printed bytes to write
// them in blocks. The program prints each number to the file and then on two rows of
// the screen far apart (the stop's "Break" takes the place of the row at the cursor
// and the one below), so the screen the driver prints at its end names the last line
// the file must hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/TempFolder.h"
#include "tests/e2e/HeadlessProcess.h"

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

}  // namespace
