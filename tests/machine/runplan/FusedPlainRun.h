#pragma once
// A list run twice, with the dispatch loop's fast paths and without them
// (kivo-headless --no-fusion), and what each run shows: the text screen, the error
// with its line, the exit status and every variable's values. The table tests and the
// fuzz target compare the two. The runs take the calling thread: the machine's own
// thread changes nothing compared here (the end-to-end fixtures run both ways on it),
// and starting one for each of thousands of runs cost most of the tables' time.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "language/Compiler.h"
#include "language/MidCode.h"
#include "language/VarInfo.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/devices/ScreenText.h"
#include "machine/vm/VMachine.h"

// The most assignments a compared run makes before it is stopped. The programs compared
// here make a few thousand at most; a loop that never ends (a block that steps or tests
// its counter wrongly) makes them in a second or two under the sanitizers, and is then
// stopped with BUDGET_SPENT as its error instead of running until the test's time-out.
// A FOR loop assigns its counter at each pass, and the programs here loop only so (the
// fuzz grammar's jumps go forward), so the count bounds each of their runs.
constexpr long RUN_ASSIGNMENT_BUDGET = 2000000;
inline const std::string BUDGET_SPENT =
    "stopped after " + std::to_string(RUN_ASSIGNMENT_BUDGET) + " assignments: a loop that does not end";

// A machine that counts the assignments of its run, as a debugger watches them, and
// stops the run once they reach RUN_ASSIGNMENT_BUDGET. Watching changes no path the run
// takes: the blocks note each assignment whether or not it is watched.
class TMachineWithBudget : public TVMachine {
public:
    template <typename... TArgs>
    explicit TMachineWithBudget(TArgs&&... args) : TVMachine(std::forward<TArgs>(args)...)
    {
        WatchesVarAccess = true;
    }
    bool BudgetSpent() const { return mAssignments >= RUN_ASSIGNMENT_BUDGET; }

protected:
    void RegisterVarAccess(int, TVarInfo*, long) override
    {
        if (++mAssignments == RUN_ASSIGNMENT_BUDGET) Terminate();
    }

private:
    long mAssignments = 0;
};

struct TRunShown {
    bool compiled = false;
    bool ended = false;  // false: the run did not start, and is not to be compared
    long status = 0;
    std::string error;
    std::string screen;
    std::string variables;  // variables_of the program after the run

    bool operator==(const TRunShown&) const = default;
    bool SpentBudget() const { return error == BUDGET_SPENT; }
};

// Every variable of `mid` with its values, one a line: whole numbers as they are, singles
// and doubles to the last digit that tells them apart, texts quoted.
inline std::string variables_of(const TMidCode& mid)
{
    using K = TVarInfo::TBlockKind;
    std::string all;
    char number[32];
    for (const auto& [name, var] : mid.VarInfoMap) {
        all += name + ":";
        for (int32_t e = 0; e < var.ElemCount; ++e) {
            switch (var.BlockKind()) {
            case K::Int: all += " " + std::to_string(var.IntValues()[e]); break;
            case K::Single:
                std::snprintf(number, sizeof number, " %.9g", static_cast<double>(var.SingleValues()[e]));
                all += number;
                break;
            case K::Double:
                std::snprintf(number, sizeof number, " %.17g", var.DoubleValues()[e]);
                all += number;
                break;
            case K::String: all += " \"" + var.StringValues()[e] + "\""; break;
            case K::Empty: break;
            }
        }
        all += "\n";
    }
    return all;
}

// What the run of `machine` on `rsrc` left, once it has ended.
// A run stopped for its budget shows BUDGET_SPENT as its error, which the tests that
// compare it print with the program.
inline TRunShown shown_after(const TMachineWithBudget& machine, const TBasicRsrc& rsrc, const TMidCode& mid)
{
    TRunShown shown;
    shown.compiled = true;
    shown.ended = true;
    shown.status = machine.ExitStatusValue();
    shown.error = machine.BudgetSpent() ? BUDGET_SPENT : machine.ErrorText();
    shown.screen = shown_screen_text(rsrc);
    shown.variables = variables_of(mid);
    return shown;
}

// A program that compiled but whose run did not start: not to be compared.
inline TRunShown not_started()
{
    TRunShown shown;
    shown.compiled = true;
    return shown;
}

// Runs `mid` to its end on the calling thread: the machine's body (Execute) runs here and
// its own thread is never started, so nothing of the run hangs on another thread's timing
// (the fuzz target's coverage and its leak checks among it). Only for programs that wait
// for no key: nothing but the budget of assignments stops this run from outside.
inline TRunShown run_shown_here(TMidCode& mid, int32_t mode, bool fusion, bool oldListings = false)
{
    TBasicRsrc rsrc;
    TMachineWithBudget machine("Virtual Machine", &mid, &rsrc, nullptr, nullptr, nullptr);
    machine.SetRuntimeCompatiMode(mode);
    machine.SetFusion(fusion);
    machine.SetOldListings(oldListings);
    if (!machine.SetStartPos(TRunRequest{})) return not_started();
    machine.Execute();
    return shown_after(machine, rsrc, mid);
}

struct TFusedAndPlain {
    TRunShown fused;
    TRunShown plain;
    // Both ran to their end (or neither compiled), so that they may be compared; a run
    // stopped for its budget did not.
    bool Comparable() const { return fused.ended && plain.ended && !fused.SpentBudget() && !plain.SpentBudget(); }
    // The two runs' errors, for a test that finds them not comparable.
    std::string Errors() const { return "fused: \"" + fused.error + "\", plain: \"" + plain.error + "\""; }
};

// The container the table tests compile each list into, emptied first (Clear) as a run
// view empties its own before each compile: a fresh one, whose keyword maps are some four
// hundred allocations, cost the sanitizer builds more than the compile of a short list.
inline TMidCode& cleared_mid_code()
{
    static TMidCode mid;
    mid.Clear();
    return mid;
}

// Where a list is compiled: into the table tests' container, or into a fresh one (the fuzz
// target's, whose every input must run as it would alone).
enum class TContainer { Reused, Fresh };

// Compiles `list` and runs it with `run` (a program of its own each time: a run changes
// the variable records of its program). A list that does not compile is shown as ended
// with nothing, the same either way.
template <typename TRun>
TRunShown compile_and_run(const std::string& list, TRun run, bool oldListings = false,
                          TContainer container = TContainer::Reused)
{
    std::optional<TMidCode> fresh;
    if (container == TContainer::Fresh) fresh.emplace();
    TMidCode& mid = fresh ? *fresh : cleared_mid_code();
    int32_t mode = 0;
    TCompiler compiler(&mid, nullptr, 0);
    compiler.SetOldListings(oldListings);
    if (!compiler.Compile(list.c_str(), &mode)) {
        TRunShown refused;
        refused.ended = true;
        return refused;
    }
    return run(mid, mode);
}

// Both runs on the calling thread, each to its end (run_shown_here), with the
// old-listings setting or without it.
inline TFusedAndPlain run_fused_and_plain_here(const std::string& list, bool oldListings = false,
                                               TContainer container = TContainer::Reused)
{
    const auto here = [oldListings](bool fusion) {
        return [fusion, oldListings](TMidCode& mid, int32_t mode) {
            return run_shown_here(mid, mode, fusion, oldListings);
        };
    };
    return {compile_and_run(list, here(true), oldListings, container),
            compile_and_run(list, here(false), oldListings, container)};
}
