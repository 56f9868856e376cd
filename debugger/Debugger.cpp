#include "debugger/Debugger.h"

#include <new>

#include "debugger/DebugProtocol.h"
#include "debugger/VarText.h"
#include "foundation/Common.h"
#include "language/MidCode.h"
#include "language/VarInfo.h"
#include "machine/vm/RuntimeErrorKeys.h"

namespace {

std::atomic<int64_t> next_run_number{1};

}  // namespace

TDebugger::TDebugger(const char* name, TMidCode* code, TBasicRsrc* rsrc, TMmlPlayer* mml, TRunRequestSink* runRqstView,
                     TDebugSink* sink, TAlertSink* alerts)
    : TVMachine(name, code, rsrc, mml, runRqstView, alerts),
      mRunNumber(next_run_number.fetch_add(1, std::memory_order_relaxed)), mSink(sink),
      mDebugClock(&TDebugClock::System())
{
    UseFuncTable(DebugFuncTable());
    WatchesVarAccess = true;
}

// The thread may wait in a break or for an answer: end those waits before the
// machine's own destructor waits for the thread.
TDebugger::~TDebugger()
{
    Terminate();
    Wait(nullptr);
}

const TVMachine::TFuncTable& TDebugger::DebugFuncTable()
{
    using D = TDebugger;
    static const TFuncTable table = FuncTableWith({
        {vcBCall, static_cast<THandler>(&D::DebugBasicBCall)},
        {vcBRet, static_cast<THandler>(&D::DebugBasicBRet)},
        {vcBExit, static_cast<THandler>(&D::DebugBasicBExit)},
        {vcBAssignArray, static_cast<THandler>(&D::DebugBasicBAssignArray)},
        {vcBLineBegin, static_cast<THandler>(&D::DebugBasicBLineBegin)},
        {vcSwap, static_cast<THandler>(&D::DebugBasicSwap)},
    });
    return table;
}

void TDebugger::SetDebugRunMode(TDebugRunMode mode)
{
    mRunMode.store(mode, std::memory_order_release);
    mCallDepth.store(0, std::memory_order_release);
}

void TDebugger::Unbreak()
{
    mGoOn.store(true, std::memory_order_release);
    {
        std::lock_guard lock(mBreakLock);
    }
    mBreakSignal.notify_all();
}

int32_t TDebugger::Terminate()
{
    TVMachine::Terminate();
    {
        std::lock_guard lock(mPendingLock);
        if (mPending) mPending->Answer(platform::Message(platform::kNoReply));
    }
    {
        std::lock_guard lock(mBreakLock);
    }
    mBreakSignal.notify_all();
    return 0;
}

void TDebugger::RunFailed(const TException& e)
{
    SendStoredVars();
    platform::Message shown = NewMessage(debug_msg::ShowLine);
    shown.AddInt32(debug_msg::LineNum, static_cast<int32_t>(e.ID()));
    Post(shown);
    // The run never reaches its end code: the view hears of the end here.
    platform::Message ended = NewMessage(debug_msg::RunEnded);
    if (gAppPrivacy.Killed.load())
        ended.AddBool(debug_msg::Killed, true);
    else
        ended.AddBool(IsStopBreak(e) ? debug_msg::Broken : debug_msg::Failed, true);
    Post(ended);
}

// The machine's run without its fast paths: every code goes through its handler, and
// Pause is looked at before each one.
void TDebugger::DebugLoop()
{
    const TVMCode* const base = MidCode->Codes.data();
    const TVMCode* const end = base + MidCode->Codes.size();
    // From the last line back: the first of a number met is the one a jump reaches.
    mLaterLines.clear();
    std::unordered_map<int32_t, int32_t> seen;
    for (const TVMCode* code = end; code-- != base;) {
        if (code->Cmd != vcBLineBegin) continue;
        const int32_t later = seen[code->Operand.Long]++;
        if (later > 0) mLaterLines[static_cast<long>(code - base)] = later;
    }
    while (PC < end) {
        if (mRunMode.load(std::memory_order_acquire) == DRM_STOP && !StopRequested()) Break();
        if (IrHappen() != 0) {
            Interrupt();
            if (PC >= end) break;
        }
        (this->*RunHandlers[static_cast<size_t>(PC - base)])(PC);
        if (!mStored.empty()) SendStoredVars();
        ++PC;
    }
}

void TDebugger::DebugBasicBLineBegin(const TVMCode* code)
{
    ExeBasicBLineBegin(code);
    mLastLineBegin = CodeIndex(code);
    const int32_t later = LaterLinesAt(mLastLineBegin);
    platform::Message message = NewMessage(debug_msg::CurLine);
    AddLine(message, CurLineNum, later);
    SendAndWait(message);
    const TDebugRunMode mode = mRunMode.load(std::memory_order_acquire);
    if (mBreakPoints.Contains(CurLineNum, later) ||
        (mode == DRM_STEP_OVER && mCallDepth.load(std::memory_order_acquire) <= 0) || mode == DRM_STEP_IN)
        Break();
}

// A call is shown with the line it is made from, found from its code: a GOSUB may
// stand in the middle of a line that an earlier RETURN came back to.
void TDebugger::DebugBasicBCall(const TVMCode* code)
{
    const int32_t line = LineAt(CodeIndex(code));
    ExeBasicBCall(code);
    CallEntered(line);
}

// ON ... GOSUB has pushed the return to the code after its own.
void TDebugger::ExeBasicOnGosubGotoGosubInvoked()
{
    CallEntered(LineAt(ReturnIndexOnTop() - 1));
}

// Counted and shown like a GOSUB, so that the trap's RETURN leaves the depth and the
// call stack as they were. Its return is to the code the event came before.
void TDebugger::TrapSubroutineEntered()
{
    CallEntered(LineAt(ReturnIndexOnTop()));
}

// The ON ERROR GOTO handler, entered from the line that failed, and its RESUME: shown
// as a GOSUB and its RETURN are.
void TDebugger::ErrorHandlerEntered(int32_t line)
{
    CallEntered(line);
}

void TDebugger::ErrorHandlerLeft()
{
    mCallDepth.fetch_sub(1, std::memory_order_acq_rel);
    SendAndWait(NewMessage(debug_msg::CallRemoved));
}

long TDebugger::ReturnIndexOnTop() const
{
    if (ValueStack.empty() || ValueStack.back().type != sdReturn) return 0;
    return ValueStack.back().value.ret;
}

void TDebugger::KeyboardWaitChanged(bool waiting)
{
    platform::Message message = NewMessage(debug_msg::KeyWait);
    message.AddBool(debug_msg::Waiting, waiting);
    Post(message);
}

void TDebugger::CallEntered(int32_t line)
{
    mCallDepth.fetch_add(1, std::memory_order_acq_rel);
    platform::Message message = NewMessage(debug_msg::CallAdded);
    message.AddInt32(debug_msg::LineNum, line);
    SendAndWait(message);
}

void TDebugger::DebugBasicBRet(const TVMCode* code)
{
    const int32_t depth = mCallDepth.fetch_sub(1, std::memory_order_acq_rel);
    if (mRunMode.load(std::memory_order_acquire) == DRM_STEP_OUT && depth == 0) Break();
    ExeBasicBRet(code);
    SendAndWait(NewMessage(debug_msg::CallRemoved));
}

void TDebugger::DebugBasicBExit(const TVMCode* code)
{
    ExeBasicBExit(code);
    platform::Message message = NewMessage(debug_msg::RunEnded);
    if (gAppPrivacy.Killed.load()) message.AddBool(debug_msg::Killed, true);
    Post(message);
}

void TDebugger::DebugBasicBAssignArray(const TVMCode* code)
{
    ExeBasicBAssignArray(code);
    SendUpdateVarInfoRqtd(1);
    mStored.clear();
}

void TDebugger::DebugBasicSwap(const TVMCode* code)
{
    ExeBasicSwap(code);
    SendUpdateVarInfoRqtd(3);
    mStored.clear();
}

void TDebugger::RegisterVarAccess(int slot, TVarInfo* var, long element)
{
    if (slot < 0 || slot > 2 || (var != nullptr && var->IsHidden())) return;
    const TVarAccess access{var, static_cast<int32_t>(element)};
    mAccess[slot] = access;
    if (slot != 0 || var == nullptr) return;
    for (const TVarAccess& stored : mStored)
        if (stored.Var == var && stored.Element == access.Element) return;
    mStored.push_back(access);
}

void TDebugger::SendStoredVars()
{
    if (mStored.empty()) return;
    platform::Message message = NewMessage(debug_msg::VarsUpdated);
    for (const TVarAccess& stored : mStored) {
        message.AddString(debug_msg::VarName, stored.Var->VarName);
        message.AddInt32(debug_msg::DimIdx, stored.Element);
        message.AddString(debug_msg::Value, var_value_text(*stored.Var, stored.Element));
    }
    mStored.clear();
    SendAndWait(message);
}

void TDebugger::SendUpdateVarInfoRqtd(int count)
{
    platform::Message message = NewMessage(debug_msg::VarsUpdated);
    for (int slot = 0; slot < count && slot < 3; ++slot) {
        const TVarAccess& access = mAccess[slot];
        if (access.Var == nullptr) continue;
        message.AddString(debug_msg::VarName, access.Var->VarName);
        message.AddInt32(debug_msg::DimIdx, access.Element);
        message.AddString(debug_msg::Value, var_value_text(*access.Var, access.Element));
    }
    SendAndWait(message);
}

void TDebugger::SendResetVarRqtd(TVarInfo* var)
{
    if (var == nullptr) return;
    platform::Message message = NewMessage(debug_msg::VarReset);
    message.AddString(debug_msg::VarName, var->VarName);
    message.AddInt32(debug_msg::VarType, static_cast<int32_t>(var->VarType));
    for (const int32_t size : var_dim_sizes(*var)) message.AddInt32(debug_msg::DimSize, size);
    message.AddString(debug_msg::Value, var_value_text(*var, 0));
    Post(message);
}

void TDebugger::Break()
{
    mGoOn.store(false, std::memory_order_release);
    platform::Message message = NewMessage(debug_msg::BreakBegun);
    // Between two lines the line is the one begun last, where the run has left it.
    long begin = LineBeginAt(CodeIndex(PC));
    const int32_t line = CurrentLine();
    if (begin == 0 && mLastLineBegin != 0 && MidCode->Codes[static_cast<size_t>(mLastLineBegin)].Operand.Long == line)
        begin = mLastLineBegin;
    AddLine(message, line, LaterLinesAt(begin));
    Post(message);
    std::unique_lock lock(mBreakLock);
    mBreakSignal.wait(lock, [&] { return mGoOn.load(std::memory_order_acquire) || StopRequested(); });
}

int32_t TDebugger::LaterLinesAt(long index) const
{
    const auto found = mLaterLines.find(index);
    return found == mLaterLines.end() ? 0 : found->second;
}

void TDebugger::AddLine(platform::Message& message, int32_t line, int32_t later) const
{
    message.AddInt32(debug_msg::LineNum, line);
    if (later > 0) message.AddInt32(debug_msg::Later, later);
}

platform::Message TDebugger::NewMessage(uint32_t what) const
{
    platform::Message message(what);
    message.AddInt64(debug_msg::Run, mRunNumber);
    return message;
}

void TDebugger::Post(const platform::Message& message)
{
    if (mSink != nullptr) mSink->Post(message);
}

void TDebugger::SendAndWait(const platform::Message& message)
{
    if (mSink == nullptr) return;
    auto channel = std::make_shared<platform::ReplyChannel>();
    {
        std::lock_guard lock(mPendingLock);
        // Terminate sets the stop flag before it looks here: either it finds this
        // channel and answers it, or the flag is seen now.
        if (StopRequested()) return;
        mPending = channel;
    }
    if (mSink->Deliver(message, TDebugReply(channel), TDebugSink::DELIVERY_TIMEOUT)) {
        std::unique_lock lock(channel->mutex);
        mDebugClock->WaitFor(channel->answered, lock, TDebugSink::REPLY_TIMEOUT, [&] { return channel->done; });
    }
    std::lock_guard lock(mPendingLock);
    mPending.reset();
}
