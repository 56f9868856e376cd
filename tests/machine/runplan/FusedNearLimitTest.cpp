// Every shape the run planner fuses, run with the value stack near its limit: the
// statement starts with no room left, then one entry, two and so on until its plain run
// no longer runs out of memory, with the fast paths and without. A block that checks for less room
// than its codes would take goes on where they stop with "Out of memory"; here the
// screens, the errors and their lines, the exit status and the variables must agree.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "language/Compiler.h"
#include "language/MidCode.h"
#include "machine/runplan/RunKinds.h"
#include "machine/runplan/RunPlan.h"
#include "platform/Locale.h"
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

// The case's program, whose GOSUBs go on to its line `start`, the statement's first or
// a later one.
std::string program_near_limit(const TCase& c, int start)
{
    std::string list = values_of(c, 1, 10);
    for (int call = 0; call < CALLS; ++call) {
        const int line = 11 + call;
        list += std::to_string(line) + " GOSUB " + std::to_string(call + 1 < CALLS ? line + 1 : start) + "\n";
    }
    const std::string t(c.type);
    return list + statement_of(c, 1, STATEMENT_LINE) + "50 PRINT V1" + t + ";J1" + t + ";S$\n";
}

// Each pair and block kind the plan of `program` holds, with the first line it lies in.
std::map<size_t, int> kinds_and_lines(const std::string& program)
{
    std::map<size_t, int> found;
    TMidCode mid;
    int32_t mode = 0;
    TCompiler compiler(&mid, nullptr, 0);
    if (!compiler.Compile(program.c_str(), &mode)) return found;
    const std::optional<TRunPlan> plan = plan_run(
        mid, [](TVMCodeCmd) { return true; }, [] { return false; });
    if (!plan.has_value()) return found;
    for (size_t r = 0; r < plan->run.size(); r += 1 + RUN_KIND_ROWS[plan->run[r].kind].data) {
        const TRunCode& code = plan->run[r];
        if (!stands_for_more(code.kind)) continue;
        int line = 0;
        for (const auto& [number, begin] : mid.LineNumMap)
            if (begin <= code.code) line = number;
        const auto [at, added] = found.emplace(code.kind, line);
        if (!added && line < at->second) at->second = line;
    }
    return found;
}

struct TNearLimitCase {
    TCase c;
    std::set<int> starts;  // the lines the run starts at with the room tried
};

// For each shape, in the order of SHAPES, the first of its cases that plans each pair and
// block kind that no case before it plans: every such kind, a new one among them, meets
// the limit once. The case starts at the statement's first line and at each later line
// where a kind it brings first lies, so that the codes before that line, which may take
// more room, do not stop the run before it. A shape that brings no kind runs its first
// case from its first line.
const std::vector<TNearLimitCase>& covering_cases(TShape shape)
{
    static const std::map<TShape, std::vector<TNearLimitCase>> chosen = [] {
        std::map<TShape, std::vector<TNearLimitCase>> all;
        std::set<size_t> covered;
        for (const TShape each : SHAPES) {
            std::vector<TNearLimitCase>& cases = all[each];
            for (const TCase& c : cases_of(each)) {
                TNearLimitCase near{c, {}};
                for (const auto& [kind, line] : kinds_and_lines(program_near_limit(c, STATEMENT_LINE)))
                    if (covered.insert(kind).second) near.starts.insert(std::max(line, STATEMENT_LINE));
                if (near.starts.empty()) continue;
                near.starts.insert(STATEMENT_LINE);
                cases.push_back(near);
            }
            if (cases.empty()) cases.push_back({cases_of(each).front(), {STATEMENT_LINE}});
        }
        return all;
    }();
    return chosen.at(shape);
}

class FusedNearStackLimit : public ::testing::TestWithParam<TShape> {
protected:
    void SetUp() override { platform::use_key_identity_catalogue(true); }
    void TearDown() override { platform::use_key_identity_catalogue(false); }
};

TEST_P(FusedNearStackLimit, EachRoomShowsWhatItsPlainRunShows)
{
    const std::vector<TNearLimitCase>& cases = covering_cases(GetParam());
    ASSERT_FALSE(cases.empty());
    const std::string outOfMemory = "@Runtime_Err_Out_Of_Memory@ in ";
    for (const TNearLimitCase& near : cases)
        for (const int start : near.starts) {
            const std::string program = program_near_limit(near.c, start);
            for (size_t room = 0;; ++room) {
                SCOPED_TRACE(describe(near.c) + ", from line " + std::to_string(start) + " with room for " +
                             std::to_string(room) + "\n" + program);
                ASSERT_LE(room, MOST_ROOM) << "the statement runs out of memory with any room tried";
                const TRunShown fused = run_with_room(program, room + CALLS, true);
                const TRunShown plain = run_with_room(program, room + CALLS, false);
                ASSERT_TRUE(plain.compiled) << "the generated program does not compile";
                EXPECT_EQ(fused.screen, plain.screen);
                EXPECT_EQ(fused.error, plain.error);
                EXPECT_EQ(fused.status, plain.status);
                EXPECT_EQ(fused.variables, plain.variables);
                // With no room left, the statement's first push meets the limit, not one
                // of the lines before it.
                if (room == 0 && start == STATEMENT_LINE) {
                    EXPECT_EQ(plain.error, outOfMemory + std::to_string(STATEMENT_LINE));
                }
                if (!plain.error.starts_with(outOfMemory)) break;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Shapes, FusedNearStackLimit, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<TShape>& shape) { return identifier_of(shape.param); });

}  // namespace
