// The push codes and the dispatch table. Every code without a row here reaches
// ExeBasicNoHandler, which reports an internal run-time error.

#include "machine/vm/VMachine.h"

// Maps each code to its member handler. The push handlers here put a code's operand on the value
// stack as the matching stack type. SharedFuncTable builds one table, once, in which every code
// starts at ExeBasicNoHandler before the InitFuncTable groups set their rows. FuncTableWith gives
// a table whose own rows come first and whose other rows are filled in from the shared one.
void TVMachine::ExeBasicBPushInt(const TVMCode* code)
{
    PushInt(code->Operand.Long);
}
void TVMachine::ExeBasicBPushFloat(const TVMCode* code)
{
    PushFloat(code->Operand.Single);
}
void TVMachine::ExeBasicBPushDouble(const TVMCode* code)
{
    PushDouble(code->Operand.Double);
}
void TVMachine::ExeBasicBPushString(const TVMCode* code)
{
    PushBorrowedString(code->Operand.Text);
}
void TVMachine::ExeBasicBPushBool(const TVMCode* code)
{
    PushBool(OperandFlag(code));
}
void TVMachine::ExeBasicBPushVar(const TVMCode* code)
{
    PushSlot(sdVar).value.var = code->Operand.Var;
}
void TVMachine::ExeBasicBPushSpecial(const TVMCode* code)
{
    PushSlot(sdMarker).value.marker = static_cast<uint32_t>(code->Operand.Long);
}
void TVMachine::ExeBasicBPushAbbrev(const TVMCode*)
{
    PushSlot(sdOmitted);
}

const TVMachine::TFuncTable& TVMachine::SharedFuncTable()
{
    // A static local, so the table is built on the first call only and shared by every later call.
    static const TFuncTable table = [] {
        TFuncTable t(&TVMachine::ExeBasicNoHandler);
        InitFuncTable(t);
        return t;
    }();
    return table;
}

// With vcPrint among the own rows, the shared row for vcPrint is not copied; the fallback stays
// that of the shared table.
TVMachine::TFuncTable TVMachine::FuncTableWith(std::initializer_list<TFuncTable::Row> own)
{
    const TFuncTable& shared = SharedFuncTable();
    TFuncTable table(shared.Fallback());
    table.Set(own);
    // Only codes set in the shared table are copied, so an unset code reaches the fallback in both
    // tables.
    for (uint32_t code = 0; code < TFuncTable::SIZE; ++code) {
        if (shared.IsSet(code) && !table.IsSet(code)) table.Set(code, shared[code]);
    }
    return table;
}

void TVMachine::InitFuncTable(TFuncTable& t)
{
    InitFuncTableBase(t);
    InitFuncTableFunc(t);
    InitFuncTableProc(t);
    InitFuncTableSound(t);
    InitFuncTableNumeric(t);
    InitFuncTableVariables(t);
    InitFuncTableUserFunc(t);
    InitFuncTableData(t);
    InitFuncTableRun(t);
    InitFuncTableFiles(t);
    InitFuncTableOldListings(t);
    InitFuncTableGraphics(t);
    InitFuncTableStrings(t);
    InitFuncTableKanji(t);
    InitFuncTableInput(t);
    InitFuncTableErrorTrap(t);
    InitFuncTableRunLoops(t);
}

void TVMachine::InitFuncTableBase(TFuncTable& t)
{
    using M = TVMachine;
    InitFuncTableOperators(t);
    // Codes mapped to ExeBasicNothing are set rows: they run as nothing, rather than reaching
    // ExeBasicNoHandler and its internal error.
    t.Set({
        {vcBCmpFor, &M::ExeBasicBCmpFor},
        {vcBAddFor, &M::ExeBasicBAddFor},
        {vcBPushInt, &M::ExeBasicBPushInt},
        {vcBPushFloat, &M::ExeBasicBPushFloat},
        {vcBPushDouble, &M::ExeBasicBPushDouble},
        {vcBPushString, &M::ExeBasicBPushString},
        {vcBPushBool, &M::ExeBasicBPushBool},
        {vcBPushVar, &M::ExeBasicBPushVar},
        {vcBPushSpecial, &M::ExeBasicBPushSpecial},
        {vcBPushAbbrev, &M::ExeBasicBPushAbbrev},
        {vcBCall, &M::ExeBasicBCall},
        {vcBRet, &M::ExeBasicBRet},
        {vcBExit, &M::ExeBasicBExit},
        {vcBJmp, &M::ExeBasicBJmp},
        {vcBTJmp, &M::ExeBasicNothing},
        {vcBFJmp, &M::ExeBasicBFJmp},
        {vcBLineBegin, &M::ExeBasicBLineBegin},
        {vcBUpdateScreen, &M::ExeBasicBUpdateScreen},
    });
}

void TVMachine::InitFuncTableFunc(TFuncTable& t)
{
    using M = TVMachine;
    t.Set({
        {vcCsrlin, &M::ExeBasicCsrlin},
        {vcPos, &M::ExeBasicPos},
        {vcSpc, &M::ExeBasicSpc},
        {vcTab, &M::ExeBasicTab},
    });
}

void TVMachine::InitFuncTableProc(TFuncTable& t)
{
    using M = TVMachine;
    // The statements mapped to ExeBasicNothing do nothing when their code is reached.
    t.Set({
        {vcConsole, &M::ExeBasicConsole},
        {vcCls, &M::ExeBasicCls},
        {vcEnd, &M::ExeBasicNothing},
        {vcGoto, &M::ExeBasicNothing},
        {vcGosub, &M::ExeBasicNothing},
        {vcLocate, &M::ExeBasicLocate},
        {vcLet, &M::ExeBasicNothing},
        {vcOn, &M::ExeBasicNothing},
        {vcOption, &M::ExeBasicNothing},
        {vcPrint, &M::ExeBasicPrint},
        {vcReturn, &M::ExeBasicNothing},
        {vcRun, &M::ExeBasicNothing},
        {vcStop, &M::ExeBasicStop},
        {vcWrite, &M::ExeBasicWrite},
        {vcBase, &M::ExeBasicNothing},
        {vcPrintUsing, &M::ExeBasicPrintUsing},
        {vcPrintUsingItem, &M::ExeBasicPrintUsingItem},
        {vcSetIrState, &M::ExeBasicSetIrState},
        {vcSetIrTgt, &M::ExeBasicSetIrTgt},
        {vcWidthProc1, &M::ExeBasicWidthProc1},
        {vcOnGosub, &M::ExeBasicOnGosubGoto},
        {vcOnGoto, &M::ExeBasicOnGosubGoto},
    });
}
