// RUN, RUN with a file name, and CHAIN. The machine never restarts itself: each of
// them sends a run request to the receiver of run requests (the editor) and ends its
// own run, as END does. The editor then loads the named file, compiles and starts a
// new machine.

#include "foundation/Common.h"
#include "language/MidCode.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/host/MachineSettings.h"
#include "machine/vm/CarriedVariables.h"
#include "machine/vm/KeptText.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "machine/vm/VMachine.h"

void TVMachine::InitFuncTableRun(TFuncTable& t)
{
    using M = TVMachine;
    t.Set({
        {vcChain, &M::ExeBasicChain},
        {vcRunCur, &M::ExeBasicRunCur},
        {vcRunSpecify, &M::ExeBasicRunSpecify},
    });
}

void TVMachine::SendRunRequest(const TRunRequest& request)
{
    // The list the request names may be a file this run has written.
    if (Rsrc != nullptr && !Rsrc->WriteOutFiles()) throw RuntimeException2(RTE_DISK_IO_ERROR);
    RunRequestSent = true;
    // A list named by the request is first read, and a changed list may first ask
    // the user: the run is not over yet, so its "Ok" is left to the one who follows.
    mEndHeld = request.FileName.has_value() && RunRqstView != nullptr;
    if (RunRqstView != nullptr) RunRqstView->VMachineRunRqtd(request);
}

// RUN n and RUN *label start this same program again: a start it does not hold is
// an error of this line, before the run ends.
void TVMachine::ExeBasicRunCur(const TVMCode* code)
{
    if (machine_app_quitting()) {
        LeaveProgram();
        return;
    }
    TRunRequest request;
    if (OperandFlag(code)) {
        const TStackData target = Pop();
        if (target.IsNumber()) {
            request.LineNum = StackInt(target);
            if (!MidCode->LineNumMap.contains(*request.LineNum)) throw RuntimeException2(RTE_UNDEFINED_LINE_NUMBER);
        } else if (target.type == sdString) {
            request.Label = target.CString();
            if (!MidCode->LabelMap.contains(*request.Label)) throw RuntimeException2(RTE_UNDEFINED_LABEL);
        }
    }
    request.AskedIn = CurrentLine();
    GoesOnWithoutOk = mOldListings;
    LeaveProgram();
    SendRunRequest(request);
}

// RUN "file" and CHAIN end the run once the request is made. PC moves to the end only
// then, so that a failure before names the line of the statement, as any error does.
void TVMachine::ExeBasicRunSpecify(const TVMCode* code)
{
    if (machine_app_quitting()) {
        LeaveProgram();
        return;
    }
    const TStackData name = Pop();
    const char* text = name.CString();
    if (text == nullptr || *text == '\0') throw RuntimeException2(RTE_FILE_NOT_FOUND);
    TRunRequest request;
    request.FileName = FullPathFName(std::string(text, name.TextLength()), true);
    request.ROpt = OperandFlag(code);
    LeaveProgram();
    SendRunRequest(request);
}

void TVMachine::ExeBasicChain(const TVMCode* code)
{
    if (machine_app_quitting()) {
        LeaveProgram();
        return;
    }
    const int32_t count = code->Operand.Long;
    TRunRequest request;
    const bool all = count == 4 && StackBool(Pop());
    if (count > 2) {
        if (Top().IsNumber()) {
            request.LineNum = PopInt();
        } else if (Top().type == sdString) {
            const TStackData label = Pop();
            request.Label = label.CString();
        } else if (Top().type == sdBool) {
            Pop();  // no start written (old listings): the program's first line
        }
    }
    const TStackData name = Pop();
    const char* text = name.CString();
    if (text == nullptr || *text == '\0') throw RuntimeException2(RTE_FILE_NOT_FOUND);
    request.FileName = FullPathFName(std::string(text, name.TextLength()), true);
    request.Merge = StackBool(Pop());
    request.AskedIn = CurrentLine();
    // Without the setting ALL and COMMON leave no trace: the new run is a new compile
    // with a new machine.
    if (mOldListings) {
        request.Carried = CarriedVariables(all);
        GoesOnWithoutOk = true;
    }
    LeaveProgram();
    SendRunRequest(request);
}

std::shared_ptr<const TCarriedVariables> TVMachine::CarriedVariables(bool all) const
{
    auto carried = std::make_shared<TCarriedVariables>();
    for (const auto& [name, var] : MidCode->VarInfoMap) {
        if ((all || MidCode->CommonNames.contains(name)) && !var.IsHidden()) carried->Vars.push_back(var);
    }
    return carried;
}

// What a record's elements hold beyond the record itself.
size_t TVMachine::CarriedBytes(const TVarInfo& var)
{
    size_t bytes = 0;
    if (var.Dims[0] != 0) bytes += static_cast<size_t>(var.ElemCount) * TVarInfo::ElementBytes(var.VarType);
    if (const std::string* texts = var.StringValues()) {
        const int32_t count = var.Dims[0] != 0 ? var.ElemCount : 1;
        for (int32_t e = 0; e < count; ++e) bytes += kept_text::Held(texts[e]);
    }
    return bytes;
}

void TVMachine::TakeCarriedVariables(const TCarriedVariables& carried)
{
    for (const TVarInfo& var : carried.Vars) {
        // A variable the program does not use, or uses with another type, has
        // nothing to take the value; one the budget has no room for keeps its own.
        const auto found = MidCode->VarInfoMap.find(var.VarName);
        if (found == MidCode->VarInfoMap.end() || found->second.VarType != var.VarType) continue;
        if (!Memory.Take(CarriedBytes(var))) continue;
        found->second = var;
    }
}
