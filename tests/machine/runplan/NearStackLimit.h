#pragma once
// Runs a list with the machine's value stack filled, before the run starts, to a given
// room below its limit: the program's own pushes then meet the limit where a test wants
// them to, without the million GOSUBs it would take to get there (a second or so each
// run under the sanitizers). The entries below are numbers the program never reaches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "language/Compiler.h"
#include "language/MidCode.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/devices/ScreenText.h"
#include "machine/vm/VMachine.h"
#include "tests/machine/runplan/FusedPlainRun.h"

class TMachineNearStackLimit : public TMachineWithBudget {
public:
    using TMachineWithBudget::TMachineWithBudget;
    ~TMachineNearStackLimit() override { ValueStack.swap(FilledStack()); }
    TMachineNearStackLimit(const TMachineNearStackLimit&) = delete;
    TMachineNearStackLimit& operator=(const TMachineNearStackLimit&) = delete;

    // Fills the stack until `room` more entries fit. The storage, grown to the limit,
    // passes from each machine to the next: fresh storage of that size costs far more
    // under the sanitizers than filling it again.
    void LeaveRoom(std::size_t room)
    {
        ValueStack.swap(FilledStack());
        while (ValueStack.Grow(VALUE_STACK_LIMIT)) {}
        // Down to where no run has been, so that nothing a run left stays below the next.
        while (ValueStack.size() > std::min(UNTOUCHED, VALUE_STACK_LIMIT - room)) ValueStack.pop_back();
        while (ValueStack.size() + room < VALUE_STACK_LIMIT) PushInt(0);
    }

private:
    // Below the most room any test leaves, with room to spare.
    static constexpr std::size_t UNTOUCHED = VALUE_STACK_LIMIT - 256;

    static TValueStack& FilledStack()
    {
        static TValueStack filled;
        return filled;
    }
};

// A list compiled once and run again and again, each run from the state its compile
// left: compiling it for each run cost a near-limit test a third of its time under the
// sanitizers. A run writes only the records of the program's variables and user
// functions, which are put back before each run; the rest of the compile it only reads,
// which CompileUnchanged checks. It compiles into the tests' one container
// (cleared_mid_code), so one such list lives at a time.
class TListRunAgain {
public:
    explicit TListRunAgain(const std::string& list) : mMid(cleared_mid_code())
    {
        TCompiler compiler(&mMid, nullptr, 0);
        mCompiled = compiler.Compile(list.c_str(), &mMode);
        mVars = mMid.VarInfoMap;
        mFuncs = mMid.UserFuncInfoMap;
        mCodes = mMid.Codes;
        mLines = mMid.LineNumMap;
        mLabels = mMid.LabelMap;
        mStatements = mMid.StatementBeginSet;
        mTexts = mMid.OperandTexts;
    }
    TListRunAgain(const TListRunAgain&) = delete;
    TListRunAgain& operator=(const TListRunAgain&) = delete;

    // Runs the list to its end on the calling thread with `room` entries left on the
    // value stack, with the fast paths or without.
    TRunShown RunWithRoom(std::size_t room, bool fusion)
    {
        TRunShown shown;
        shown.ended = true;
        if (!mCompiled) return shown;
        shown.compiled = true;
        // In place: the codes point at the records.
        for (auto& [name, var] : mMid.VarInfoMap) var = mVars.at(name);
        for (auto& [name, func] : mMid.UserFuncInfoMap) func = mFuncs.at(name);
        TBasicRsrc rsrc;
        TMachineNearStackLimit machine("Virtual Machine", &mMid, &rsrc, nullptr, nullptr, nullptr);
        machine.SetRuntimeCompatiMode(mMode);
        machine.SetFusion(fusion);
        if (!machine.SetStartPos(TRunRequest{})) return shown;
        machine.LeaveRoom(room);
        machine.Execute();
        return shown_after(machine, rsrc, mMid);
    }

    // Whether the runs so far left the codes, their operands and the program's tables as
    // the compile made them, and added no record, so that each run started from the
    // state a fresh compile gives.
    bool CompileUnchanged() const
    {
        const auto sameCode = [](const TVMCode& a, const TVMCode& b) {
            return a.Cmd == b.Cmd && a.Operand.Raw == b.Operand.Raw;
        };
        return std::ranges::equal(mMid.Codes, mCodes, sameCode) && mMid.LineNumMap == mLines &&
               mMid.LabelMap == mLabels && mMid.StatementBeginSet == mStatements && mMid.OperandTexts == mTexts &&
               mMid.VarInfoMap.size() == mVars.size() && mMid.UserFuncInfoMap.size() == mFuncs.size();
    }

private:
    TMidCode& mMid;
    bool mCompiled = false;
    int32_t mMode = 0;
    std::map<std::string, TVarInfo> mVars;
    std::map<std::string, TUserFuncInfo> mFuncs;
    std::vector<TVMCode> mCodes;
    std::map<int32_t, int32_t> mLines;
    std::map<std::string, int32_t> mLabels;
    std::set<int32_t> mStatements;
    std::deque<std::string> mTexts;
};

// What two runs show, compared a part at a time so that a difference reads as text.
inline void expect_same_shown(const TRunShown& fused, const TRunShown& plain)
{
    EXPECT_EQ(fused.screen, plain.screen);
    EXPECT_EQ(fused.error, plain.error);
    EXPECT_EQ(fused.status, plain.status);
    EXPECT_EQ(fused.variables, plain.variables);
}

// Compiles `list` and runs it once to its end on the calling thread with `room` entries
// left on the value stack, with the fast paths or without.
inline TRunShown run_with_room(const std::string& list, std::size_t room, bool fusion)
{
    TListRunAgain compiled(list);
    return compiled.RunWithRoom(room, fusion);
}
