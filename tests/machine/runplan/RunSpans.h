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
    // A line's beginning just before the next run code's code has no run code of its
    // own (its first is the next code's): the span ends before it.
    const auto next = static_cast<size_t>(plan.run[r + entry.skip].code);
    const size_t end = plan.runIndex[next - 1] == plan.runIndex[next] ? next - 1 : next;
    return end - static_cast<size_t>(entry.code);
}
