#pragma once
// The virtual machine: runs one compiled program in a thread of its own.
//
// The thread body runs the codes of the TMidCode through the dispatch loop
// (VMachineRunCodes.h), which runs the common codes itself and every other code
// through the handler that the code's number selects from a table of 65536 entries,
// and lets pending events in where they must be seen (the interrupt request word, read
// before each line, after each jump and after each handler). Handlers take
// their operands from the code and from the value stack, leave their results on the
// stack and drive the devices of TBasicRsrc. Every failure is a run-time error: a
// TException built by RuntimeException2 and caught by the dispatch loop.
//
// Other threads reach the machine only through HappenInterrupt, UnhappenInterrupt
// and Terminate, and, before the thread is resumed, SetRuntimeCompatiMode and
// SetStartPos.

#include <atomic>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/Exception.h"
#include "foundation/Thread.h"
#include "hostlink/HostInterfaces.h"
#include "language/DispatchTable.h"
#include "language/TokenKind.h"
#include "language/VMCode.h"
#include "machine/errortrap/ErrorTrap.h"
#include "machine/files/BasicFileName.h"
#include "machine/files/random/RandomFiles.h"
#include "machine/files/random/ReadNumberBytes.h"
#include "machine/host/HostClock.h"
#include "machine/input/MouseState.h"
#include "machine/music/MmlMachineLink.h"
#include "machine/printer/PrinterFile.h"
#include "machine/runplan/RunPlan.h"
#include "machine/screen/CircleShape.h"
#include "machine/screen/GraphicsCoords.h"
#include "machine/screen/GraphicsView.h"
#include "machine/screen/PageImage.h"
#include "machine/text/Pc98Text.h"
#include "machine/vm/InterruptRequests.h"
#include "machine/vm/MemoryBudget.h"
#include "machine/vm/StackData.h"
#include "machine/vm/ValueStack.h"

class TAlertSink;
class TBasicRsrc;
class TKivoFile;
class TMidCode;
class TMmlPlayer;
class TVarInfo;
struct TUserFuncInfo;

class TVMachine : public TThread, public TMmlMachineLink {
public:
    using THandler = void (TVMachine::*)(const TVMCode*);
    static constexpr int32_t PRIORITY = 15;
    // What the run's tables of a program of `codes` codes, `texts` of which push a text,
    // take: each code's handler and the run plan. The compile counts it toward the memory
    // limit beside the program itself, and the run takes it before it plans.
    static size_t RunTableBytes(size_t codes, size_t texts)
    {
        return codes * sizeof(THandler) + plan_bytes(codes, texts);
    }

    // alerts: where run-time error alerts go (may be null: no alert is shown).
    TVMachine(const char* name, TMidCode* code, TBasicRsrc* rsrc, TMmlPlayer* mml, TRunRequestSink* runRqstView,
              TAlertSink* alerts = nullptr);
    ~TVMachine() override;

    // --- what the owner calls ---
    void SetRuntimeCompatiMode(long mode) { RuntimeCompatiMode = mode; }
    long GetRuntimeCompatiMode() const { return RuntimeCompatiMode; }
    // The start position: the request's LineNum or Label, else the first code. False
    // (after an alert) when the line or label does not exist; the run must not start.
    bool SetStartPos(const TRunRequest& request);
    // Before the first line: the variables a CHAIN of the run before passed on.
    void TakeCarriedVariables(const TCarriedVariables& carried);
    // Replaces the clock (tests); the default is the system clock.
    void SetClock(const THostClock* clock) { Clock = clock; }
    // Off: every code runs through its handler, none on the dispatch loop's fast paths,
    // so that a run can be compared with the usual one. Before the thread is resumed.
    void SetFusion(bool on) { Fusion = on; }
    // The old-listings setting (before the thread is resumed): run-time errors go to
    // the program's ON ERROR GOTO handler, the music string's X plays a text, and the
    // file, printer and data-file statements work as on the PC-98 (random files, KILL
    // and NAME, LPRINT, Shift-JIS data files).
    void SetOldListings(bool on) { mOldListings = on; }
    bool OldListings() const { return mOldListings; }
    // The printer file of this run (made when LPRINT or LLIST first prints).
    void SetPrinterFile(std::string path) { Printer.SetPath(std::move(path)); }
    // Sets the stop flag and the terminate request; returns 0.
    int32_t Terminate() override;
    int32_t Execute() override;

    // --- events (any thread) ---
    void HappenInterrupt(long mask);
    void UnhappenInterrupt(long mask);
    // The STOP key (Ctrl+C): true when the program traps it (the event goes to its
    // trap); otherwise the run stops as Break and the result is false.
    bool PressStopKey();
    // The host's tick: the run writes out what its files keep at its next look at the
    // interrupt word, so that printed bytes reach the disk while it never waits.
    void RequestWriteOut() { IrRequest.fetch_or(IR_WRITE_OUT, std::memory_order_acq_rel); }
    // Presses function key n (1 to 10) as the run window does: its string goes into
    // the key buffer, one byte an entry, and its interrupt is raised. Other numbers
    // do nothing.
    void PressFuncKey(int n);

    // --- what the music player calls ---
    void RaiseMusicInterrupt() override { HappenInterrupt(IR_PLAY); }
    bool IsStopRequested() const override { return StopRequested(); }
    // Thrown by a long piece of work (a join, a search, an array's making) that gave up
    // part way because the run is being stopped: the rest of its statement must not go
    // on with what it would have given. Execute ends the run there, as a stop.
    struct TGaveUpForStop {};

    // --- the mouse over the run view (the run window's thread; VMachineMouse.cpp) ---
    // The pointer's view position; y is divided by the vertical factor.
    void SetMousePosCurrent(const TGrphPoint& p);
    // state −1 pressed at p, 0 released at p.
    void SetMouseButtonLeftState(long state, const TGrphPoint& p);
    void SetMouseButtonRightState(long state, const TGrphPoint& p);

    // --- state the owner and the tests read after the thread has ended ---
    long ExitStatusValue() const { return ExitStatus; }
    // True when a stop request (Kill, Quit, a deadline) ended the run, false when it
    // ended on its own: at its end or in an error raised before the stop was seen.
    bool EndedByTerminate() const { return mEndedByTerminate; }
    // True when the run ended by asking for a list file to be run (RUN "file",
    // CHAIN) and left its "Ok" to the receiver of that request, which prints it once
    // it knows the run has ended (TRunOperations::ShowRunEnd).
    bool EndHeld() const { return mEndHeld && ExitStatus == 0; }
    // EndHeld, true only for the first call: the owner takes the held "Ok" once.
    bool TakeHeldEnd()
    {
        // An old listing's RUN or CHAIN owes none: the next program goes on from here.
        if (!EndHeld() || mEndTaken || GoesOnWithoutOk) return false;
        mEndTaken = true;
        return true;
    }
    const std::string& ErrorText() const { return ErrStrDisplay; }
    std::size_t ValueStackDepth() const { return ValueStack.size(); }
    // The run's memory budget (tests set a small one).
    void SetMemoryLimit(std::size_t bytes) { Memory.SetLimit(bytes); }
    std::size_t MemoryUsed() const { return Memory.Used(); }

    // --- debugger hooks (nothing here) ---
    virtual void ExeBasicOnGosubGotoGosubInvoked() {}
    // Called after each assignment, only while WatchesVarAccess is set: a machine that
    // overrides it sets the flag in its constructor, so that runs without a debugger
    // pay one test instead of a call for every assignment.
    virtual void RegisterVarAccess(int kind, TVarInfo* var, long element)
    {
        (void)kind;
        (void)var;
        (void)element;
    }
    virtual void SendResetVarRqtd(TVarInfo* var) { (void)var; }
    void NoteVarAccess(int kind, TVarInfo* var, long element)
    {
        if (WatchesVarAccess) [[unlikely]]
            RegisterVarAccess(kind, var, element);
    }
    // An event trap has entered its subroutine (the interrupt service pushed the return
    // position and jumped, without vcBCall).
    virtual void TrapSubroutineEntered() {}
    // The ON ERROR GOTO handler was entered for an error in `line`, and left by RESUME:
    // a debugger shows the handler as it shows a GOSUB.
    virtual void ErrorHandlerEntered(int32_t line) { (void)line; }
    virtual void ErrorHandlerLeft() {}
    // A keyboard read (INPUT, LINE INPUT, INPUT$) found no key typed and waits for one
    // (true), and, after such a wait, the read is over (false).
    virtual void KeyboardWaitChanged(bool waiting) { (void)waiting; }

    // The rounding of StackInt for a double: floor(x + 0.5); NaN gives 0 and values
    // beyond the 32-bit range give its nearest end.
    static int32_t RoundOff(double x)
    {
        if (std::isnan(x)) return 0;
        const double y = x + 0.5;
        if (y >= 2147483647.0) return INT32_MAX;
        if (y < -2147483647.0) return INT32_MIN;
        // floor(y) without the library call: truncation, one less below zero.
        auto t = static_cast<int64_t>(y);
        if (static_cast<double>(t) > y) --t;
        return static_cast<int32_t>(t);
    }
    // The old-listings setting's rounding, the Microsoft family's: a half goes away from
    // zero (-2.5 gives -3), exactly; NaN and the range's ends as RoundOff.
    static int32_t RoundAway(double x)
    {
        if (std::isnan(x)) return 0;
        const double r = std::round(x);
        if (r >= 2147483647.0) return INT32_MAX;
        if (r <= -2147483648.0) return INT32_MIN;
        return static_cast<int32_t>(r);
    }
    // A number made whole, by the rounding of the run's setting.
    int32_t Rounded(double x) const { return mOldListings ? RoundAway(x) : RoundOff(x); }
    // Whether RoundOff (RoundAway when `away`) would hold x at an end of the range: its
    // rounding lies past it.
    static bool PastWholeRangeOf(double x, bool away)
    {
        const double y = away ? std::round(x) : x + 0.5;
        return y >= 2147483648.0 || y < -2147483648.0;
    }
    bool PastWholeRange(double x) const { return PastWholeRangeOf(x, mOldListings); }
    static uint32_t NumShifts(uint32_t mask);
    // The flag operand of a code: its first byte, non-zero meaning true.
    static bool OperandFlag(const TVMCode* code) { return (code->Operand.Raw & 0xFF) != 0; }

protected:
    // --- the run ---
    void ExecuteDone();
    // The run of the codes, and what a machine adds when a run-time error ends it,
    // before the error's alert: a debugger runs them its own way and shows the line.
    virtual void RunCodes() { RunLoop(); }
    virtual void RunFailed(const TException& e) { (void)e; }
    void PrintOk();
    void PrintExit();
    void ShowErrorAlert(const TException& e);
    // Whether `e` is the break a STOP statement raised.
    bool IsStopBreak(const TException& e) const;
    // The end's alert: the error's text (empty when none), then a line for each file
    // that lost printed bytes; those lines go to the error stream once the
    // application quits, there being no window left to show them.
    void ShowEndAlert(const std::string& error);
    void ChangePC(const TStackData& target);
    long CodeIndex(const TVMCode* code) const;
    // The last code of the program.
    const TVMCode* LastCode() const;

    // --- value stack ---
    // The whole numbers' sum, difference, product and negation as the program computes
    // them: wrapped round, as the default dialect does; under the old-listings setting a
    // result past the range stops with Overflow, as the PC-98 stops.
    int32_t IntAdd(int32_t a, int32_t b)
    {
        int32_t r;
        if (__builtin_add_overflow(a, b, &r)) [[unlikely]]
            PastRange();
        return r;
    }
    int32_t IntSub(int32_t a, int32_t b)
    {
        int32_t r;
        if (__builtin_sub_overflow(a, b, &r)) [[unlikely]]
            PastRange();
        return r;
    }
    int32_t IntMul(int32_t a, int32_t b)
    {
        int32_t r;
        if (__builtin_mul_overflow(a, b, &r)) [[unlikely]]
            PastRange();
        return r;
    }
    // A whole number past the range: Overflow under the old-listings setting; else
    // nothing, the result having wrapped. Inline, with the throw out of line: a call
    // that may return would make the compiler reload, after every checked sum, what the
    // run loop keeps in registers.
    void PastRange()
    {
        if (mOldListings) ThrowOverflow();
    }
    [[noreturn]] void ThrowOverflow();
    // A single or double result: under the old-listings setting one past the type's
    // range stops with Overflow, as in the Microsoft family; else it stays infinite.
    template <typename T>
    T Floating(T x)
    {
        if (mOldListings && !std::isfinite(x)) [[unlikely]]
            ThrowOverflow();
        return x;
    }
    // A function given a number outside its domain (SQR of a negative, LOG of 0) stops
    // with Illegal function call under the old-listings setting; else the result is NaN
    // or infinite, as the host's library gives it.
    [[noreturn]] void ThrowIllegalFunctionCall();
    void PowerCheck(double base, double power);
    void FloatingTop();
    // A number stored into a whole-number variable or element, rounded as StackInt
    // rounds it; under the old-listings setting one past the range stops with Overflow.
    // A single lies past it only beyond 2^31, the single that 2147483647 rounds to.
    int32_t StoredInt(const TStackData& s)
    {
        if (s.type == sdLong) [[likely]]
            return s.value.l;
        if (s.type == sdSingle ? std::fabs(s.value.f) > 0x1p31f : PastWholeRange(StackDouble(s))) [[unlikely]]
            PastRange();
        return StackInt(s);
    }
    // A number stored into a single-precision variable or element: under the
    // old-listings setting a double past the single's range stops with Overflow.
    float StoredFloat(const TStackData& s)
    {
        if (s.type == sdSingle) [[likely]]
            return s.value.f;
        return s.type == sdDouble ? Floating(static_cast<float>(s.value.d)) : StackFloat(s);
    }
    int32_t StackInt(const TStackData& s) const
    {
        // Whole numbers are nearly all the counts and subscripts there are.
        if (s.type == sdLong) [[likely]]
            return s.value.l;
        switch (s.type) {
        case sdSingle: return Rounded(s.value.f);
        case sdDouble: return Rounded(s.value.d);
        default: return 0;
        }
    }
    static bool IsNaN(const TStackData& s)
    {
        return (s.type == sdSingle && std::isnan(s.value.f)) || (s.type == sdDouble && std::isnan(s.value.d));
    }
    float StackFloat(const TStackData& s) const
    {
        if (s.type == sdSingle) [[likely]]
            return s.value.f;
        switch (s.type) {
        case sdLong: return static_cast<float>(s.value.l);
        case sdDouble: return static_cast<float>(s.value.d);
        default: return 0;
        }
    }
    double StackDouble(const TStackData& s) const
    {
        switch (s.type) {
        case sdLong: return s.value.l;
        case sdSingle: return s.value.f;
        case sdDouble: return s.value.d;
        default: return 0;
        }
    }
    const char* StackCString(const TStackData& s) const { return s.CString(); }
    bool StackBool(const TStackData& s) const { return s.type == sdBool && s.value.b; }
    TVarInfo* StackVarInfo(const TStackData& s) const { return s.type == sdVar ? s.value.var : nullptr; }

    // Pushes write the new entry in place: building a value elsewhere and copying it
    // would cost a store-forwarding stall on every push. The storage grows only up to
    // VALUE_STACK_LIMIT, so one pointer test covers both growing and the limit.
    TStackData& PushSlot(uint32_t type)
    {
        if (ValueStack.Full()) [[unlikely]]
            GrowValueStack();
        TStackData& s = ValueStack.EmplaceUnchecked();
        s.type = type;
        return s;
    }
    void PushInt(int32_t v) { PushSlot(sdLong).value.l = v; }
    void PushFloat(float v) { PushSlot(sdSingle).value.f = v; }
    void PushDouble(double v) { PushSlot(sdDouble).value.d = v; }
    void PushBorrowedString(const char* text) { PushSlot(sdString).value.text = text ? text : ""; }
    // `knownAscii`: every byte of text is known to be ASCII (StackData.h).
    void PushOwnedString(std::string text, bool knownAscii = false)
    {
        Push(TStackData::OwnedText(std::move(text), knownAscii));
    }
    // Pushes an empty owned text and gives its string, to be written in place.
    std::string& PushNewText(bool knownAscii)
    {
        TStackData& s = PushSlot(sdString);
        s.value.text = "";
        s.value.ownedText = text_pool::Acquire();
        s.owned = true;
        s.ascii = knownAscii;
        return *s.value.ownedText;
    }
    void PushCopiedString(std::string_view text, bool knownAscii = false)
    {
        // A copy of a long variable must fit in what the budget has left.
        if (text.size() > Memory.Room()) [[unlikely]]
            ThrowStackFull();
        TStackData& s = PushSlot(sdString);
        s.SetCopiedText(text, knownAscii);
    }
    void PushBool(bool v) { PushSlot(sdBool).value.b = v; }
    void Push(TStackData s)
    {
        if (ValueStack.Full()) [[unlikely]]
            GrowValueStack();
        ValueStack.PushUnchecked(std::move(s));
    }
    // More room for the value stack; "Out of memory" at VALUE_STACK_LIMIT entries.
    // Rare, and kept out of the dispatch loop.
    [[gnu::noinline, gnu::cold]] void GrowValueStack()
    {
        if (!ValueStack.Grow(VALUE_STACK_LIMIT)) ThrowStackFull();
    }

    // The top entry; an empty stack is an internal run-time error.
    TStackData& Top()
    {
        if (ValueStack.empty()) ThrowStackEmpty();
        return ValueStack.back();
    }
    TStackData Pop()
    {
        TStackData s = std::move(Top());
        ValueStack.pop_back();
        return s;
    }
    [[noreturn]] void ThrowStackEmpty();
    // The value stack holds at most this many entries (16 MB): a program that keeps
    // calling GOSUB without RETURN gets "Out of memory" instead of exhausting the host.
    static constexpr size_t VALUE_STACK_LIMIT = size_t{1} << 20;
    [[noreturn]] void ThrowStackFull();
    // Under the old-listings setting a GOSUB that would leave fewer entries than this
    // below the limit stops with "Out of memory", so that the handler that traps it, as
    // the family's does, has room to run.
    static constexpr size_t HANDLER_ROOM = 256;
    // "Out of memory" for a GOSUB of `depth` entries on the stack, under the setting, when
    // it would take the handler's room.
    void CheckGosubRoom(size_t depth)
    {
        if (mOldListings && depth >= VALUE_STACK_LIMIT - HANDLER_ROOM) [[unlikely]]
            ThrowStackFull();
    }

    // --- the run's memory budget (VMachineMemory.cpp) ---
    TMemoryBudget Memory;
    // A variable's text that held `oldBytes` (kept_text::Held) comes to hold
    // `newBytes`; called before the new string is made.
    void ChargeText(size_t oldBytes, size_t newBytes)
    {
        if (newBytes > oldBytes) {
            if (!Memory.Take(newBytes - oldBytes)) ThrowStackFull();
        } else {
            Memory.Give(oldBytes - newBytes);
        }
    }
    // Before v becomes an array of `sizes`: takes its block, gives back what the
    // record holds now beyond element 0. Shapes the record refuses cost nothing.
    void ChargeArray(const TVarInfo* v, std::span<const int32_t> sizes);
    // Before ERASE makes v a scalar again: gives back what ChargeArray took for it.
    void ReleaseArray(const TVarInfo* v);
    // Before an image of `bytes` (of GET@, or built by PUT@) is made to go under `key`
    // of v: takes it, gives back the images it replaces, and returns what those held.
    size_t ChargeImage(const TVarInfo* v, int32_t key, size_t bytes);
    // A new string of `length` bytes must leave the budget room to be kept.
    void CheckNewText(size_t length)
    {
        if (length > Memory.Room()) ThrowStackFull();
    }
    // A new block of `bytes` is about to be made while texts of `alsoHeld` bytes that
    // the budget does not count (values being worked on) are held: all of it must fit
    // in what the budget has left.
    void CheckNewBlock(size_t bytes, size_t alsoHeld)
    {
        const size_t room = Memory.Room();
        if (alsoHeld > room || bytes > room - alsoHeld) ThrowStackFull();
    }
    // Numbers are read in place: no value is moved for them.
    int32_t PopInt()
    {
        const int32_t v = StackInt(Top());
        ValueStack.pop_back();
        return v;
    }
    float PopFloat()
    {
        const float v = StackFloat(Top());
        ValueStack.pop_back();
        return v;
    }
    double PopDouble()
    {
        const double v = StackDouble(Top());
        ValueStack.pop_back();
        return v;
    }

    // --- run-time errors ---
    TException RuntimeException2(const char* key);
    // The error `key` named as raised in `line`, wherever PC stands.
    TException RuntimeExceptionIn(const char* key, int32_t line);
    // The error `key`, its message followed by ": " and `detail`.
    TException RuntimeExceptionAbout(const char* key, const std::string& detail);
    // The error `key`, its alert followed by the sentence `note`; the screen shows the
    // error as any other.
    TException RuntimeExceptionNoting(const char* key, const std::string& note);
    TException MakeRuntimeException(const char* key, int32_t line);
    std::string ErrorMessage(const char* key) const;
    // The dispatch loop raises its errors before it writes PC back: once PC stands at
    // the failing code, the error that RuntimeException2 made last is made again, so it
    // names that code's line. Any other exception is given back as it is.
    TException AtFailingCode(const TException& e);
    // Adds the machine's own texts to the catalogue, once.
    static void RegisterTexts();
    void GenerateErrStrDisplay(const char* key);
    void GenerateErrStrDisplayIn(const char* key, int32_t line);
    // Whether an error's text names `line`: any line but 0, which stands for none (before
    // the first line), unless the machine is in a line numbered 0.
    bool NamesLine(int32_t line) const;

    // --- interrupts ---
    uint32_t IrHappen() const { return IrRequest.load(std::memory_order_acquire); }
    void Interrupt();
    // Whether a statement begins at the code of index `code`: where a stop takes effect,
    // so that no PRINT #, WRITE # or PUT is left with half its record written.
    bool StatementBeginsAt(int32_t code) const;
    // Raises event `m` (one bit): true when it went to the program's trap, as a request
    // or held while the trap is stopped. STOP without a trap ends the run instead.
    bool RaiseEvent(uint32_t m);
    void InterruptVMTerminate();
    // Ends the run from a long piece of work that gave up part way (TGaveUpForStop).
    [[noreturn]] static void GiveUpForStop() { throw TGaveUpForStop{}; }
    void InterruptVMSleep();
    void InterruptGeneral(int bit);
    void TurnOnInterrupt(uint32_t mask);
    void SetIrTarget(int bit, TStackData target);

    // --- the dispatch table ---
    using TFuncTable = TDispatchTable<THandler>;
    // Built once and shared by every machine: member pointers do not depend on the object.
    static const TFuncTable& SharedFuncTable();
    // The shared entries with `own` in place of theirs: the table of a machine that runs
    // some codes through handlers of its own (the debugger's line, call and assignment
    // handlers). Such a machine hands it to UseFuncTable before its thread is resumed;
    // the dispatch loop then runs every code whose entry is not the shared one through
    // that entry, never on a fast path, and keeps the fast paths for all other codes.
    static TFuncTable FuncTableWith(std::initializer_list<TFuncTable::Row> own);
    void UseFuncTable(const TFuncTable& table) { FuncTable = &table; }
    static void InitFuncTable(TFuncTable& table);
    static void InitFuncTableBase(TFuncTable& table);
    static void InitFuncTableOperators(TFuncTable& table);
    static void InitFuncTableFunc(TFuncTable& table);
    static void InitFuncTableProc(TFuncTable& table);
    static void InitFuncTableSound(TFuncTable& table);
    static void InitFuncTableNumeric(TFuncTable& table);
    static void InitFuncTableVariables(TFuncTable& table);
    static void InitFuncTableUserFunc(TFuncTable& table);
    static void InitFuncTableData(TFuncTable& table);
    static void InitFuncTableRun(TFuncTable& table);
    static void InitFuncTableFiles(TFuncTable& table);

    // --- the dispatch loop and the work of its blocks (runloop/) ---
#include "machine/vm/runloop/VMachineRunMembers.h"

    // --- handlers ---
    void ExeBasicNoHandler(const TVMCode* code);
    void ExeBasicNothing(const TVMCode* code);
    // pushes
    void ExeBasicBPushInt(const TVMCode* code);
    void ExeBasicBPushFloat(const TVMCode* code);
    void ExeBasicBPushDouble(const TVMCode* code);
    void ExeBasicBPushString(const TVMCode* code);
    void ExeBasicBPushBool(const TVMCode* code);
    void ExeBasicBPushVar(const TVMCode* code);
    void ExeBasicBPushSpecial(const TVMCode* code);
    void ExeBasicBPushAbbrev(const TVMCode* code);
    // jumps, subroutines, FOR and ON
    void ExeBasicBJmp(const TVMCode* code);
    void ExeBasicBFJmp(const TVMCode* code);
    void ExeBasicBCall(const TVMCode* code);
    void ExeBasicBRet(const TVMCode* code);
    void ExeBasicBCmpFor(const TVMCode* code);
    void ExeBasicBAddFor(const TVMCode* code);
    void ExeBasicOnGosubGoto(const TVMCode* code);
    void ExeBasicBExit(const TVMCode* code);
    void ExeBasicBLineBegin(const TVMCode* code);
    void ExeBasicBUpdateScreen(const TVMCode* code);
    // interrupts
    void ExeBasicSetIrState(const TVMCode* code);
    void ExeBasicSetIrTgt(const TVMCode* code);
    void ExeBasicStop(const TVMCode* code);

    // Sound, time and system statements (VMachineSound.cpp).
    void ExeBasicPlay(const TVMCode* code);
    void ExeBasicPlayAlloc(const TVMCode* code);
    void ExeBasicBeep(const TVMCode* code);
    void ExeBasicPeek(const TVMCode* code);
    void ExeBasicInp(const TVMCode* code);
    void ExeBasicDefSeg(const TVMCode* code);
    void ExeBasicXSleep(const TVMCode* code);

    // --- loops run by records under the old-listings setting (VMachineRunLoops.cpp) ---
    static void InitFuncTableRunLoops(TFuncTable& table);
    void ExeLoopEnter(const TVMCode* code);
    void ExeLoopCheck(const TVMCode* code);
    void ExeLoopLeave(const TVMCode* code);
    void ExeLoopError(const TVMCode* code);
    // The loops begun and not ended, by number, the one begun last at the end: FOR's
    // and WHILE's apart, as a NEXT finds no WHILE and a WEND no FOR.
    std::vector<int32_t> mForRecords;
    std::vector<int32_t> mWhileRecords;

    // --- error trapping of the old-listings setting (VMachineErrorTrap.cpp) ---
    static void InitFuncTableErrorTrap(TFuncTable& table);
    void ExeBasicOnErrorGoto(const TVMCode* code);
    void ExeBasicResume(const TVMCode* code);
    void ExeBasicError(const TVMCode* code);
    void ExeBasicErr(const TVMCode* code);
    void ExeBasicErl(const TVMCode* code);
    // A run-time error `e` (made at the failing code) that the program's handler takes:
    // the run goes on at the handler (PC set for the dispatch loop to start at). False:
    // the run ends.
    bool CatchRunError(const TException& e);
    // GET@ under the old-listings setting: the picture's width, height and bytes into
    // the integer array `v` from element `key` (VMachineImages.cpp).
    void StorePictureInArray(TVarInfo* v, int32_t key, const TPixelImage& image);
    // PLAY under the old-listings setting: the music string with every "Xname$;" replaced
    // by the variable's text; a bad X throws kBadMmlKey (VMachineSound.cpp).
    std::string WithMmlSubstrings(const char* mml) const;
    // The code index the statement holding code `index` begins at, and that of the
    // statement after it.
    int32_t StatementStart(int32_t index) const;
    int32_t NextStatementStart(int32_t index) const;
    void ExeBasicDateDl(const TVMCode* code);
    void ExeBasicTimeDl(const TVMCode* code);
    void ExeBasicDateSet(const TVMCode* code);
    void ExeBasicTimeSet(const TVMCode* code);
    // The local time of the run's own clock: the host's, moved by DATE$= and TIME$=.
    std::tm RunLocalTime() const;
    std::string HostAlarmTime(const char* runTime) const;
    void ExeBasicXSystemtime(const TVMCode* code);
    void ExeBasicXKivoversionDl(const TVMCode* code);
    // operators (the handlers of the typed operator codes)
    void ExeBasicBAddInt(const TVMCode* code);
    void ExeBasicBAddFloat(const TVMCode* code);
    void ExeBasicBAddDouble(const TVMCode* code);
    void ExeBasicBAddString(const TVMCode* code);
    // The + of two strings: r is appended to the string value l where it lies.
    // `rHeld`: the heap bytes of r's own string when r is a value being worked on.
    void JoinText(TStackData& l, std::string_view r, bool rAscii, size_t rHeld = 0);
    void ExeBasicBSubInt(const TVMCode* code);
    void ExeBasicBSubFloat(const TVMCode* code);
    void ExeBasicBSubDouble(const TVMCode* code);
    void ExeBasicBMulInt(const TVMCode* code);
    void ExeBasicBMulFloat(const TVMCode* code);
    void ExeBasicBMulDouble(const TVMCode* code);
    void ExeBasicBDivFloat(const TVMCode* code);
    void ExeBasicBDivDouble(const TVMCode* code);
    void ExeBasicBIdivInt(const TVMCode* code);
    void ExeBasicBModInt(const TVMCode* code);
    void ExeBasicBPowFloat(const TVMCode* code);
    void ExeBasicBPowDouble(const TVMCode* code);
    void ExeBasicBNegaInt(const TVMCode* code);
    void ExeBasicBNegaFloat(const TVMCode* code);
    void ExeBasicBNegaDouble(const TVMCode* code);
    template <int Op>
    void ExeBasicBCompareInt(const TVMCode* code);
    template <int Op>
    void ExeBasicBCompareFloat(const TVMCode* code);
    template <int Op>
    void ExeBasicBCompareDouble(const TVMCode* code);
    template <int Op>
    void ExeBasicBCompareString(const TVMCode* code);
    void ExeBasicBNotInt(const TVMCode* code);
    template <int Op>
    void ExeBasicBLogicInt(const TVMCode* code);
    // console output
    void ExeBasicPrint(const TVMCode* code);
    void ExeBasicWrite(const TVMCode* code);
    void ExeBasicPrintUsing(const TVMCode* code);
    void ExeBasicPrintUsingItem(const TVMCode* code);
    void ExeBasicTab(const TVMCode* code);
    void ExeBasicSpc(const TVMCode* code);
    void ExeBasicPos(const TVMCode* code);
    void ExeBasicCsrlin(const TVMCode* code);
    void ExeBasicCls(const TVMCode* code);
    void ExeBasicLocate(const TVMCode* code);
    void ExeBasicConsole(const TVMCode* code);
    void ExeBasicWidthProc1(const TVMCode* code);

    // numeric functions and conversions (VMachineNumeric.cpp)
    void MathByTypeTag(double (*fn)(double));
    void ExeBasicAbs(const TVMCode* code);
    void ExeBasicAtn(const TVMCode* code);
    void ExeBasicCos(const TVMCode* code);
    void ExeBasicExp(const TVMCode* code);
    void ExeBasicLog(const TVMCode* code);
    void ExeBasicSin(const TVMCode* code);
    void ExeBasicSqr(const TVMCode* code);
    void ExeBasicTan(const TVMCode* code);
    void ExeBasicFix(const TVMCode* code);
    void ExeBasicInt(const TVMCode* code);
    void ExeBasicSgn(const TVMCode* code);
    void ExeBasicCint(const TVMCode* code);
    void ExeBasicCsng(const TVMCode* code);
    void ExeBasicCdbl(const TVMCode* code);
    void ExeBasicRnd(const TVMCode* code);
    void ExeBasicRandomize(const TVMCode* code);

    // variables and arrays (VMachineVariables.cpp)
    // The subscripts of a reference, popped from s down to and including the
    // reference's start marker: the last written subscript first.
    int32_t SubscriptInt(const TStackData& entry);
    std::vector<int32_t> PopSubscripts(TValueStack* s);
    // The element number of v for subscripts in popped order: makes an implicit
    // array, checks the dimensions and the bounds.
    int32_t ElementNumber(TVarInfo* v, std::span<const int32_t> popped);
    // The number of subscripts of the reference whose last subscript lies `above`
    // entries below the top of the value stack (the entries down to its start marker).
    size_t SubscriptCount(size_t above);
    // ElementNumber for that reference's `count` subscripts, read in place.
    int32_t ElementNumberInPlace(TVarInfo* v, size_t above, size_t count);
    void PopEntries(size_t n)
    {
        for (; n != 0; --n) ValueStack.pop_back();
    }
    // Pushes the element's value as ElementValue gives it, without a temporary.
    void PushElement(const TVarInfo* v, int32_t element);
    // The bodies of PushElement and StoreElement, for the dispatch loop
    // (VMachineElements.h).
    // Always inlined: the dispatch loop is too large for the compiler to inline them
    // on its own, and a call costs as much as their work.
    [[gnu::always_inline]] inline void PushElementInline(const TVarInfo* v, int32_t element);
    [[gnu::always_inline]] inline void StoreElementInline(TVarInfo* v, int32_t element, TStackData& value);
    // Whether an entry opens a variable reference (the compiler's marker or the tag).
    static bool IsVarRefStart(const TStackData& s)
    {
        return (s.type == sdMarker && s.value.marker == VAR_REF_MARKER) || s.type == sdVarRefStart;
    }
    // The compiler opens every variable reference with a marker of this token kind.
    static constexpr uint32_t VAR_REF_MARKER = tkVar;
    int32_t DimSuf(TValueStack* s, TVarInfo* v);
    // Pushes the element's value (texts always as the value's own copy).
    int32_t VarToVal(TValueStack* s, TVarInfo* v, bool copy);
    TStackData ElementValue(const TVarInfo* v, int32_t element);
    // An owned text of `value` is moved into the element.
    void StoreElement(TVarInfo* v, int32_t element, TStackData& value);
    // The variable of a whole reference on top of the value stack (its sdVar entry,
    // subscripts and start marker all popped), with its subscripts in popped order.
    TVarInfo* PopVarRef(std::vector<int32_t>* popped);
    // One array of a DIM: its reference popped, its block made, the debugger told.
    void DimOneVar();
    void SheltVar(long n, std::vector<TStackData>* vars, std::vector<int32_t>* counts);
    // Moves the next set-aside reference back onto the value stack.
    void GiveBackVarRef(std::vector<TStackData>* vars, std::vector<int32_t>* counts);
    void SheltVarToDeque(long n, std::deque<TStackData>* vars, std::deque<int32_t>* counts);
    void GetDequeInts(const std::deque<TStackData>& vars, const std::deque<int32_t>& counts, std::vector<int32_t>* out);
    void AssignInts(const std::vector<int32_t>& vals, const std::deque<TStackData>& vars,
                    const std::deque<int32_t>& counts);
    // Assigns typed or read items, in order, to the references SheltVar set aside
    // (VMachineInputDatas.cpp).
    void AssignInputDatas(const std::vector<std::string>& items, std::vector<TStackData>* vars,
                          std::vector<int32_t>* counts);
    // Under the old-listings setting, whether the number an item holds lies past a
    // floating range, so that storing it stops with Overflow: for a single variable the
    // single's; for a double or whole-number one the range of the constant the item is
    // written as (a short number is a single constant, one with more digits, D or "#"
    // a double).
    bool ItemPastRange(const std::string& item, TTokenKind kind) const;
    void ExeBasicBLoadArray(const TVMCode* code);
    void ExeBasicBAssignArray(const TVMCode* code);
    void ExeBasicDim(const TVMCode* code);
    bool CounterSumPast(const TVarInfo& counter, double sum) const;
    void ExeBasicErase(const TVMCode* code);
    void ExeBasicSwap(const TVMCode* code);
    void ExeBasicOptionBase(const TVMCode* code);
    void ExeBasicSearch(const TVMCode* code);

    // DEF FN calls (VMachineUserFunc.cpp)
    void ExeBasicBCallUserFunc(const TVMCode* code);
    void ExeBasicBLoadUserFuncParam(const TVMCode* code);
    void ExeBasicBRetFromUserFunc(const TVMCode* code);
    void ExeBasicDefFnRun(const TVMCode* code);
    TUserFuncInfo* UserFuncOf(const char* name);

    // DATA, READ and RESTORE (VMachineData.cpp)
    void ExeBasicData(const TVMCode* code);
    void ExeBasicRead(const TVMCode* code);
    // An error in the line of the DATA item READ stands at, as the Microsoft family
    // reports a bad item.
    [[noreturn]] void ThrowInDataLine(const char* key);
    void ExeBasicRestore(const TVMCode* code);

    // RUN and CHAIN (VMachineRun.cpp)
    void SendRunRequest(const TRunRequest& request);
    void ExeBasicRunCur(const TVMCode* code);
    void ExeBasicRunSpecify(const TVMCode* code);
    void ExeBasicChain(const TVMCode* code);
    std::shared_ptr<const TCarriedVariables> CarriedVariables(bool all) const;
    static size_t CarriedBytes(const TVarInfo& var);

    int CurrentColumn() const;

    // --- drives, file names, sequential files, and the old listings' KILL, NAME, LOF,
    // LOC, further OPEN forms, random files and printer (fileio/) ---
#include "machine/vm/fileio/VMachineFileMembers.h"

    // --- text measures and string functions (VMachineStrings.cpp) ---
#include "machine/vm/VMachineStringMembers.h"

    // --- kanji, JIS and kana functions (VMachineKanji.cpp) ---
    // Half-width characters to full-width ones (KINPUT uses it too).
    std::string AkcnvDl(const std::string& s) const;
    // KLEN of kind f (FILES uses it too).
    long Klen(std::string_view text, long f) const;
    // The UTF-8 character of a JIS X 0208 code; empty where the PC-98 shows none (0x2420,
    // 0x2974, 0x2480, 0x0041); a value past 16 bits is "@Runtime_Err_Ill_Func_Call@".
    std::string JisCodeCharacter(long code);
    static void InitFuncTableKanji(TFuncTable& table);
    void ExeBasicAkcnvDl(const TVMCode* code);
    void ExeBasicKacnvDl(const TVMCode* code);
    void ExeBasicJisDl(const TVMCode* code);
    void ExeBasicKnjDl(const TVMCode* code);
    void ExeBasicKextDl(const TVMCode* code);
    void ExeBasicKlen(const TVMCode* code);
    void ExeBasicKmidDl(const TVMCode* code);
    void ExeBasicKinstr(const TVMCode* code);

    // --- console input (VMachineInput.cpp) ---
    // Edits one line on the screen and splits it into items; wait (tenths of a second
    // per key, or null) is set to -1 when the time runs out.
    void InputFromUser(std::vector<std::string>* items, bool wholeLine, int32_t* wait);
    std::string InputDlFromUser(long count);
    // Asks again until the line has an item for each kind of variable, and, under the
    // old-listings setting, no number past a single's or double's range.
    bool InputItems(const std::vector<TTokenKind>& kinds, std::vector<std::string>* items, int32_t* wait);
    void DoDelete();
    void SkipRestOfLine();
    static void InitFuncTableInput(TFuncTable& table);
    void ExeBasicInput(const TVMCode* code);
    void ExeBasicInputWait(const TVMCode* code);
    void ExeBasicLineInput(const TVMCode* code);
    void ExeBasicLineInputWait(const TVMCode* code);
    void ExeBasicKinput(const TVMCode* code);
    void ExeBasicInkeyDl(const TVMCode* code);
    void ExeBasicInputDl(const TVMCode* code);
    void ExeBasicKey(const TVMCode* code);
    void ExeBasicInputSh(const TVMCode* code);
    void ExeBasicLineInputSh(const TVMCode* code);

    // --- graphics: colour, screen modes, drawing, PAINT, ROLL, GET@, PUT@, mouse
    // (VMachineColor.cpp, VMachineDraw.cpp, VMachinePaint.cpp, VMachineImages.cpp,
    // VMachineMouse.cpp; the rows in VMachineGraphicsTable.cpp) ---
#include "machine/vm/graphics/VMachineGraphicsMembers.h"

    // --- the line the machine is in (VMachineLines.cpp) ---
    // The line of the code at PC; see LineAt.
    int32_t CurrentLine() const;
    // The line of the code of `index`, found from the codes, not from CurLineNum: a
    // RETURN, NEXT or WEND, a jump to a label after a statement, or an event trap's
    // return, comes back into the middle of a line without passing its beginning. A
    // code in the body of a DEF FN being called belongs to the line of its call. A
    // line's beginning that has not run yet lies between two lines: there, and outside
    // the program, the line is the one whose beginning the machine passed last.
    int32_t LineAt(long index) const;
    // The index of the line's beginning that LineAt reads the line from; 0 where the
    // line is the one whose beginning the machine passed last.
    long LineBeginAt(long index) const;
    // Ends the run: PC to the last code, the line it left from kept as the line outside
    // the program, which a failure at the run's end names.
    void LeaveProgram();

    // --- members ---
    int32_t CurLineNum = 0;
    long ExitStatus = 0;
    const TVMCode* PC = nullptr;
    const TFuncTable* FuncTable = nullptr;
    bool Fusion = true;
    bool mOldListings = false;
    std::string mOldWriteLine;  // see PrintOldWriteLine
    TErrorTrap ErrorTrap;
    TPrinterFile Printer;
    TRandomFiles RandomFiles;
    TReadNumberBytes mReadNumberBytes;  // CVS and CVD's bytes, for MKS$ and MKD$
    // While the machine itself sets variables laid on a record buffer (their parts after
    // FIELD, LSET, GET, PRINT #, or SWAP's exchange), which leaves them on it.
    bool mKeepingRecordPlaces = false;
    bool WatchesVarAccess = false;  // see RegisterVarAccess
    // For this run, indexed like MidCode->Codes: every code's handler, and the plan of
    // the run kinds the dispatch loop runs.
    std::vector<THandler> RunHandlers;
    TRunPlan Plan;
    TMidCode* MidCode;
    long RuntimeCompatiMode = 2;
    TValueStack ValueStack;
    std::string ErrStrDisplay;
    // A line for each file that lost printed bytes, told at the run's end.
    std::vector<std::string> LostBytesLines;
    TRunRequestSink* RunRqstView;
    TBasicRsrc* Rsrc;
    TMmlPlayer* MmlPlayer;
    TAlertSink* Alerts;
    const THostClock* Clock;
    std::atomic<uint8_t> IrStates[32];
    std::atomic<uint32_t> IrRequest{0};
    std::atomic<uint32_t> IrHeld{0};
    std::vector<TIrInfo> IrInfoStack;
    TStackData IrTargets[32];
    // Jump targets already looked up in this run, so that loops do not search the
    // maps at every turn; the maps do not change while the program runs. Labels are
    // keyed by the address of a borrowed text and checked against their own copy of
    // it, lines by their number.
    struct TJumpCacheEntry {
        const char* label = nullptr;
        std::string labelText;
        int32_t line = 0;
        int32_t index = 0;
    };
    static constexpr size_t JUMP_CACHE_SIZE = 64;
    TJumpCacheEntry LabelCache[JUMP_CACHE_SIZE];
    TJumpCacheEntry LineCache[JUMP_CACHE_SIZE];
    // Whether IrTargets[bit] is set; read by HappenInterrupt on other threads.
    std::atomic<bool> IrTargetSet[32];
    // DEF FN calls in progress: the function and the code index to return to, and
    // the arguments of each call (texts owned by the frame).
    struct TUserFuncCall {
        TUserFuncInfo* Info;
        int32_t ReturnIndex;
        size_t Charged;  // what the call's frame took from the memory budget
    };
    std::vector<TUserFuncCall> UserFuncStack;
    // Under the old-listings setting: each DEF FN name's definition, the one that ran last.
    std::unordered_map<std::string, TUserFuncInfo*> mRunUserFuncs;
    // Calls deeper than this are "Out of memory", as GOSUB is at the value stack's
    // limit: DEF FNA(X)=FNA(X) must not take the host down.
    static constexpr size_t USER_FUNC_DEPTH_LIMIT = size_t{1} << 16;
    std::vector<std::vector<TStackData>> UserFuncArgStack;
    // Index of the code where READ's search for the next DATA item begins.
    int32_t DataPos = 1;
    // Set when RUN or CHAIN has sent its own run request: the end of the run then
    // sends no repeat request.
    bool RunRequestSent = false;
    // Set when RUN or CHAIN under the old-listings setting has ended the run: the next
    // program goes on from here, with no "Ok" between, as on the PC-98.
    bool GoesOnWithoutOk = false;
    // Seconds the run's clock stands from the host's, set by DATE$= and TIME$=.
    int64_t mClockShift = 0;
    // The key and the alert text of the error RuntimeException2 made last (last among
    // the members, so that none the dispatch loop reads moves).
    const char* RaisedKey = nullptr;
    std::string RaisedText;
    // The line the error made last belongs to when it is not the line of the code that
    // made it (0 then): READ's error in the DATA line of its item.
    int32_t RaisedInLine = 0;
    std::string RaisedDetail;
    std::string RaisedNote;
    bool mEndedByTerminate = false;
    bool mEndHeld = false;
    bool mEndTaken = false;
};
