// Which line the machine is in, for the errors it raises and the places a debugger
// stops at. The dispatch loop keeps no line: a line's beginning is no run code, so that
// a line costs it nothing. The line of a code is found here from the codes, when it is
// asked for. CurLineNum is the line a line's beginning run through its handler set (the
// plain run, the debugger's), and the line a run left the program from.

#include "language/MidCode.h"
#include "machine/vm/VMachine.h"

namespace {

// Whether the code of `index` lies in the body of `info`: from its entry label to
// the return that ends it. A body holds no other function's return.
bool in_user_func_body(const TMidCode& code, const TUserFuncInfo& info, long index)
{
    const auto entry = code.LabelMap.find(info.EntryLabel);
    if (entry == code.LabelMap.end() || entry->second < 1 || index < entry->second) return false;
    for (long at = entry->second; static_cast<size_t>(at) < code.Codes.size(); ++at) {
        if (at == index) return true;
        if (code.Codes[static_cast<size_t>(at)].Cmd == vcBRetFromUserFunc) return false;
    }
    return false;
}

}  // namespace

int32_t TVMachine::CurrentLine() const
{
    return LineAt(CodeIndex(PC));
}

int32_t TVMachine::LineAt(long index) const
{
    const long begin = LineBeginAt(index);
    return begin == 0 ? CurLineNum : MidCode->Codes[static_cast<size_t>(begin)].Operand.Long;
}

long TVMachine::LineBeginAt(long index) const
{
    const std::vector<TVMCode>& codes = MidCode->Codes;
    // A code in the body of a function being called stands for the call, and the call
    // may itself lie in the body of the function that made it.
    for (size_t depth = UserFuncStack.size(); depth-- > 0;) {
        const TUserFuncCall& call = UserFuncStack[depth];
        if (index < 1 || static_cast<size_t>(index) >= codes.size() || call.Info == nullptr ||
            !in_user_func_body(*MidCode, *call.Info, index))
            break;
        index = call.ReturnIndex - 1;
    }
    if (index < 1 || static_cast<size_t>(index) >= codes.size()) return 0;
    if (codes[static_cast<size_t>(index)].Cmd == vcBLineBegin) return 0;
    for (long at = index - 1; at >= 1; --at)
        if (codes[static_cast<size_t>(at)].Cmd == vcBLineBegin) return at;
    return 0;
}

void TVMachine::LeaveProgram()
{
    CurLineNum = CurrentLine();
    PC = LastCode();
}
