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
    TMidCode& mid = cleared_mid_code();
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

// The shares each shape's cases are cut into, each a test case of its own, so that the
// test groups that run them run side by side (some 40 s a share under the sanitizers on
// a loaded machine).
constexpr size_t SHARES = 3;

struct TNearLimitShare {
    TShape shape;
    size_t share;
};

// For each case of `shape` that plans a pair or block kind no case of an earlier shape
// plans, the lines where such kinds first lie. Worked out shape by shape in the order of
// SHAPES, and only as far as a test asks: a process runs the shares of a few shapes.
const std::map<size_t, std::set<int>>& first_cases_of(TShape shape)
{
    static std::map<TShape, std::map<size_t, std::set<int>>> firsts;
    static std::set<size_t> covered;
    static size_t shapesDone = 0;
    const size_t index =
        static_cast<size_t>(std::find(std::begin(SHAPES), std::end(SHAPES), shape) - std::begin(SHAPES));
    for (; shapesDone <= index && shapesDone < std::size(SHAPES); ++shapesDone) {
        const TShape next = SHAPES[shapesDone];
        std::map<size_t, std::set<int>>& lines = firsts[next];
        const std::vector<TCase> cases = cases_of(next);
        for (size_t n = 0; n < cases.size(); ++n)
            for (const auto& [kind, line] : kinds_and_lines(program_near_limit(cases[n], STATEMENT_LINE)))
                if (covered.insert(kind).second) lines[n].insert(std::max(line, STATEMENT_LINE));
    }
    return firsts[shape];
}

// Every case of the shape's share (every SHARES-th from `share`), each from the
// statement's first line; and the first case of the shape that plans a pair or block
// kind no case of an earlier shape plans, from each later line where such a kind first
// lies too, so that the codes before that line, which may take more room, do not stop
// the run before it.
std::vector<TNearLimitCase> near_limit_cases(const TNearLimitShare& share)
{
    const std::map<size_t, std::set<int>>& firsts = first_cases_of(share.shape);
    const std::vector<TCase> cases = cases_of(share.shape);
    std::vector<TNearLimitCase> chosen;
    for (size_t n = share.share; n < cases.size(); n += SHARES) {
        TNearLimitCase near{cases[n], {STATEMENT_LINE}};
        if (const auto lines = firsts.find(n); lines != firsts.end())
            near.starts.insert(lines->second.begin(), lines->second.end());
        chosen.push_back(near);
    }
    return chosen;
}

class FusedNearStackLimit : public ::testing::TestWithParam<TNearLimitShare> {
protected:
    void SetUp() override { platform::use_key_identity_catalogue(true); }
    void TearDown() override { platform::use_key_identity_catalogue(false); }
};

TEST_P(FusedNearStackLimit, EachRoomShowsWhatItsPlainRunShows)
{
    const std::vector<TNearLimitCase> cases = near_limit_cases(GetParam());
    ASSERT_FALSE(cases.empty());
    const std::string outOfMemory = "@Runtime_Err_Out_Of_Memory@ in ";
    for (const TNearLimitCase& near : cases)
        for (const int start : near.starts) {
            const std::string program = program_near_limit(near.c, start);
            TListRunAgain list(program);
            for (size_t room = 0;; ++room) {
                SCOPED_TRACE(describe(near.c) + ", from line " + std::to_string(start) + " with room for " +
                             std::to_string(room) + "\n" + program);
                ASSERT_LE(room, MOST_ROOM) << "the statement runs out of memory with any room tried";
                const TRunShown fused = list.RunWithRoom(room + CALLS, true);
                const TRunShown plain = list.RunWithRoom(room + CALLS, false);
                ASSERT_TRUE(plain.compiled) << "the generated program does not compile";
                ASSERT_TRUE(list.CompileUnchanged()) << "a run changed what the compile made";
                expect_same_shown(fused, plain);
                // With no room left, the statement's first push meets the limit, not one
                // of the lines before it.
                if (room == 0 && start == STATEMENT_LINE) {
                    EXPECT_EQ(plain.error, outOfMemory + std::to_string(STATEMENT_LINE));
                }
                if (!plain.error.starts_with(outOfMemory)) break;
            }
        }
}

std::vector<TNearLimitShare> all_shares()
{
    std::vector<TNearLimitShare> shares;
    for (const TShape shape : SHAPES)
        for (size_t share = 0; share < SHARES; ++share) shares.push_back({shape, share});
    return shares;
}

INSTANTIATE_TEST_SUITE_P(Shapes, FusedNearStackLimit, ::testing::ValuesIn(all_shares()),
                         [](const ::testing::TestParamInfo<TNearLimitShare>& share) {
                             return identifier_of(share.param.shape) + "_" + std::to_string(share.param.share + 1) +
                                    "of" + std::to_string(SHARES);
                         });

}  // namespace
