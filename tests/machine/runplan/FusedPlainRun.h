#pragma once
// A list run twice, with the dispatch loop's fast paths and without them
// (kivo-headless --no-fusion), and what each run shows: the text screen, the error
// with its line, the exit status and every variable's values. The table test and the
// fuzz target compare the two.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "language/Compiler.h"
#include "language/MidCode.h"
#include "language/VarInfo.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/devices/ScreenText.h"
#include "machine/vm/VMachine.h"

struct TRunShown {
    bool compiled = false;
    bool ended = false;  // false: stopped at the time limit, and not to be compared
    long status = 0;
    std::string error;
    std::string screen;
    std::string variables;  // variables_of the program after the run

    bool operator==(const TRunShown&) const = default;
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

// Runs `mid` on fresh devices, stopping it after `limit` if it has not ended.
inline TRunShown run_shown(TMidCode& mid, int32_t mode, bool fusion, std::chrono::milliseconds limit)
{
    TBasicRsrc rsrc;
    TRunShown shown;
    shown.compiled = true;
    TVMachine machine("Virtual Machine", &mid, &rsrc, nullptr, nullptr, nullptr);
    machine.SetRuntimeCompatiMode(mode);
    machine.SetFusion(fusion);
    if (!machine.SetStartPos(TRunRequest{})) return shown;
    machine.Resume();
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!machine.IsTerminated() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    shown.ended = machine.IsTerminated();
    machine.Terminate();
    rsrc.PushToKeyBuf("\n", 1);
    machine.Wait(nullptr);
    shown.status = machine.ExitStatusValue();
    shown.error = machine.ErrorText();
    shown.screen = shown_screen_text(rsrc);
    shown.variables = variables_of(mid);
    return shown;
}

struct TFusedAndPlain {
    TRunShown fused;
    TRunShown plain;
    // Both ran to their end (or neither compiled), so that they may be compared.
    bool Comparable() const { return fused.ended && plain.ended; }
};

// Compiles `list` and runs it, each way on a program of its own: a run changes the
// variable records of its program.
inline TRunShown run_list(const std::string& list, bool fusion, std::chrono::milliseconds limit)
{
    TMidCode mid;
    int32_t mode = 0;
    TCompiler compiler(&mid, nullptr, 0);
    if (!compiler.Compile(list.c_str(), &mode)) {
        TRunShown refused;
        refused.ended = true;
        return refused;
    }
    return run_shown(mid, mode, fusion, limit);
}

inline TFusedAndPlain run_fused_and_plain(const std::string& list, std::chrono::milliseconds limit)
{
    return {run_list(list, true, limit), run_list(list, false, limit)};
}
