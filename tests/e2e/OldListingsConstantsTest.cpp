// Constants under the old-listings setting, as the Microsoft family reads them: more
// than seven digits make a double. Each constant is printed, turned into text by STR$,
// assigned to a double, read from DATA into a double and written to a file; the
// texts are those python3-pcbasic prints for the same program.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/e2e/HeadlessProcess.h"

namespace {

struct TConstantCase {
    const char* literal;   // as the program writes it, without a suffix
    const char* printed;   // PRINT and STR$ of the constant itself (without the blank after it)
    const char* inDouble;  // PRINT of a double that the constant was assigned to, or READ from DATA into
};

// The last rows have eight digits or more that do not count (leading zeros, zeros
// that end a fraction), and the exponent form.
// clang-format off
const TConstantCase CONSTANTS[] = {
    {"3.14159265358979", " 3.14159265358979", " 3.14159265358979"},
    {"3.141592653589793", " 3.141592653589793", " 3.141592653589793"},
    {"2.718281828459045", " 2.718281828459045", " 2.718281828459045"},
    {"2.71828182845905", " 2.71828182845905", " 2.71828182845905"},
    {"1.23456789", " 1.23456789", " 1.23456789"},
    {"100000000", " 100000000", " 100000000"},
    {"10000000", " 10000000", " 10000000"},
    {"12345678", " 12345678", " 12345678"},
    {"99999999", " 99999999", " 99999999"},
    {"1.4142135623731", " 1.4142135623731", " 1.4142135623731"},
    {"1.73205080756888", " 1.73205080756888", " 1.73205080756888"},
    {"0.693147180559945", " .693147180559945", " .693147180559945"},
    {"6.02214076", " 6.02214076", " 6.02214076"},
    {"299792458", " 299792458", " 299792458"},
    {"1.0000001", " 1.0000001", " 1.0000001"},
    {"0.12345678", " .12345678", " .12345678"},
    {"123456.789", " 123456.789", " 123456.789"},
    {"9999999.9", " 9999999.9", " 9999999.9"},
    {"1234567890123456", " 1234567890123456", " 1234567890123456"},
    {"0.0000012345678", " .0000012345678", " .0000012345678"},
    {"57.2957795130823", " 57.2957795130823", " 57.2957795130823"},
    {"0.017453292519943", " .017453292519943", " .017453292519943"},
    {"1.61803398874989", " 1.61803398874989", " 1.61803398874989"},
    {"33554433", " 33554433", " 33554433"},
    {"16777217", " 16777217", " 16777217"},
    {"4294967296", " 4294967296", " 4294967296"},
    {"2147483648", " 2147483648", " 2147483648"},
    {"65536.0001", " 65536.0001", " 65536.0001"},
    {"0.333333333333333", " .333333333333333", " .333333333333333"},
    {"1.23456789012", " 1.23456789012", " 1.23456789012"},
    {"98765.4321", " 98765.4321", " 98765.4321"},
    {"1234567.8", " 1234567.8", " 1234567.8"},
    {"1.1000000", " 1.1", " 1.100000023841858"},
    {"01000000", " 1000000", " 1000000"},
    {"0.1000001", " .1000001", " .1000000983476639"},
    {"1.23456789E5", " 123456.789", " 123456.789"},
    {"1.23456789E-5", " .0000123456789", " .0000123456789"},
};
// clang-format on

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TEST(OldListingsConstants, LongLiteralsAreDoublesWhereverTheyAreWritten)
{
    std::string program = "10 OPEN \"1:O\" FOR OUTPUT AS #1\n";
    std::string data = "1000 DATA ";
    int line = 10;
    for (const TConstantCase& c : CONSTANTS) {
        const std::string k = c.literal;
        program += std::to_string(line += 10) + " PRINT " + k + ":PRINT STR$(" + k + "):X#=" + k +
                   ":PRINT X#:READ D#:PRINT D#:PRINT #1," + k + "\n";
        data += (&c == CONSTANTS ? "" : ",") + k;
    }
    program += std::to_string(line + 10) + " CLOSE:END\n" + data + "\n";

    for (const char* fusion : {"", "--no-fusion"}) {
        TTempFolder folder("kivo-old-constants");
        const std::string list = (folder.Path() / "C.BAS").string();
        std::ofstream(list, std::ios::binary) << program;
        std::vector<std::string> args = {"--old-listings", "--pipe", "--drive", "1=" + folder.Path().string()};
        if (*fusion != '\0') args.push_back(fusion);
        args.push_back(list);
        const THeadlessOutcome outcome = run_headless_process(args);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        std::ifstream file(folder.Path() / "O", std::ios::binary);
        const std::vector<std::string> written = lines_of(std::string(std::istreambuf_iterator<char>(file), {}));
        const std::vector<std::string> shown = lines_of(outcome.out);
        ASSERT_GE(shown.size(), 4 * std::size(CONSTANTS)) << outcome.out;
        ASSERT_GE(written.size(), std::size(CONSTANTS));
        for (size_t k = 0; k < std::size(CONSTANTS); ++k) {
            const TConstantCase& c = CONSTANTS[k];
            SCOPED_TRACE(std::string(c.literal) + " " + fusion);
            EXPECT_EQ(shown[4 * k], c.printed);
            EXPECT_EQ(shown[4 * k + 1], c.printed);
            EXPECT_EQ(shown[4 * k + 2], c.inDouble);
            EXPECT_EQ(shown[4 * k + 3], c.inDouble);
            EXPECT_EQ(written[k], std::string(c.printed) + " ");
        }
    }
}

}  // namespace
