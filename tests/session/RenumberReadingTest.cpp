// Renumber and the run read a line one way: over every list of the e2e fixtures and
// the compiler's and Renumber's fuzz seeds, with the old-listings setting and without,
// the numbers Renumber rewrites are exactly the jump operands the compile made.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "session/ControlZReading.h"
#include "tests/RenumberReadingCheck.h"
#include "tests/TestPaths.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct TListFile {
    fs::path Path;
    std::string Text;
};

// The lists, each as the run reads it at a Control-Z (up to a pasted one, without the
// stand-ins of those a list file held); a seed of Renumber's begins with six bytes of
// its values.
std::vector<TListFile> lists()
{
    std::vector<TListFile> found;
    const auto add = [&found](const fs::path& folder, std::size_t skip, bool basOnly) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || (basOnly && entry.path().extension() != ".bas")) continue;
            std::string text = read_file(entry.path());
            text.erase(0, std::min(skip, text.size()));
            text = TControlZReading(text).Text();
            found.push_back({entry.path(), text.substr(0, text.find('\0'))});
        }
    };
    add(test_paths::E2eFixtureDir(), 0, true);
    add(test_paths::InSource("tests/fuzz/corpus/compiler"), 0, false);
    add(test_paths::InSource("tests/fuzz/corpus/renumber"), 6, false);
    return found;
}

TEST(RenumberReading, RewritesExactlyTheCompilesJumpOperands)
{
    const std::vector<TListFile> files = lists();
    ASSERT_GT(files.size(), 200u);
    for (const TListFile& file : files) {
        for (const bool oldListings : {false, true}) {
            EXPECT_EQ(renumber_reading::check(file.Text, oldListings, 1000, 10), "")
                << file.Path << (oldListings ? " under the setting" : " without the setting");
        }
    }
}

// The setting names the compile whose reading Renumber follows.
TEST(RenumberReading, TheSettingDecidesTheReading)
{
    const std::string list = "10 IFA=BTHEN20\n20 GOTO20\n";
    EXPECT_EQ(renumber_reading::check(list, true, 100, 10), "");
    std::string renumbered = list;
    ASSERT_TRUE(Renumber(renumbered, 100, 1, 10, false, true).Done);
    EXPECT_EQ(renumbered, "100 IFA=BTHEN110\n110 GOTO110\n");
    renumbered = list;
    ASSERT_TRUE(Renumber(renumbered, 100, 1, 10, false, false).Done);
    EXPECT_EQ(renumbered, "100 IFA=BTHEN20\n110 GOTO20\n") << "without the setting both are names";
}

// The renumbering starts at line 1: line 0 keeps its number, and a jump to it the digits
// it was written with, which the check must take as they are.
TEST(RenumberReading, LineZeroKeepsItsNumberAndItsJumpsTheirDigits)
{
    const std::string list = "0 RUN 00\n20 GOTO 000\n";
    for (const bool oldListings : {false, true}) {
        std::string renumbered = list;
        ASSERT_TRUE(Renumber(renumbered, 1000, 1, 10, false, oldListings).Done);
        EXPECT_EQ(renumbered, "0 RUN 00\n1000 GOTO 000\n");
        EXPECT_EQ(renumber_reading::check(list, oldListings, 1000, 10), "") << oldListings;
    }
}

}  // namespace
