// Every shape the run planner fuses, over every operator, constant type, variable type
// and edge value, run with the fast paths and without: the screen, the error and its
// line, the exit status and the variables left must be the same. A fast path that computes, refuses or
// fails otherwise than its codes do fails here, whatever the other tests plan.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "language/Compiler.h"
#include "language/MidCode.h"
#include "machine/runplan/RunKinds.h"
#include "machine/runplan/RunPlan.h"
#include "platform/Locale.h"
#include "tests/machine/runplan/FusableShapes.h"
#include "tests/machine/runplan/FusedPlainRun.h"
#include "tests/machine/runplan/PlannedKinds.h"

namespace {

using namespace fusable;

class FusedVsPlain : public ::testing::TestWithParam<TShape> {
protected:
    void SetUp() override { platform::use_key_identity_catalogue(true); }
    void TearDown() override { platform::use_key_identity_catalogue(false); }
};

// Runs each case's program under OPTION BASE `base` both ways and compares what they show.
void expect_fused_as_plain(const std::vector<TCase>& cases, int base)
{
    int errors = 0;
    for (const TCase& c : cases) {
        const std::string program = program_of(c, base);
        const TFusedAndPlain runs = run_fused_and_plain_here(program);
        SCOPED_TRACE(describe(c) + "\n" + program);
        ASSERT_TRUE(runs.fused.compiled) << "the generated program does not compile";
        ASSERT_TRUE(runs.Comparable()) << "a run did not end: " << runs.Errors();
        EXPECT_EQ(runs.fused.screen, runs.plain.screen);
        EXPECT_EQ(runs.fused.error, runs.plain.error);
        EXPECT_EQ(runs.fused.status, runs.plain.status);
        EXPECT_EQ(runs.fused.variables, runs.plain.variables);
        errors += runs.plain.status != 0;
    }
    // The edges reach the errors, and not every case ends in one.
    EXPECT_GT(errors, 0);
    EXPECT_LT(errors, static_cast<int>(cases.size()));
}

TEST_P(FusedVsPlain, EachCaseShowsWhatItsPlainRunShows)
{
    expect_fused_as_plain(cases_of(GetParam()), 0);
}

// The element shapes again with the arrays starting at 1: a block that takes the
// element below the base for one, or stores into it, fails here.
class FusedVsPlainFromOne : public FusedVsPlain {};

TEST_P(FusedVsPlainFromOne, EachCaseShowsWhatItsPlainRunShows)
{
    expect_fused_as_plain(cases_from_one(GetParam()), 1);
}

// Every kind that stands for more than its own code (a pair, a block, one that leaves
// entries off the stack for a later one) is planned for some case of the table above, so
// that its fast path is compared with its plain run: a new kind needs a shape that
// reaches it.
TEST(FusedVsPlainShapes, EveryPairAndBlockKindIsPlannedForSomeCase)
{
    std::vector<bool> planned(std::size(RUN_KIND_ROWS));
    for (const TShape shape : SHAPES)
        for (const TCase& c : cases_of(shape)) ASSERT_NO_FATAL_FAILURE(mark_planned(program_of(c), planned));
    for (size_t kind = 0; kind < std::size(RUN_KIND_ROWS); ++kind) {
        if (!stands_for_more(kind)) continue;
        EXPECT_TRUE(planned[kind]) << RUN_KIND_ROWS[kind].name
                                   << " is planned for no case of the fused-vs-plain table: give it a shape"
                                   << " (FusableShapes.h)";
    }
}

// Whether the kind's operands name an array: it finds its element itself, against the
// program's OPTION BASE.
bool finds_elements(size_t kind)
{
    bool found = false;
    with_operands_type(static_cast<uint8_t>(kind), [&](auto type) {
        using TOperands = typename decltype(type)::type;
        found = requires(TOperands operands)
        {
            operands.array;
        };
    });
    return found;
}

// Every kind that finds an element is planned for some case under OPTION BASE 1, so
// that its test of the base is compared with the codes'.
TEST(FusedVsPlainShapes, EveryElementKindIsPlannedForSomeCaseFromOne)
{
    std::vector<bool> planned(std::size(RUN_KIND_ROWS));
    for (const TShape shape : ELEMENT_SHAPES)
        for (const TCase& c : cases_from_one(shape)) ASSERT_NO_FATAL_FAILURE(mark_planned(program_of(c, 1), planned));
    int kinds = 0;
    for (size_t kind = 0; kind < std::size(RUN_KIND_ROWS); ++kind) {
        if (!finds_elements(kind)) continue;
        ++kinds;
        EXPECT_TRUE(planned[kind]) << RUN_KIND_ROWS[kind].name
                                   << " is planned for no case under OPTION BASE 1: give ELEMENT_SHAPES a shape that"
                                   << " reaches it (FusableShapes.h)";
    }
    EXPECT_GT(kinds, 0);
}

std::string test_name_of(const ::testing::TestParamInfo<TShape>& shape)
{
    return identifier_of(shape.param);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FusedVsPlain, ::testing::ValuesIn(SHAPES), test_name_of);
INSTANTIATE_TEST_SUITE_P(OptionBase1, FusedVsPlainFromOne, ::testing::ValuesIn(ELEMENT_SHAPES), test_name_of);

}  // namespace
