#pragma once
// The expectation the table tests put on one program: its run with the fast paths and
// its plain run show the same, and that is what the row says.

#include <gtest/gtest.h>

#include <string>

#include "tests/machine/runplan/FusedPlainRun.h"

// Runs `program` fused and plain under the setting or without and expects both to show
// `screen` and `error`.
inline void expect_both_runs(const std::string& program, bool oldListings, const std::string& screen,
                             const std::string& error)
{
    SCOPED_TRACE(program + (oldListings ? "(old listings)" : "(setting off)"));
    const TFusedAndPlain runs = run_fused_and_plain_here(program, oldListings);
    ASSERT_TRUE(runs.fused.compiled);
    ASSERT_TRUE(runs.Comparable()) << runs.Errors();
    EXPECT_EQ(runs.plain.screen, screen);
    EXPECT_EQ(runs.plain.error, error);
    EXPECT_EQ(runs.fused.screen, runs.plain.screen);
    EXPECT_EQ(runs.fused.error, runs.plain.error);
    EXPECT_EQ(runs.fused.status, runs.plain.status);
    EXPECT_EQ(runs.fused.variables, runs.plain.variables);
}
