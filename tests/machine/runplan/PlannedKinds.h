#pragma once
// The kinds the run plan of a program holds, for the tests that require every kind of
// some class to be planned for some case of theirs.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "language/Compiler.h"
#include "language/MidCode.h"
#include "machine/runplan/RunKinds.h"
#include "machine/runplan/RunPlan.h"

// Which kinds the plan of `program` holds, marked in `planned`.
inline void mark_planned(const std::string& program, std::vector<bool>& planned)
{
    TMidCode mid;
    int32_t mode = 0;
    TCompiler compiler(&mid, nullptr, 0);
    ASSERT_TRUE(compiler.Compile(program.c_str(), &mode)) << program;
    const std::optional<TRunPlan> plan = plan_run(
        mid, [](TVMCodeCmd) { return true; }, [] { return false; });
    ASSERT_TRUE(plan.has_value());
    for (size_t r = 0; r < plan->run.size(); r += 1 + RUN_KIND_ROWS[plan->run[r].kind].data)
        planned[plan->run[r].kind] = true;
}

// Whether the plan of `program` holds `kind`.
inline bool plans(const std::string& program, TRunKind kind)
{
    std::vector<bool> planned(std::size(RUN_KIND_ROWS));
    mark_planned(program, planned);
    return planned[kind];
}

// A pair or a block: a kind that stands for more than its own code, or leaves entries
// off the stack for a later one.
inline bool stands_for_more(size_t kind)
{
    return RUN_KIND_ROWS[kind].width != 1 || RUN_KIND_ROWS[kind].left != 0;
}
