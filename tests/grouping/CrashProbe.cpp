// A GoogleTest program whose cases fail, crash and pass in a known order, for the test of
// how a group of cases runs (tests/grouping/crashed_group_test.py). It is not registered
// as a test itself: its cases are meant to go wrong.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// With CRASH_PROBE_AT_EXIT set, the process crashes after its last case, outside any.
class CrashAtExit : public testing::Environment {
public:
    void TearDown() override
    {
        if (std::getenv("CRASH_PROBE_AT_EXIT") != nullptr) {
            std::abort();
        }
    }
};

const testing::Environment* const crashAtExit = testing::AddGlobalTestEnvironment(new CrashAtExit);

}  // namespace

TEST(CrashProbe, FailsBeforeTheCrash)
{
    EXPECT_EQ(1 + 1, 3) << "made to fail";
}

TEST(CrashProbe, PassesBeforeTheCrash)
{
    EXPECT_EQ(1 + 1, 2);
}

TEST(CrashProbe, Crashes)
{
    std::abort();
}

TEST(CrashProbe, CrashesToo)
{
    std::abort();
}

TEST(CrashProbe, PassesAfterTheCrash)
{
    EXPECT_EQ(2 + 2, 4);
}

TEST(CrashProbe, FailsAfterTheCrash)
{
    EXPECT_EQ(2 + 2, 5) << "made to fail";
}

class CrashProbeParams : public testing::TestWithParam<int> {};

TEST_P(CrashProbeParams, CrashesOnTwo)
{
    if (GetParam() == 2) {
        std::abort();
    }
    EXPECT_NE(GetParam(), 3) << "made to fail";
}

INSTANTIATE_TEST_SUITE_P(Each, CrashProbeParams, testing::Values(1, 2, 3, 4));

TEST(CrashProbeAllPass, One)
{
    EXPECT_EQ(3 * 3, 9);
}

TEST(CrashProbeAllPass, Two)
{
    EXPECT_LT(1, 2);
}

// With CRASH_PROBE_IN_SET_UP set, the suite's set-up crashes, outside any case: "always",
// or the path of a file, and then only while the file is not there (made before the crash).
class CrashProbeSetUp : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const char* at = std::getenv("CRASH_PROBE_IN_SET_UP");
        if (at == nullptr) return;
        if (std::string(at) != "always") {
            if (std::filesystem::exists(at)) return;
            std::ofstream(at) << "crashed once\n";
        }
        std::abort();
    }
};

TEST_F(CrashProbeSetUp, One)
{
    EXPECT_EQ(2 * 3, 6);
}

TEST_F(CrashProbeSetUp, Two)
{
    EXPECT_GT(2, 1);
}
