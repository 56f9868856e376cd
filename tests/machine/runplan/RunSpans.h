#pragma once
// The codes a run code of a plan stands for, for the tests that follow them.

#include <cstddef>

#include "machine/runplan/RunKinds.h"
#include "machine/runplan/RunPlan.h"

// The codes the run code at r stands for: up to the code of the run code it steps to,
// or a FOR loop's to its jump.
inline size_t span_of(const TRunPlan& plan, size_t r)
{
    const TRunCode& entry = plan.run[r];
    if (entry.kind == rkForStep || entry.kind == rkForTest)
        return static_cast<size_t>(plan.forLoops[static_cast<size_t>(operands_of<rkForStep>(&entry).loop)].last -
                                   entry.code + 1);
    return static_cast<size_t>(plan.run[r + entry.skip].code - entry.code);
}
