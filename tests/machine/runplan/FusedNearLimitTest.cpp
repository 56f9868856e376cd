// Every shape the run planner fuses, run with the value stack near its limit: the
// statement starts with no room left, then one entry, two and so on until its plain run
// no longer runs out of memory, with the fast paths and without. A block that checks for less room
// than its codes would take goes on where they stop with "Out of memory"; here the
// screens, the errors and their lines, the exit status and the variables must agree.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "machine/runplan/RunKinds.h"
#include "platform/Locale.h"
#include "tests/Sanitizers.h"
#include "tests/machine/runplan/FusableShapes.h"
#include "tests/machine/runplan/FusedPlainRun.h"
#include "tests/machine/runplan/NearStackLimit.h"
#include "tests/machine/runplan/PlannedKinds.h"

namespace {

using namespace fusable;

// The GOSUBs from the values line to the statement: their return positions take the
// last of the room, so that the values line has room to spare.
constexpr int CALLS = 20;
constexpr int STATEMENT_LINE = 40;
// The rooms tried go from none up to the first in which the plain run does not run out
// of memory: with more, the fast paths are what the table of FusedPlainTest compares.
// No code of a shape pushes so many entries that this much room would not do.
constexpr size_t MOST_ROOM = 12;

std::string program_near_limit(const TCase& c)
{
    std::string list = values_of(c, 1, 10);
    for (int call = 0; call < CALLS; ++call) {
        const int line = 11 + call;
        list += std::to_string(line) + " GOSUB " + std::to_string(call + 1 < CALLS ? line + 1 : STATEMENT_LINE) + "\n";
    }
    const std::string t(c.type);
    return list + statement_of(c, 1, STATEMENT_LINE) + "50 PRINT V1" + t + ";J1" + t + ";S$\n";
}

// The first case of the shape that plans each pair and block kind its cases plan: every
// such kind, a new one among them, meets the limit.
std::vector<TCase> covering_cases(TShape shape)
{
    std::vector<TCase> chosen;
    std::vector<bool> covered(std::size(RUN_KIND_ROWS));
    for (const TCase& c : cases_of(shape)) {
        std::vector<bool> planned(std::size(RUN_KIND_ROWS));
        mark_planned(program_near_limit(c), planned);
        bool more = false;
        for (size_t kind = 0; kind < planned.size(); ++kind)
            if (planned[kind] && stands_for_more(kind) && !covered[kind]) covered[kind] = more = true;
        if (more) chosen.push_back(c);
    }
    return chosen;
}

class FusedNearStackLimit : public ::testing::TestWithParam<TShape> {
protected:
    void SetUp() override { platform::use_key_identity_catalogue(true); }
    void TearDown() override { platform::use_key_identity_catalogue(false); }
};

TEST_P(FusedNearStackLimit, EachRoomShowsWhatItsPlainRunShows)
{
    // The runs take the calling thread, but filling 16 MB of stack each under the thread
    // checker is slow, and what is compared does not depend on threads.
    if (kThreadChecked) GTEST_SKIP() << "compared in the builds without the thread checker";
    const std::vector<TCase> cases = covering_cases(GetParam());
    ASSERT_FALSE(cases.empty());
    const std::string outOfMemory = "@Runtime_Err_Out_Of_Memory@ in ";
    for (const TCase& c : cases) {
        const std::string program = program_near_limit(c);
        for (size_t room = 0;; ++room) {
            SCOPED_TRACE(describe(c) + ", room for " + std::to_string(room) + "\n" + program);
            ASSERT_LE(room, MOST_ROOM) << "the statement runs out of memory with any room tried";
            const TRunShown fused = run_with_room(program, room + CALLS, true);
            const TRunShown plain = run_with_room(program, room + CALLS, false);
            ASSERT_TRUE(plain.compiled) << "the generated program does not compile";
            EXPECT_EQ(fused.screen, plain.screen);
            EXPECT_EQ(fused.error, plain.error);
            EXPECT_EQ(fused.status, plain.status);
            EXPECT_EQ(fused.variables, plain.variables);
            const bool outOfRoom = plain.error.starts_with(outOfMemory);
            // With no room left, the statement's first push meets the limit, not one
            // of the lines before it.
            if (room == 0) {
                EXPECT_EQ(plain.error, outOfMemory + std::to_string(STATEMENT_LINE));
            }
            if (!outOfRoom) break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, FusedNearStackLimit, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<TShape>& shape) { return identifier_of(shape.param); });

}  // namespace
