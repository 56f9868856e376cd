// The dispatch loop: it runs the stream of run codes planned before the run
// (machine/runplan/RunPlan.h, RunKinds.h). The codes that make up most of a loop's
// work (pushes, plain variables, arithmetic, jumps) are done inside the loop, with the
// run code kept in a local; every other code goes through its handler, with PC written
// back before and the run code found from it again after. The choice is made for speed: a call through a
// member pointer, and PC in memory, cost more than most of these codes do. The loop
// jumps from one kind's body straight to the next one's through a table of label
// addresses where the compiler allows it (GCC and Clang), else through a switch.
//
// A kind that stands for a pair or a block of codes does what its codes do, errors
// included, and goes on past them (RunKinds.h says which codes each takes). A block reads
// only its own run code and data; when its fast path does not hold, it falls back to
// the next run code of its code's chain, which runs its codes (RunPlanStream.cpp). The jump of an IF or of a FOR test
// goes to its label's run code, found when the plan was made, when the label it meets
// on the stack is the one pushed for it. The work of the kinds that lies
// outside the loop's bodies is in VMachineFusedWork.cpp.
//
// The interrupt word is read where an event must be seen: after each jump and after
// each code run through its handler (which is where a program switches traps, returns
// from them or waits). A line's beginning is no run code (RunPlanStream.cpp), so a line
// costs nothing on the way through; the line a code lies in is found from the codes
// when an error, ERL or the debugger asks (TVMachine::LineAt). The codes done inside the loop between two such
// places are few and never wait. While speed control is on (its bit stays set), the
// word is read before every code, as the control waits at every statement beginning.
//
// The shared table never changes, so the tests that run single codes through it see
// the plain handlers, and every kind here does what that handler does.
//
// What the loop inlines is fixed by attributes, not left to the compiler's budget for
// the whole file: the helpers it must not take in (dropping a text, growing the stack,
// a FOR's start values, a roomy copy) are marked out of line where they are declared.
// Left to the budget, the loop's code, and its speed, would change with whatever else
// this file holds.
//
// The loop is a template of the run's mode (TLoopMode), made for each mode by the units
// that include this file: VMachineRunLoopPlain.cpp for the runs without the old-listings
// setting, VMachineRunLoopOldListings.cpp for those with it. Each loop takes long to
// compile, so an edit here recompiles the two units side by side.

#pragma once

#include <algorithm>
#include <cmath>
#include <utility>

#include "language/MidCode.h"
#include "language/TokenKind.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/runplan/RunKinds.h"
#include "machine/runplan/RunRooms.h"
#include "machine/text/TextMeasure.h"
#include "machine/vm/KeptText.h"
#include "machine/vm/RandomNumbers.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "machine/vm/VMachine.h"
#include "machine/vm/VMachineElements.h"

#include "machine/vm/runloop/RoomAsked.h"
#include "machine/vm/runloop/VMachineRunBlocks.h"

// GCC and Clang take the address of a label; the loop then jumps from kind to kind
// through a table of them.
#if defined(__GNUC__)
#define KIVO_THREADED_DISPATCH 1
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#else
#define KIVO_THREADED_DISPATCH 0
#endif

// The interrupt word as the loop reads it: an acquire load. On x86-64, where every load
// is one, the word is an operand of the instruction that reads it, at its place in the
// machine: GCC otherwise kept the atomic's address in a slot of the stack and loaded it
// first at every read. A set word leads to calls (the poll, a handler), after which the
// loop reads what the event changed.
#if defined(__x86_64__) && defined(__GNUC__)
// The instructions below read the word as a plain 32-bit load.
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free);
#define KIVO_EVENT_WAITS()                                                                                             \
    ({                                                                                                                 \
        bool set_;                                                                                                     \
        asm volatile("cmpl $0, %1" : "=@ccne"(set_) : "m"(IrRequest));                                                 \
        set_;                                                                                                          \
    })
#define KIVO_EVENT_WORD()                                                                                              \
    ({                                                                                                                 \
        uint32_t word_;                                                                                                \
        asm volatile("movl %1, %0" : "=r"(word_) : "m"(IrRequest));                                                    \
        word_;                                                                                                         \
    })
#else
#define KIVO_EVENT_WAITS() (IrRequest.load(std::memory_order_acquire) != 0)
#define KIVO_EVENT_WORD() IrRequest.load(std::memory_order_acquire)
#endif

// Each loop's start keeps one place within a 64-byte line, its first byte, wherever the
// code before it ends: the time of its bodies hangs on how they fall on the lines (a
// program's time moved by a sixth, its instructions unchanged, when code elsewhere
// grew). The place is measured: of 0, 16, 32 and 48 bytes into the line (unused padding
// before the entry, `patchable_function_entry`), the start of the line costs bench/'s
// programs least; measure the four again when the loop changes.
template <class Mode>
[[gnu::aligned(64)]] void TVMachine::RunLoopAs()
{
    const TVMCode* const base = MidCode->Codes.data();
    const TVMCode* const end = base + MidCode->Codes.size();
    const TRunCode* const run = Plan.run.data();
    const int32_t* const runIndex = Plan.runIndex.data();
    const TForLoop* const loops = Plan.forLoops.data();
    // The loop whose step rkForStep or rkNextStep runs, and its body's run code, which
    // rkNextStep holds.
    const TForLoop* forLoop = nullptr;
    int32_t bodyRun = 0;
    const THandler* const handlers = RunHandlers.data();
    // The run code being run; null while a handler or the interrupt service owns PC,
    // so that a failure leaves PC where they left it.
    const TRunCode* rp = PC < end ? run + runIndex[PC - base] : nullptr;
    LoopOptionBase = Rsrc->OptionBase;
    LoopLandedFrom = nullptr;
    LoopStopDeferredCodes = 0;
    LoopStopMetAt = nullptr;
    // A string variable whose text rkStringFunc reads in place, and the stack depth at
    // which its read would have pushed it.
    const TVarInfo* textReadLater = nullptr;
    size_t textDepth = 0;
    // The variable of an append whose reference and value rkAppendLater left off the
    // stack, and the depth at which they would lie.
    TVarInfo* appendLater = nullptr;
    size_t appendDepth = 0;
    // The array and element of an assignment whose reference rkStoreElementRef left
    // off the stack, and the depth at which it would lie.
    TVarInfo* storeArray = nullptr;
    int32_t storeElement = 0;
    size_t storeDepth = 0;
    // Pushes what was left off, the text read first: it lies above the append's.
#define KIVO_PUSH_LEFT_OFF()                                                                                           \
    {                                                                                                                  \
        if (textReadLater != nullptr) {                                                                                \
            PushTextReadLater(textReadLater, textDepth);                                                               \
            textReadLater = nullptr;                                                                                   \
        }                                                                                                              \
        if (appendLater != nullptr) {                                                                                  \
            PushAppendLater(appendLater, appendDepth);                                                                 \
            appendLater = nullptr;                                                                                     \
        }                                                                                                              \
        if (storeArray != nullptr) {                                                                                   \
            PushElementRefLater(storeArray, storeElement, storeDepth);                                                 \
            storeArray = nullptr;                                                                                      \
        }                                                                                                              \
    }

#if KIVO_THREADED_DISPATCH
    // Each kind's body, which a run code reaches from the one before it; and the entries
    // while speed control is on, all of which read the interrupt word but a resume's,
    // whose code is read where it goes on.
#define KIVO_BODY(kind, ...) &&body_##kind,
#define KIVO_POLL_ENTRY(kind, ...) (kind == rkResume ? &&body_rkResume : &&poll),
    static const void* const bodies[] = {KIVO_RUN_KINDS(KIVO_BODY)};
    static const void* const pollingEntries[] = {KIVO_RUN_KINDS(KIVO_POLL_ENTRY)};
#undef KIVO_BODY
#undef KIVO_POLL_ENTRY
    const void* const* dispatch = bodies;
#define KIVO_DISPATCH() goto* dispatch[rp->kind]
#define KIVO_RUN_BODY() goto* bodies[rp->kind]
#define KIVO_SET_POLLING(on) dispatch = (on) ? pollingEntries : bodies
#else
    bool pollingAll = false;
#define KIVO_DISPATCH()                                                                                                \
    {                                                                                                                  \
        if (pollingAll && rp->kind != rkResume) goto poll;                                                             \
        goto run_body;                                                                                                 \
    }
#define KIVO_RUN_BODY() goto run_body
#define KIVO_SET_POLLING(on) pollingAll = (on)
#endif
    // On to the next run code: the one after a single code's, or the first of the
    // code after a pair's or a block's span.
#define KIVO_NEXT()                                                                                                    \
    {                                                                                                                  \
        ++rp;                                                                                                          \
        KIVO_DISPATCH();                                                                                               \
    }
#define KIVO_STEP_OVER()                                                                                               \
    {                                                                                                                  \
        rp += rp->skip;                                                                                                \
        KIVO_DISPATCH();                                                                                               \
    }
    // The same for a block with data entries, which the run code its fast path goes on
    // to follows at once (RunPlanStream.cpp): a step of the block's own size, known
    // before the block is run.
#define KIVO_STEP_ON(kind)                                                                                             \
    {                                                                                                                  \
        static_assert(DATA_OF<kind> >= 1, "a block without data entries steps over by its skip");                      \
        rp += 1 + DATA_OF<kind>;                                                                                       \
        KIVO_DISPATCH();                                                                                               \
    }
    // A block's fast path to a run code its target names, once the block has read the
    // interrupt word itself.
#define KIVO_GO_TO(to)                                                                                                 \
    {                                                                                                                  \
        rp = (to);                                                                                                     \
        KIVO_DISPATCH();                                                                                               \
    }
    // A field of the run code's operands (RunOperands.h), by name, as its own type: the
    // word's member that holds that type is the one read (read_in_place), never one picked
    // here; a constant or an offset from J is read in place, as the type the run code says.
#define KIVO_OPERAND(kind, field)                                                                                      \
    (read_in_place<decltype(TOperandsOf<kind>::field)>(rp[offsetof(TOperandsOf<kind>, field) / sizeof(TRunValue)].a))
    // A block whose fast path does not hold: on to the next run code of its code's chain
    // at once, as if the block were not there: the run code after a block without data
    // entries, else the one its first data entry names.
#define KIVO_FALL_BACK(kind)                                                                                           \
    {                                                                                                                  \
        if constexpr (DATA_OF<kind> == 0)                                                                              \
            ++rp;                                                                                                      \
        else                                                                                                           \
            rp = run + rp[FALL_BACK_ENTRY].code;                                                                       \
        KIVO_RUN_BODY();                                                                                               \
    }
#define KIVO_JUMP_TO(to) KIVO_LAND(to, base + leaving->code)
    // The run code a target among the operands of the run code being run names.
#define KIVO_TARGET(kind, field) hop_to(rp, KIVO_OPERAND(kind, field))
    // The room a block asks before its fast path: its kind's row, asked by the run code
    // being run (RoomAsked.h); a room of one as a stack that is not full.
#define KIVO_ROOM(kind) KIVO_ROOM_ASKED(kind, *rp)
#define KIVO_FULL_FOR(kind) KIVO_STACK_FULL_FOR(kind, ValueStack, *rp)

    // Finds the element of `array` at J + offset, into `element`, for the blocks of `kind`
    // that find elements from one J (RunPlanner.h, TSubscriptOffset): J of the type the
    // run code's op names. False when the codes must find it.
#define KIVO_FIND_ELEMENT(kind, array, j, offset, element)                                                             \
    (run_op<kind>(*rp) == TRunArith::AddSingle                                                                         \
         ? find_element<TRunArith::AddSingle>(array, j, offset, LoopOptionBase, element)                               \
         : find_element<TRunArith::AddInt>(array, j, offset, LoopOptionBase, element))
    // Binary operators: the result takes the left operand's place. A whole result is
    // made before the right operand is popped: made after, its operands or itself would
    // have to outlive the release of a text the entries held, and GCC then takes moves
    // more around the checked sum. Should the result stop the run, what the statement
    // left on the stack is dropped with it.
#define KIVO_INT_OP(expr)                                                                                              \
    {                                                                                                                  \
        TStackData& l = LeftOperand();                                                                                 \
        const int32_t a = StackInt(l);                                                                                 \
        const int32_t b = StackInt(ValueStack.back());                                                                 \
        const int32_t result = (expr);                                                                                 \
        ValueStack.pop_back();                                                                                         \
        l.SetLong(result);                                                                                             \
        KIVO_NEXT();                                                                                                   \
    }
#define KIVO_FLOAT_OP(Type, Stack, Set, expr, zeroCheck)                                                               \
    {                                                                                                                  \
        TStackData& l = LeftOperand();                                                                                 \
        const Type a = Stack(l);                                                                                       \
        const Type b = Stack(ValueStack.back());                                                                       \
        zeroCheck;                                                                                                     \
        ValueStack.pop_back();                                                                                         \
        l.Set(LoopFloating<Mode>(Type(expr)));                                                                         \
        KIVO_NEXT();                                                                                                   \
    }
#define KIVO_DIV_CHECK                                                                                                 \
    if (b == 0) throw RuntimeException2(RTE_DIV_BY_ZERO)
    // \ and MOD: a zero divisor fails with both operands popped, and an operand past the
    // range (under the old-listings setting) with those above it popped, as in their handler.
#define KIVO_INT_DIV_OP(expr)                                                                                          \
    {                                                                                                                  \
        TStackData& l = LeftOperand();                                                                                 \
        const int32_t b = StoredInt(ValueStack.back());                                                                \
        ValueStack.pop_back();                                                                                         \
        const int32_t a = StoredInt(l);                                                                                \
        if (b == 0) [[unlikely]] {                                                                                     \
            ValueStack.pop_back();                                                                                     \
            throw RuntimeException2(RTE_DIV_BY_ZERO);                                                                  \
        }                                                                                                              \
        l.SetLong(expr);                                                                                               \
        KIVO_NEXT();                                                                                                   \
    }
    // A handler (or the interrupt service) runs with PC in the member, at `code`; the
    // loop then goes on from wherever it left PC, and ends when that is past the last
    // code.
#define KIVO_HAND_OVER_AT(code, call)                                                                                  \
    {                                                                                                                  \
        PC = (code);                                                                                                   \
        LoopHanded = PC;                                                                                               \
        rp = nullptr;                                                                                                  \
        call;                                                                                                          \
        LoopOptionBase = Rsrc->OptionBase;                                                                             \
        if (PC >= end) goto finished;                                                                                  \
        rp = run + runIndex[PC - base];                                                                                \
    }
#define KIVO_HAND_OVER(call) KIVO_HAND_OVER_AT(base + rp->code, call)
    // A function of numbers through its handler: it takes numbers, gives one, and leaves
    // PC and the interrupt word alone, so the loop goes on without reading PC back or
    // polling.
#define KIVO_NUMBER_FUNCTION()                                                                                         \
    {                                                                                                                  \
        PC = base + rp->code;                                                                                          \
        (this->*handlers[rp->code])(PC);                                                                               \
        KIVO_NEXT();                                                                                                   \
    }
    // On to the run code of `index` after a jump or a handler of code `from`, reading the
    // interrupt word first; `from` is found only when the word is set (poll). A clear word
    // dispatches at once: poll would read it again only to find it clear (and speed
    // control, whose bit stays set while it is on, always goes through poll).
#define KIVO_LAND(to, from)                                                                                            \
    {                                                                                                                  \
        const TRunCode* const leaving = rp;                                                                            \
        rp = (to);                                                                                                     \
        if (KIVO_EVENT_WAITS()) [[unlikely]] {                                                                         \
            LoopLandedFrom = (from);                                                                                   \
            goto poll;                                                                                                 \
        }                                                                                                              \
        (void)leaving;                                                                                                 \
        KIVO_DISPATCH();                                                                                               \
    }
    // After a handler: on to the code after the one PC is at, reading the interrupt
    // word first.
#define KIVO_GO_ON_AFTER_PC() KIVO_LAND(run + runIndex[PC - base + 1], LoopHanded)
#define KIVO_HAND_OVER_AND_GO_ON(call)                                                                                 \
    {                                                                                                                  \
        KIVO_HAND_OVER(call);                                                                                          \
        KIVO_GO_ON_AFTER_PC();                                                                                         \
    }
    // A conditional jump of `kind` at code `jump` whose label is on top of the stack: the
    // label's run code when it is the one expected, else ChangePC's lookup.
#define KIVO_FALSE_JUMP(kind, jump)                                                                                    \
    {                                                                                                                  \
        const TStackData& target = Top();                                                                              \
        if (target.type == sdString && !target.owned && target.value.text == KIVO_OPERAND(kind, label)) {              \
            const TRunCode* const to = KIVO_TARGET(kind, target);                                                      \
            ValueStack.pop_back();                                                                                     \
            KIVO_JUMP_TO(to);                                                                                          \
        }                                                                                                              \
        KIVO_HAND_OVER_AT(base + (jump), ChangePC(target));                                                            \
        ValueStack.pop_back();                                                                                         \
        KIVO_GO_ON_AFTER_PC();                                                                                         \
    }

    constexpr uint32_t STOP_DEFERRED_CODES_MAX = 1u << 20;

    try {
        if (PC >= end) goto finished;
        goto poll;

    poll:
        // Before the run code at rp: events, a stop request, speed control. A stop found
        // after a jump or a handler names the line of the code that jumped, or of the
        // handler: the plain run, which reads the word before every code, names it when
        // the stop came before the jump, and also when the jump went to a line, whose
        // beginning (a code of its own there) it has not run yet.
        if (KIVO_EVENT_WAITS()) [[unlikely]] {
            // Past the last code the run is over: no event is let in there.
            if (rp->kind == rkEnd) goto finished;
            // A stop takes effect between statements: within one, the loop runs on,
            // polling before every code, to where the next statement begins. No
            // statement runs so many codes without reaching another's beginning: the
            // bound only keeps a stop from waiting for ever.
            // The stop names the line where it was met, as one taken there would.
            if ((KIVO_EVENT_WORD() & IR_TERMINATE) != 0 && !StatementBeginsAt(rp->code) &&
                ++LoopStopDeferredCodes < STOP_DEFERRED_CODES_MAX) {
                if (LoopStopMetAt == nullptr)
                    LoopStopMetAt = LoopLandedFrom != nullptr ? LoopLandedFrom : base + rp->code;
                LoopLandedFrom = nullptr;
                KIVO_SET_POLLING(true);
                KIVO_RUN_BODY();
            }
            KIVO_PUSH_LEFT_OFF();
            const TVMCode* stopsAt =
                LoopLandedFrom != nullptr && (KIVO_EVENT_WORD() & IR_TERMINATE) != 0 ? LoopLandedFrom : base + rp->code;
            if (LoopStopMetAt != nullptr && (KIVO_EVENT_WORD() & IR_TERMINATE) != 0) stopsAt = LoopStopMetAt;
            LoopLandedFrom = nullptr;
            KIVO_HAND_OVER_AT(stopsAt, Interrupt());
            KIVO_SET_POLLING((KIVO_EVENT_WORD() & IR_SPEED_CONTROL) != 0);
        } else {
            KIVO_SET_POLLING(false);
        }
        KIVO_RUN_BODY();

#if !KIVO_THREADED_DISPATCH
    run_body:
        switch (rp->kind) {
#define KIVO_CASE(kind, ...)                                                                                           \
    case kind: goto body_##kind;
            KIVO_RUN_KINDS(KIVO_CASE)
#undef KIVO_CASE
        }
        goto finished;
#endif

    body_rkPushInt:
        PushInt(KIVO_OPERAND(rkPushInt, value));
        KIVO_NEXT();
    body_rkPushSingle:
        PushFloat(KIVO_OPERAND(rkPushSingle, value));
        KIVO_NEXT();
    body_rkPushDouble:
        PushDouble(KIVO_OPERAND(rkPushDouble, value));
        KIVO_NEXT();
    body_rkPushString:
        PushBorrowedString(KIVO_OPERAND(rkPushString, value));
        KIVO_NEXT();
    body_rkPushVar:
        PushSlot(sdVar).value.var = KIVO_OPERAND(rkPushVar, value);
        KIVO_NEXT();
    body_rkPushSpecial:
        PushSlot(sdMarker).value.marker = static_cast<uint32_t>(KIVO_OPERAND(rkPushSpecial, value));
        KIVO_NEXT();
    body_rkLoadPlainVar:
        // The marker would be pushed and popped again: a plain variable is element 0.
        PushPlainInline(KIVO_OPERAND(rkLoadPlainVar, value));
        KIVO_STEP_OVER();
    body_rkPushVarRef:
        PushSlot(sdMarker).value.marker = tkVar;
        PushSlot(sdVar).value.var = KIVO_OPERAND(rkPushVarRef, value);
        KIVO_STEP_OVER();
    body_rkAssignArray:
        if (AssignTopInline<Mode>()) KIVO_NEXT();
        KIVO_HAND_OVER_AND_GO_ON(ExeBasicBAssignArray(PC));
    body_rkLoadArray:
        if (LoadElementOnTopInline(KIVO_OPERAND(rkLoadArray, value))) KIVO_NEXT();
        KIVO_HAND_OVER_AND_GO_ON(ExeBasicBLoadArray(PC));
    body_rkJump:
        // The target is never pushed, but a full stack fails here as its push would.
        if (ValueStack.Full()) [[unlikely]]
            GrowValueStack();
        KIVO_JUMP_TO(KIVO_TARGET(rkJump, target));
    body_rkCall:
        // The return position is the code after the pair.
        CheckGosubRoom(ValueStack.size());
        PushSlot(sdReturn).value.ret = rp->code + static_cast<int32_t>(WIDTH_OF<rkCall>);
        KIVO_JUMP_TO(KIVO_TARGET(rkCall, target));
    body_rkFJmp : {
        const int32_t condition = PopInt();
        if (condition == 0) KIVO_FALSE_JUMP(rkFJmp, rp->code);
        Top();
        ValueStack.pop_back();
        KIVO_STEP_OVER();
    }
    body_rkCmpForFJmp : {
        const double step = PopDouble();
        const double limit = PopDouble();
        const double value = PopDouble();
        const bool goesOn = step >= 0 ? value <= limit : value >= limit;
        // The pair's last code is the jump.
        if (!goesOn) KIVO_FALSE_JUMP(rkCmpForFJmp, rp->code + 1);
        Top();
        ValueStack.pop_back();
        KIVO_STEP_OVER();
    }
    // A comparison and the jump that takes its result, the pair's last code.
#define KIVO_COMPARE_FJMP(kind, Pop, op)                                                                               \
    {                                                                                                                  \
        const auto r = Pop();                                                                                          \
        const auto l = Pop();                                                                                          \
        if (!(l op r)) KIVO_FALSE_JUMP(kind, rp->code + 1);                                                            \
        Top();                                                                                                         \
        ValueStack.pop_back();                                                                                         \
        KIVO_STEP_OVER();                                                                                              \
    }
    body_rkEqualIntFJmp:
        KIVO_COMPARE_FJMP(rkEqualIntFJmp, PopInt, ==)
    body_rkNoteqIntFJmp:
        KIVO_COMPARE_FJMP(rkNoteqIntFJmp, PopInt, !=)
    body_rkLtIntFJmp:
        KIVO_COMPARE_FJMP(rkLtIntFJmp, PopInt, <)
    body_rkLeIntFJmp:
        KIVO_COMPARE_FJMP(rkLeIntFJmp, PopInt, <=)
    body_rkGtIntFJmp:
        KIVO_COMPARE_FJMP(rkGtIntFJmp, PopInt, >)
    body_rkGeIntFJmp:
        KIVO_COMPARE_FJMP(rkGeIntFJmp, PopInt, >=)
    body_rkEqualSingleFJmp:
        KIVO_COMPARE_FJMP(rkEqualSingleFJmp, PopFloat, ==)
    body_rkNoteqSingleFJmp:
        KIVO_COMPARE_FJMP(rkNoteqSingleFJmp, PopFloat, !=)
    body_rkLtSingleFJmp:
        KIVO_COMPARE_FJMP(rkLtSingleFJmp, PopFloat, <)
    body_rkLeSingleFJmp:
        KIVO_COMPARE_FJMP(rkLeSingleFJmp, PopFloat, <=)
    body_rkGtSingleFJmp:
        KIVO_COMPARE_FJMP(rkGtSingleFJmp, PopFloat, >)
    body_rkGeSingleFJmp:
        KIVO_COMPARE_FJMP(rkGeSingleFJmp, PopFloat, >=)
    body_rkEqualDoubleFJmp:
        KIVO_COMPARE_FJMP(rkEqualDoubleFJmp, PopDouble, ==)
    body_rkNoteqDoubleFJmp:
        KIVO_COMPARE_FJMP(rkNoteqDoubleFJmp, PopDouble, !=)
    body_rkLtDoubleFJmp:
        KIVO_COMPARE_FJMP(rkLtDoubleFJmp, PopDouble, <)
    body_rkLeDoubleFJmp:
        KIVO_COMPARE_FJMP(rkLeDoubleFJmp, PopDouble, <=)
    body_rkGtDoubleFJmp:
        KIVO_COMPARE_FJMP(rkGtDoubleFJmp, PopDouble, >)
    body_rkGeDoubleFJmp:
        KIVO_COMPARE_FJMP(rkGeDoubleFJmp, PopDouble, >=)
#undef KIVO_COMPARE_FJMP
    body_rkAddInt:
        KIVO_INT_OP(LoopAdd<Mode>(a, b))
    body_rkSubInt:
        KIVO_INT_OP(LoopSub<Mode>(a, b))
    body_rkMulInt:
        KIVO_INT_OP(LoopMul<Mode>(a, b))
    body_rkAddSingle:
        KIVO_FLOAT_OP(float, StackFloat, SetSingle, a + b, )
    body_rkSubSingle:
        KIVO_FLOAT_OP(float, StackFloat, SetSingle, a - b, )
    body_rkMulSingle:
        KIVO_FLOAT_OP(float, StackFloat, SetSingle, a* b, )
    body_rkDivSingle:
        KIVO_FLOAT_OP(float, StackFloat, SetSingle, a / b, KIVO_DIV_CHECK)
    body_rkAddDouble:
        KIVO_FLOAT_OP(double, StackDouble, SetDouble, a + b, )
    body_rkSubDouble:
        KIVO_FLOAT_OP(double, StackDouble, SetDouble, a - b, )
    body_rkMulDouble:
        KIVO_FLOAT_OP(double, StackDouble, SetDouble, a* b, )
    body_rkDivDouble:
        KIVO_FLOAT_OP(double, StackDouble, SetDouble, a / b, KIVO_DIV_CHECK)
    body_rkIdivInt:
        KIVO_INT_DIV_OP(b == -1 ? LoopSub<Mode>(0, a) : a / b)
    body_rkModInt:
        KIVO_INT_DIV_OP(b == -1 ? 0 : a % b)
    body_rkNextStep:
        // NEXT's jump reads the interrupt word, as every jump does: with an event waiting,
        // or a stack that the label's push would grow, the jump runs as it is. Else the
        // increment it goes to runs at once, from the loop this run code names: the loop
        // never waits for the increment's run code to be found.
        if (KIVO_EVENT_WAITS() || KIVO_FULL_FOR(rkNextStep)) [[unlikely]]
            KIVO_FALL_BACK(rkNextStep);
        forLoop = loops + KIVO_OPERAND(rkNextStep, loop);
        bodyRun = KIVO_OPERAND(rkNextStep, body).at;
        goto for_step;
    body_rkForStep:
        forLoop = loops + KIVO_OPERAND(rkForStep, loop);
        bodyRun = forLoop->runs.body.at;
    for_step : {
        // v = v + step as vcBAddFor and vcBAssignArray do it, then the test as the test's
        // codes make it after the store: the limit, and a step that is not a constant,
        // are read again, as either may read the counter (a constant one was read above).
        // The codes would push up to six entries, so near the stack's
        // limit they run one by one, and fail as they fail. Where the codes must run, they
        // are the increment's, a whole-number sum past the range among them (vcBAddFor
        // ends the loop there).
        const TForLoop& loop = *forLoop;
        if (!ValueStack.RoomFor(KIVO_ROOM(rkForStep))) [[unlikely]] {
            rp = run + loop.runs.increment.at;
            KIVO_FALL_BACK(rkForStep);
        }
        bool goesOn;
        if (loop.fixed && StepFixedForLoop<Mode>(loop, goesOn)) {
            // The usual counters: a constant limit and step, a numeric variable.
        } else {
            double value = 0;
            double step = 0;
            const bool read = ForNumber(loop.var, value) && ForOperandValue(loop.step, step);
            const double sum = value + step;
            using K = TVarInfo::TBlockKind;
            const K kind = loop.var->BlockKind();
            const bool past = kind == K::Int      ? LoopPastWholeRange<Mode>(sum)
                              : kind == K::Single ? counter_sum_past<Mode>(static_cast<float>(sum))
                                                  : counter_sum_past<Mode>(sum);
            if (!read || past) [[unlikely]] {
                rp = run + loop.runs.increment.at;
                KIVO_FALL_BACK(rkForStep);
            }
            LoopNote<Mode>(loop.var, 0);
            value = StoreForNumber<Mode>(loop.var, sum);
            double limit;
            if (!ForOperandValue(loop.limit, limit) || (!loop.constantStep && !ForOperandValue(loop.step, step)))
                [[unlikely]] {
                rp = run + loop.runs.test.at;
                goto body_rkForTest;
            }
            goesOn = step >= 0 ? value <= limit : value >= limit;
        }
        // A branch, never a select: the next run code's address must not wait for the
        // sum and the test.
        if (goesOn) [[likely]] {
            rp = run + bodyRun;
            KIVO_DISPATCH();
        }
        rp = run + loop.runs.exit.at;
        KIVO_DISPATCH();
    }
    body_rkForTest : {
        const TForLoop& loop = loops[KIVO_OPERAND(rkForTest, loop)];
        int32_t next;
        if (!ValueStack.RoomFor(KIVO_ROOM(rkForTest)) || !TestForLoop(loop, next)) [[unlikely]]
            KIVO_FALL_BACK(rkForTest);
        rp = run + next;
        KIVO_DISPATCH();
    }
    // A whole number on top compared with the block's constant, and the jump on the
    // result: the constant is never pushed. The label below the operand must be the one
    // expected, and the push must not need the stack to grow; anything else, a number
    // that is not whole among it, runs the codes.
#define KIVO_CONST_COMPARE_FJMP(kind, op)                                                                              \
    {                                                                                                                  \
        if (ValueStack.size() < 2 || KIVO_FULL_FOR(kind)) [[unlikely]]                                                 \
            KIVO_FALL_BACK(kind);                                                                                      \
        const TStackData& left = ValueStack.back();                                                                    \
        const TStackData& label = ValueStack.FromTop(1);                                                               \
        if (left.type != sdLong || label.type != sdString || label.owned ||                                            \
            label.value.text != KIVO_OPERAND(kind, label)) [[unlikely]]                                                \
            KIVO_FALL_BACK(kind);                                                                                      \
        const bool holds = left.value.l op KIVO_OPERAND(kind, constant);                                               \
        ValueStack.DropPlain(2);                                                                                       \
        if (!holds) KIVO_JUMP_TO(KIVO_TARGET(kind, target));                                                           \
        KIVO_STEP_ON(kind);                                                                                            \
    }
    body_rkEqualIntConstFJmp:
        KIVO_CONST_COMPARE_FJMP(rkEqualIntConstFJmp, ==)
    body_rkNoteqIntConstFJmp:
        KIVO_CONST_COMPARE_FJMP(rkNoteqIntConstFJmp, !=)
    body_rkLtIntConstFJmp:
        KIVO_CONST_COMPARE_FJMP(rkLtIntConstFJmp, <)
    body_rkLeIntConstFJmp:
        KIVO_CONST_COMPARE_FJMP(rkLeIntConstFJmp, <=)
    body_rkGtIntConstFJmp:
        KIVO_CONST_COMPARE_FJMP(rkGtIntConstFJmp, >)
    body_rkGeIntConstFJmp:
        KIVO_CONST_COMPARE_FJMP(rkGeIntConstFJmp, >=)
#undef KIVO_CONST_COMPARE_FJMP
        // IF V <op> c for a plain whole-number variable V: the label, V and c are never
        // pushed, so there must be room for the three pushes their codes make.
#define KIVO_VAR_COMPARE_FJMP(kind, op)                                                                                \
    {                                                                                                                  \
        const TVarInfo* v = KIVO_OPERAND(kind, var);                                                                   \
        if (!ValueStack.RoomFor(KIVO_ROOM(kind)) || v->BlockKind() != TVarInfo::TBlockKind::Int) [[unlikely]]          \
            KIVO_FALL_BACK(kind);                                                                                      \
        if (!(v->IntValues()[0] op KIVO_OPERAND(kind, constant))) KIVO_JUMP_TO(KIVO_TARGET(kind, target));             \
        KIVO_STEP_ON(kind);                                                                                            \
    }
    body_rkEqualVarConstFJmp:
        KIVO_VAR_COMPARE_FJMP(rkEqualVarConstFJmp, ==)
    body_rkNoteqVarConstFJmp:
        KIVO_VAR_COMPARE_FJMP(rkNoteqVarConstFJmp, !=)
    body_rkLtVarConstFJmp:
        KIVO_VAR_COMPARE_FJMP(rkLtVarConstFJmp, <)
    body_rkLeVarConstFJmp:
        KIVO_VAR_COMPARE_FJMP(rkLeVarConstFJmp, <=)
    body_rkGtVarConstFJmp:
        KIVO_VAR_COMPARE_FJMP(rkGtVarConstFJmp, >)
    body_rkGeVarConstFJmp:
        KIVO_VAR_COMPARE_FJMP(rkGeVarConstFJmp, >=)
#undef KIVO_VAR_COMPARE_FJMP
    body_rkElementConstCompareFJmp : {
        // IF A(J + m) <op> c: the label, the element's codes (up to three entries above
        // the label) and c are never pushed.
        const TVarInfo* array = KIVO_OPERAND(rkElementConstCompareFJmp, array);
        int32_t element = 0;
        if (!ValueStack.RoomFor(KIVO_ROOM(rkElementConstCompareFJmp)) ||
            !KIVO_FIND_ELEMENT(rkElementConstCompareFJmp, array, KIVO_OPERAND(rkElementConstCompareFJmp, subscript),
                               KIVO_OPERAND(rkElementConstCompareFJmp, offset), element) ||
            array->BlockKind() != TVarInfo::TBlockKind::Int) [[unlikely]]
            KIVO_FALL_BACK(rkElementConstCompareFJmp);
        if (!compare_holds(array->IntValues()[element], KIVO_OPERAND(rkElementConstCompareFJmp, constant),
                           KIVO_OPERAND(rkElementConstCompareFJmp, compare)))
            KIVO_JUMP_TO(KIVO_TARGET(rkElementConstCompareFJmp, target));
        KIVO_STEP_ON(rkElementConstCompareFJmp);
    }
    body_rkElementsCompareFJmp : {
        // IF A(J + m) <op> A(J + n): the label and both elements' codes (up to four
        // entries above the label) are never pushed.
        const TVarInfo* array = KIVO_OPERAND(rkElementsCompareFJmp, array);
        const TVarInfo* j = KIVO_OPERAND(rkElementsCompareFJmp, subscript);
        int32_t first = 0;
        int32_t second = 0;
        if (!ValueStack.RoomFor(KIVO_ROOM(rkElementsCompareFJmp)) ||
            !KIVO_FIND_ELEMENT(rkElementsCompareFJmp, array, j, KIVO_OPERAND(rkElementsCompareFJmp, first), first) ||
            !KIVO_FIND_ELEMENT(rkElementsCompareFJmp, array, j, KIVO_OPERAND(rkElementsCompareFJmp, second), second))
            [[unlikely]]
            KIVO_FALL_BACK(rkElementsCompareFJmp);
        const int holds = elements_compare(array, first, second, run_flag<rkElementsCompareFJmp>(*rp),
                                           KIVO_OPERAND(rkElementsCompareFJmp, compare));
        if (holds < 0) [[unlikely]]
            KIVO_FALL_BACK(rkElementsCompareFJmp);
        if (holds == 0) KIVO_JUMP_TO(KIVO_TARGET(rkElementsCompareFJmp, target));
        KIVO_STEP_ON(rkElementsCompareFJmp);
    }
    body_rkSkipVarRef:
        if (!ValueStack.RoomFor(KIVO_ROOM(rkSkipVarRef))) [[unlikely]]
            KIVO_FALL_BACK(rkSkipVarRef);
        KIVO_STEP_OVER();
    body_rkStorePlain : {
        TVarInfo* v = KIVO_OPERAND(rkStorePlain, var);
        if (ValueStack.size() >= 3 && ValueStack.FromTop(1).type == sdVar) [[unlikely]]
            KIVO_FALL_BACK(rkStorePlain);  // the reference was pushed
        LoopNote<Mode>(v, 0);
        StorePlainInline(v, Top());
        ValueStack.pop_back();
        KIVO_STEP_OVER();
    }
    body_rkReturn : {
        // Back to the position on top, when nothing lies above it and no trap
        // subroutine is open; everything else is the handler's.
        const int32_t index = run_flag<rkReturn>(*rp) ? PlainReturnIndex() : 0;
        if (index == 0) goto body_rkGeneric;
        ValueStack.DropPlain(1);
        KIVO_JUMP_TO(run + runIndex[index]);
    }
    body_rkUpdatePlain:
        if (!ValueStack.RoomFor(KIVO_ROOM(rkUpdatePlain)) ||
            !UpdateByConstant<Mode>(KIVO_OPERAND(rkUpdatePlain, var), run_op<rkUpdatePlain>(*rp),
                                    run_flag<rkUpdatePlain>(*rp), KIVO_OPERAND(rkUpdatePlain, constant))) [[unlikely]]
            KIVO_FALL_BACK(rkUpdatePlain);
        KIVO_STEP_ON(rkUpdatePlain);
    body_rkUpdateByVar:
        if (!ValueStack.RoomFor(KIVO_ROOM(rkUpdateByVar)) ||
            !UpdateByVariable<Mode>(KIVO_OPERAND(rkUpdateByVar, var), run_op<rkUpdateByVar>(*rp),
                                    KIVO_OPERAND(rkUpdateByVar, by))) [[unlikely]]
            KIVO_FALL_BACK(rkUpdateByVar);
        KIVO_STEP_ON(rkUpdateByVar);
    body_rkLoadElement : {
        // J, J op c: the element found from J's value without the stack.
        int32_t element = 0;
        if (!ValueStack.RoomFor(KIVO_ROOM(rkLoadElement)) ||
            !BlockElement<rkLoadElement>(*rp, KIVO_OPERAND(rkLoadElement, subscript),
                                         KIVO_OPERAND(rkLoadElement, constant), LoopOptionBase, element)) [[unlikely]]
            KIVO_FALL_BACK(rkLoadElement);
        PushElementInline(KIVO_OPERAND(rkLoadElement, array), element);
        KIVO_STEP_ON(rkLoadElement);
    }
    body_rkCopyElement : {
        // V = A(J op c): the element's number straight into V, of the same type; the
        // room checked is what the reference and the read's codes would push. This
        // block, the store's two and the text blocks keep the room test through size():
        // with RoomFor, GCC lays the loop out so that sieve and for_loop run more.
        int32_t element = 0;
        if (storeArray != nullptr || ValueStack.size() + KIVO_ROOM(rkCopyElement) > VALUE_STACK_LIMIT ||
            !BlockElement<rkCopyElement>(*rp, KIVO_OPERAND(rkCopyElement, subscript),
                                         KIVO_OPERAND(rkCopyElement, constant), LoopOptionBase, element) ||
            !CopyElementInline<Mode>(KIVO_OPERAND(rkCopyElement, var), KIVO_OPERAND(rkCopyElement, array), element))
            [[unlikely]]
            KIVO_FALL_BACK(rkCopyElement);
        KIVO_STEP_ON(rkCopyElement);
    }
    body_rkStoreVarElement : {
        // A(J op n) = V: V's number straight into the element, of the same type; the
        // room checked is what the reference's codes and V's value would push. n is a
        // whole number, or there is none: the plan holds no other.
        int32_t element = 0;
        if (storeArray != nullptr || ValueStack.size() + KIVO_ROOM(rkStoreVarElement) > VALUE_STACK_LIMIT ||
            !quick_element(KIVO_OPERAND(rkStoreVarElement, array), KIVO_OPERAND(rkStoreVarElement, subscript),
                           run_op<rkStoreVarElement>(*rp),
                           unflagged_whole<rkStoreVarElement>(KIVO_OPERAND(rkStoreVarElement, constant)),
                           LoopOptionBase, element) ||
            !StoreVarInline<Mode>(KIVO_OPERAND(rkStoreVarElement, array), element,
                                  KIVO_OPERAND(rkStoreVarElement, var))) [[unlikely]]
            KIVO_FALL_BACK(rkStoreVarElement);
        KIVO_STEP_ON(rkStoreVarElement);
    }
    body_rkStoreElementRef : {
        // The usual subscripts only: J, J + n or J - n, n a whole number.
        int32_t element = 0;
        if (storeArray != nullptr || ValueStack.size() + KIVO_ROOM(rkStoreElementRef) > VALUE_STACK_LIMIT ||
            !quick_element(KIVO_OPERAND(rkStoreElementRef, array), KIVO_OPERAND(rkStoreElementRef, subscript),
                           run_op<rkStoreElementRef>(*rp),
                           unflagged_whole<rkStoreElementRef>(KIVO_OPERAND(rkStoreElementRef, constant)),
                           LoopOptionBase, element))
            KIVO_FALL_BACK(rkStoreElementRef);
        storeArray = KIVO_OPERAND(rkStoreElementRef, array);
        storeElement = element;
        storeDepth = ValueStack.size();
        KIVO_STEP_ON(rkStoreElementRef);
    }
    body_rkMoveElement : {
        // A(J + m) = B(J + n): the reference's codes leave three entries, and the read's
        // push up to three more above them.
        TVarInfo* array = KIVO_OPERAND(rkMoveElement, array);
        const TVarInfo* source = KIVO_OPERAND(rkMoveElement, source);
        const TVarInfo* j = KIVO_OPERAND(rkMoveElement, subscript);
        int32_t to = 0;
        int32_t from = 0;
        if (storeArray != nullptr || !ValueStack.RoomFor(KIVO_ROOM(rkMoveElement)) ||
            !KIVO_FIND_ELEMENT(rkMoveElement, array, j, KIVO_OPERAND(rkMoveElement, to), to) ||
            !KIVO_FIND_ELEMENT(rkMoveElement, source, j, KIVO_OPERAND(rkMoveElement, from), from) ||
            !MoveElementInline<Mode>(array, to, source, from)) [[unlikely]]
            KIVO_FALL_BACK(rkMoveElement);
        KIVO_STEP_ON(rkMoveElement);
    }
    body_rkStoreConstIntoElement : {
        // A(J + n) = c: nothing is pushed; the reference's codes and c would push up to
        // four entries.
        TVarInfo* array = KIVO_OPERAND(rkStoreConstIntoElement, array);
        int32_t element = 0;
        if (storeArray != nullptr || !ValueStack.RoomFor(KIVO_ROOM(rkStoreConstIntoElement)) ||
            !KIVO_FIND_ELEMENT(rkStoreConstIntoElement, array, KIVO_OPERAND(rkStoreConstIntoElement, subscript),
                               KIVO_OPERAND(rkStoreConstIntoElement, offset), element) ||
            !StoreWholeInline<Mode>(array, element, KIVO_OPERAND(rkStoreConstIntoElement, value))) [[unlikely]]
            KIVO_FALL_BACK(rkStoreConstIntoElement);
        KIVO_STEP_ON(rkStoreConstIntoElement);
    }
    body_rkStoreElement:
        // The value is the only entry above where the reference would lie.
        if (storeArray == nullptr || ValueStack.size() != storeDepth + 1) KIVO_FALL_BACK(rkStoreElement);
        LoopNote<Mode>(storeArray, storeElement);
        StoreElementInline(storeArray, storeElement, ValueStack.back());
        storeArray = nullptr;
        ValueStack.pop_back();
        KIVO_STEP_OVER();
    body_rkStoreConstElement:
        // Nothing above where the reference would lie, and room for the push the
        // constant's code would make.
        if (storeArray == nullptr || ValueStack.size() != storeDepth || ValueStack.Full())
            KIVO_FALL_BACK(rkStoreConstElement);
        {
            TStackData value;
            value.type = sdLong;
            value.value.l = KIVO_OPERAND(rkStoreConstElement, value);
            LoopNote<Mode>(storeArray, storeElement);
            StoreElementInline(storeArray, storeElement, value);
        }
        storeArray = nullptr;
        KIVO_STEP_OVER();
    body_rkAppendPlain : {
        // The text is joined to the variable's own: its value is never copied out.
        TVarInfo* v = KIVO_OPERAND(rkAppendPlain, var);
        if (!holds_text(v) || ValueStack.size() + KIVO_ROOM(rkAppendPlain) > VALUE_STACK_LIMIT) [[unlikely]]
            KIVO_FALL_BACK(rkAppendPlain);
        AppendLiteral<Mode>(v,
                            std::string_view(KIVO_OPERAND(rkAppendPlain, tail),
                                             static_cast<size_t>(KIVO_OPERAND(rkAppendPlain, length))),
                            run_flag<rkAppendPlain>(*rp));
        KIVO_STEP_ON(rkAppendPlain);
    }
    body_rkJoinPlain:
        // X$ = A$ + B$.
        if (!holds_text(KIVO_OPERAND(rkJoinPlain, var)) || !holds_text(KIVO_OPERAND(rkJoinPlain, left)) ||
            !holds_text(KIVO_OPERAND(rkJoinPlain, right)) ||
            ValueStack.size() + KIVO_ROOM(rkJoinPlain) > VALUE_STACK_LIMIT) [[unlikely]]
            KIVO_FALL_BACK(rkJoinPlain);
        JoinPlainTexts(KIVO_OPERAND(rkJoinPlain, var), KIVO_OPERAND(rkJoinPlain, left),
                       KIVO_OPERAND(rkJoinPlain, right));
        KIVO_STEP_ON(rkJoinPlain);
    body_rkAppendLater:
        if (!holds_text(KIVO_OPERAND(rkAppendLater, var)) || appendLater != nullptr ||
            ValueStack.size() + KIVO_ROOM(rkAppendLater) > VALUE_STACK_LIMIT) [[unlikely]]
            KIVO_FALL_BACK(rkAppendLater);
        appendLater = KIVO_OPERAND(rkAppendLater, var);
        appendDepth = ValueStack.size();
        KIVO_STEP_OVER();
    body_rkAppendStore:
        // The text made is the only value above where the append's would lie.
        if (appendLater != nullptr && ValueStack.size() == appendDepth + 1 && ValueStack.back().type == sdString) {
            TVarInfo* v = appendLater;
            appendLater = nullptr;
            PC = base + rp->code;
            AppendToText(v, ValueStack.back().View(), ValueStack.back().ascii);
            ValueStack.pop_back();
            KIVO_STEP_OVER();
        }
        KIVO_PUSH_LEFT_OFF();
        KIVO_FALL_BACK(rkAppendStore);
    body_rkAppendChr:
        // CHR$'s character goes straight onto the text, never pushed as a text of its
        // own. Anything else (a code out of range, an operand not a number) takes the
        // plain way, which raises CHR$'s error as ever.
        if (appendLater != nullptr && ValueStack.size() == appendDepth + 1) {
            PC = base + rp->code;
            if (AppendChrToText(appendLater)) {
                appendLater = nullptr;
                KIVO_STEP_OVER();
            }
        }
        KIVO_FALL_BACK(rkAppendChr);
    body_rkLenOfText:
        KIVO_ROOM_OF_OWN_PUSH(rkLenOfText, *rp);
        if (!holds_text(KIVO_OPERAND(rkLenOfText, var))) [[unlikely]]
            KIVO_FALL_BACK(rkLenOfText);
        PushInt(TextLengthUnits(KIVO_OPERAND(rkLenOfText, var)->StringValues()[0],
                                KIVO_OPERAND(rkLenOfText, var)->ScalarTextAscii));
        KIVO_STEP_OVER();
    body_rkInstrOfTexts:
        // INSTR(X$, Y$) or KINSTR(X$, Y$) of two plain variables.
        if (!holds_text(KIVO_OPERAND(rkInstrOfTexts, text)) || !holds_text(KIVO_OPERAND(rkInstrOfTexts, sought)) ||
            ValueStack.size() + KIVO_ROOM(rkInstrOfTexts) > VALUE_STACK_LIMIT) [[unlikely]]
            KIVO_FALL_BACK(rkInstrOfTexts);
        PushInstrOfTexts(KIVO_OPERAND(rkInstrOfTexts, text), KIVO_OPERAND(rkInstrOfTexts, sought),
                         run_flag<rkInstrOfTexts>(*rp));
        KIVO_STEP_ON(rkInstrOfTexts);
    body_rkReadTextLater:
        if (!holds_text(KIVO_OPERAND(rkReadTextLater, var)) ||
            ValueStack.size() + KIVO_ROOM(rkReadTextLater) > VALUE_STACK_LIMIT) [[unlikely]]
            KIVO_FALL_BACK(rkReadTextLater);
        textReadLater = KIVO_OPERAND(rkReadTextLater, var);
        textDepth = ValueStack.size();
        KIVO_STEP_OVER();
    body_rkStringFunc:
        if (textReadLater == nullptr) KIVO_FALL_BACK(rkStringFunc);
        PC = base + rp->code;
        ExeStringFuncOfText(PC, std::exchange(textReadLater, nullptr));
        KIVO_STEP_OVER();
    body_rkStringFuncJoin : {
        if (textReadLater == nullptr) KIVO_FALL_BACK(rkStringFuncJoin);
        const TVarInfo* v = textReadLater;
        textReadLater = nullptr;
        PC = base + rp->code;
        if (JoinStringFuncOfText(PC, v)) KIVO_STEP_OVER();
        // The + then runs alone: its run code is the one after the function's.
        ExeStringFuncOfText(PC, v);
        rp = run + runIndex[rp->code + 1];
        KIVO_DISPATCH();
    }
    body_rkCountedSpan:
        if (!CountedSpan(rp, false)) [[unlikely]]
            KIVO_FALL_BACK(rkCountedSpan);
        KIVO_STEP_ON(rkCountedSpan);
    body_rkCountedSpanJoin:
        if (!CountedSpan(rp, true)) [[unlikely]]
            KIVO_FALL_BACK(rkCountedSpanJoin);
        KIVO_STEP_ON(rkCountedSpanJoin);
    body_rkStoreSpans:
        if (!StoreSpans(rp)) [[unlikely]]
            KIVO_FALL_BACK(rkStoreSpans);
        KIVO_STEP_ON(rkStoreSpans);
    body_rkCountedInstr:
        if (!CountedInstr(rp)) [[unlikely]]
            KIVO_FALL_BACK(rkCountedInstr);
        KIVO_STEP_ON(rkCountedInstr);
    body_rkNumberFunction:
        KIVO_NUMBER_FUNCTION();
    body_rkRnd : {
        // RND of a number above 0 draws the next number; 0 and the negatives go to the
        // handler. A number owns no text, so the draw overwrites it as it lies.
        TStackData& x = Top();
        if ((x.type == sdLong && x.value.l > 0) || (x.type == sdSingle && x.value.f > 0)) [[likely]] {
            x.value.f = gRandomNumbers.Draw();
            x.type = sdSingle;
            KIVO_NEXT();
        }
        KIVO_NUMBER_FUNCTION();
    }
    body_rkSqrSingle : {
        // As the handler computes it, in double precision; a negative (an error under the
        // old-listings setting) goes to the handler.
        TStackData& x = Top();
        if (x.type == sdSingle && x.value.f >= 0) [[likely]] {
            x.value.f = static_cast<float>(std::sqrt(static_cast<double>(x.value.f)));
            KIVO_NEXT();
        }
        KIVO_NUMBER_FUNCTION();
    }
    body_rkPowSingle : {
        // A single to the power 2 is its product with itself, exact in double precision,
        // as the handler computes it; 2 can fail none of the handler's checks.
        TStackData& l = LeftOperand();
        const TStackData& r = ValueStack.back();
        const bool squared = r.type == sdLong ? r.value.l == 2 : r.type == sdSingle && r.value.f == 2.0f;
        if (squared && l.type == sdSingle) [[likely]] {
            const auto x = static_cast<double>(l.value.f);
            ValueStack.DropPlain(1);
            l.value.f = LoopFloating<Mode>(static_cast<float>(x * x));
            KIVO_NEXT();
        }
        KIVO_NUMBER_FUNCTION();
    }
    body_rkGeneric:
        KIVO_HAND_OVER_AND_GO_ON((this->*handlers[PC - base])(PC));
    body_rkEnd:
        goto finished;
    // The counters lie after the rest: placed among the other blocks, they moved the
    // loop's code so that programs that never run them (ahl) ran 10% longer.
    body_rkCountWhole : {
        // V = V + n.
        TVarInfo* v = KIVO_OPERAND(rkCountWhole, var);
        if (!ValueStack.RoomFor(KIVO_ROOM(rkCountWhole)) || v->BlockKind() != TVarInfo::TBlockKind::Int) [[unlikely]]
            KIVO_FALL_BACK(rkCountWhole);
        int32_t& x = v->IntValues()[0];
        LoopNote<Mode>(v, 0);
        x = LoopAdd<Mode>(x, KIVO_OPERAND(rkCountWhole, step));
        KIVO_STEP_ON(rkCountWhole);
    }
    body_rkCountSingle : {
        TVarInfo* v = KIVO_OPERAND(rkCountSingle, var);
        if (!ValueStack.RoomFor(KIVO_ROOM(rkCountSingle)) || v->BlockKind() != TVarInfo::TBlockKind::Single)
            [[unlikely]]
            KIVO_FALL_BACK(rkCountSingle);
        float& x = v->SingleValues()[0];
        LoopNote<Mode>(v, 0);
        x = LoopFloating<Mode>(x + KIVO_OPERAND(rkCountSingle, step));
        KIVO_STEP_ON(rkCountSingle);
    }
    // On to the loop's body while `value` has not passed `limit` in the loop's direction,
    // which is the kind's own (KIVO_NEXT_DIRECTIONS): a pass asks no flag which it is.
#define KIVO_GO_ON_WHILE(kind, value, limit)                                                                           \
    {                                                                                                                  \
        if (counter_goes_on<!next_counts_down(kind)>(value, limit)) [[likely]]                                         \
            KIVO_GO_TO(KIVO_TARGET(kind, body));                                                                       \
    }
    // NEXT of a loop with a constant step over a whole-number, single- or double-precision
    // variable: the step and the test by the loop's own rule (counter_sum,
    // counter_whole_sum and counter_goes_on, as StepFixedForLoop), with NEXT's own checks
    // before. `values` names the variable's
    // block, `check` falls back when the step's sum of x cannot be held, `sum` is that
    // sum, stored after the access is noted, and `test` goes on to the body while the
    // loop goes on. A sum computed before the note would have to outlive its call, and a
    // single's then takes a trip through a general register. The checks leave room for
    // every entry NEXT's codes would push, so their jump's own test of a full stack
    // always passes.
#define KIVO_NEXT_COUNTER(kind, Kind, values, check, sum, test)                                                        \
    {                                                                                                                  \
        TVarInfo* v = KIVO_OPERAND(kind, var);                                                                         \
        if (KIVO_EVENT_WAITS() || !ValueStack.RoomFor(KIVO_ROOM(kind)) ||                                              \
            v->BlockKind() != TVarInfo::TBlockKind::Kind) [[unlikely]]                                                 \
            KIVO_FALL_BACK(kind);                                                                                      \
        auto& x = v->values()[0];                                                                                      \
        check;                                                                                                         \
        LoopNote<Mode>(v, 0);                                                                                          \
        x = sum;                                                                                                       \
        test;                                                                                                          \
        rp = KIVO_TARGET(kind, exit);                                                                                  \
        KIVO_DISPATCH();                                                                                               \
    }
    // The test of a limit computed after the store, as the test computes it; a limit it
    // cannot compute leaves the test to the test's block, as the loop's own step does.
#define KIVO_COMPUTED_LIMIT_TEST(kind)                                                                                 \
    {                                                                                                                  \
        const TForLoop& loop = loops[KIVO_OPERAND(kind, loop)];                                                        \
        double limit;                                                                                                  \
        if (!ForOperandValue(loop.limit, limit)) [[unlikely]] {                                                        \
            rp = run + loop.runs.test.at;                                                                              \
            goto body_rkForTest;                                                                                       \
        }                                                                                                              \
        const double value = x;                                                                                        \
        KIVO_GO_ON_WHILE(kind, value, limit);                                                                          \
    }
    // A whole-number sum past the range falls back: the step's codes end the loop there
    // (vcBAddFor). Its test is against the whole number the planner found for the limit.
#define KIVO_WHOLE_SUM(kind)                                                                                           \
    int32_t next;                                                                                                      \
    if (!counter_whole_sum(x, KIVO_OPERAND(kind, step), next)) [[unlikely]]                                            \
        KIVO_FALL_BACK(kind);
    // A single or double sum past its type's range falls back too, where the loop's mode
    // stops there (vcBAddFor ends the loop and stops with Overflow).
#define KIVO_FLOATING_SUM(kind)                                                                                        \
    if (counter_sum_past<Mode>(counter_sum(x, KIVO_OPERAND(kind, step)))) [[unlikely]]                                 \
        KIVO_FALL_BACK(kind);
    // Each NEXT's body, for the kind of either direction.
#define KIVO_NEXT_WHOLE(kind)                                                                                          \
    KIVO_NEXT_COUNTER(kind, Int, IntValues, KIVO_WHOLE_SUM(kind), next,                                                \
                      KIVO_GO_ON_WHILE(kind, x, KIVO_OPERAND(kind, limit)))
#define KIVO_NEXT_SINGLE(kind)                                                                                         \
    KIVO_NEXT_COUNTER(kind, Single, SingleValues, KIVO_FLOATING_SUM(kind), counter_sum(x, KIVO_OPERAND(kind, step)),   \
                      KIVO_GO_ON_WHILE(kind, x, KIVO_OPERAND(kind, limit)))
#define KIVO_NEXT_DOUBLE(kind)                                                                                         \
    KIVO_NEXT_COUNTER(kind, Double, DoubleValues, KIVO_FLOATING_SUM(kind), counter_sum(x, KIVO_OPERAND(kind, step)),   \
                      KIVO_GO_ON_WHILE(kind, x, KIVO_OPERAND(kind, limit)))
#define KIVO_NEXT_WHOLE_BY(kind)                                                                                       \
    KIVO_NEXT_COUNTER(kind, Int, IntValues, KIVO_WHOLE_SUM(kind), next, KIVO_COMPUTED_LIMIT_TEST(kind))
#define KIVO_NEXT_SINGLE_BY(kind)                                                                                      \
    KIVO_NEXT_COUNTER(kind, Single, SingleValues, KIVO_FLOATING_SUM(kind), counter_sum(x, KIVO_OPERAND(kind, step)),   \
                      KIVO_COMPUTED_LIMIT_TEST(kind))
#define KIVO_NEXT_DOUBLE_BY(kind)                                                                                      \
    KIVO_NEXT_COUNTER(kind, Double, DoubleValues, KIVO_FLOATING_SUM(kind), counter_sum(x, KIVO_OPERAND(kind, step)),   \
                      KIVO_COMPUTED_LIMIT_TEST(kind))
    // A limit that is a variable of the counter's type: a variable of another type now
    // (which the planner never lets stand there) leaves NEXT to its codes. Its value is
    // read after the store, through the place found before it: found after, the store
    // (which may be to the limit itself) would have the variable's block asked again.
#define KIVO_LIMIT_OF_TYPE(kind, Kind, values)                                                                         \
    if (KIVO_OPERAND(kind, limit)->BlockKind() != TVarInfo::TBlockKind::Kind) [[unlikely]]                             \
        KIVO_FALL_BACK(kind);                                                                                          \
    const auto* const limitAt = KIVO_OPERAND(kind, limit)->values();
#define KIVO_NEXT_WHOLE_TO(kind)                                                                                       \
    KIVO_NEXT_COUNTER(kind, Int, IntValues, KIVO_LIMIT_OF_TYPE(kind, Int, IntValues) KIVO_WHOLE_SUM(kind), next,       \
                      KIVO_GO_ON_WHILE(kind, x, *limitAt))
#define KIVO_NEXT_SINGLE_TO(kind)                                                                                      \
    KIVO_NEXT_COUNTER(kind, Single, SingleValues,                                                                      \
                      KIVO_LIMIT_OF_TYPE(kind, Single, SingleValues) KIVO_FLOATING_SUM(kind),                          \
                      counter_sum(x, KIVO_OPERAND(kind, step)), KIVO_GO_ON_WHILE(kind, x, *limitAt))
#define KIVO_NEXT_DOUBLE_TO(kind)                                                                                      \
    KIVO_NEXT_COUNTER(kind, Double, DoubleValues,                                                                      \
                      KIVO_LIMIT_OF_TYPE(kind, Double, DoubleValues) KIVO_FLOATING_SUM(kind),                          \
                      counter_sum(x, KIVO_OPERAND(kind, step)), KIVO_GO_ON_WHILE(kind, x, *limitAt))
    body_rkNextWhole:
        KIVO_NEXT_WHOLE(rkNextWhole)
    body_rkNextWholeDown:
        KIVO_NEXT_WHOLE(rkNextWholeDown)
    body_rkNextSingle:
        KIVO_NEXT_SINGLE(rkNextSingle)
    body_rkNextSingleDown:
        KIVO_NEXT_SINGLE(rkNextSingleDown)
    body_rkNextWholeBy:
        KIVO_NEXT_WHOLE_BY(rkNextWholeBy)
    body_rkNextWholeByDown:
        KIVO_NEXT_WHOLE_BY(rkNextWholeByDown)
    body_rkNextSingleBy:
        KIVO_NEXT_SINGLE_BY(rkNextSingleBy)
    body_rkNextSingleByDown:
        KIVO_NEXT_SINGLE_BY(rkNextSingleByDown)
    body_rkGotoLine:
        // The jump reads the interrupt word, and a full stack fails here as its push
        // would: either leaves the jump as it is. Else the run goes on after the line's
        // beginning.
        if (KIVO_EVENT_WAITS() || KIVO_FULL_FOR(rkGotoLine)) [[unlikely]]
            KIVO_FALL_BACK(rkGotoLine);
        KIVO_GO_TO(KIVO_TARGET(rkGotoLine, after));
    body_rkResume:
        // The end of a block's codes laid out away from the line: on at the code after
        // them, as the step from the last of them would go on.
        rp = KIVO_TARGET(rkResume, next);
        KIVO_DISPATCH();
    body_rkNextDouble:
        KIVO_NEXT_DOUBLE(rkNextDouble)
    body_rkNextDoubleDown:
        KIVO_NEXT_DOUBLE(rkNextDoubleDown)
    body_rkNextDoubleBy:
        KIVO_NEXT_DOUBLE_BY(rkNextDoubleBy)
    body_rkNextDoubleByDown:
        KIVO_NEXT_DOUBLE_BY(rkNextDoubleByDown)
    body_rkNextWholeTo:
        KIVO_NEXT_WHOLE_TO(rkNextWholeTo)
    body_rkNextWholeToDown:
        KIVO_NEXT_WHOLE_TO(rkNextWholeToDown)
    body_rkNextSingleTo:
        KIVO_NEXT_SINGLE_TO(rkNextSingleTo)
    body_rkNextSingleToDown:
        KIVO_NEXT_SINGLE_TO(rkNextSingleToDown)
    body_rkNextDoubleTo:
        KIVO_NEXT_DOUBLE_TO(rkNextDoubleTo)
    body_rkNextDoubleToDown:
        KIVO_NEXT_DOUBLE_TO(rkNextDoubleToDown)
#undef KIVO_NEXT_WHOLE
#undef KIVO_NEXT_SINGLE
#undef KIVO_NEXT_DOUBLE
#undef KIVO_NEXT_WHOLE_BY
#undef KIVO_NEXT_SINGLE_BY
#undef KIVO_NEXT_DOUBLE_BY
#undef KIVO_NEXT_WHOLE_TO
#undef KIVO_NEXT_SINGLE_TO
#undef KIVO_NEXT_DOUBLE_TO
        // A limit computed before the counter is stored, as the test's codes compute it, into
        // sumLimit by `limit` (one of the two below): a variable of another type now, or a
        // limit the codes would not leave (pair_limit), leaves NEXT to its codes.
#define KIVO_NEXT_WHOLE_TO_SUM(kind, limit)                                                                            \
    KIVO_NEXT_COUNTER(kind, Int, IntValues, limit(kind, Int, IntValues, int32_t) KIVO_WHOLE_SUM(kind), next,           \
                      KIVO_GO_ON_WHILE(kind, x, sumLimit))
#define KIVO_NEXT_SINGLE_TO_SUM(kind, limit)                                                                           \
    KIVO_NEXT_COUNTER(kind, Single, SingleValues, limit(kind, Single, SingleValues, float) KIVO_FLOATING_SUM(kind),    \
                      counter_sum(x, KIVO_OPERAND(kind, step)), KIVO_GO_ON_WHILE(kind, x, sumLimit))
#define KIVO_NEXT_DOUBLE_TO_SUM(kind, limit)                                                                           \
    KIVO_NEXT_COUNTER(kind, Double, DoubleValues, limit(kind, Double, DoubleValues, double) KIVO_FLOATING_SUM(kind),   \
                      counter_sum(x, KIVO_OPERAND(kind, step)), KIVO_GO_ON_WHILE(kind, x, sumLimit))
        // Two variables of the counter's type, V + W or V - W (the planner lets neither be
        // the counter).
#define KIVO_PAIR_LIMIT(kind, Kind, values, Type)                                                                      \
    TVarInfo* const left = KIVO_OPERAND(kind, left);                                                                   \
    TVarInfo* const right = KIVO_OPERAND(kind, right);                                                                 \
    if (left->BlockKind() != TVarInfo::TBlockKind::Kind || right->BlockKind() != TVarInfo::TBlockKind::Kind)           \
        [[unlikely]]                                                                                                   \
        KIVO_FALL_BACK(kind);                                                                                          \
    Type sumLimit;                                                                                                     \
    if (!pair_limit<Mode>(left->values()[0], KIVO_OPERAND(kind, sign), right->values()[0], sumLimit)) [[unlikely]]     \
        KIVO_FALL_BACK(kind);
        // A constant and a variable of the counter's type, offset + sign * V (RunOperands.h;
        // the planner never lets V be the counter).
#define KIVO_OFFSET_LIMIT(kind, Kind, values, Type)                                                                    \
    TVarInfo* const offsetVar = KIVO_OPERAND(kind, limit);                                                             \
    if (offsetVar->BlockKind() != TVarInfo::TBlockKind::Kind) [[unlikely]]                                             \
        KIVO_FALL_BACK(kind);                                                                                          \
    Type sumLimit;                                                                                                     \
    if (!pair_limit<Mode>(KIVO_OPERAND(kind, offset), KIVO_OPERAND(kind, sign), offsetVar->values()[0], sumLimit))     \
        [[unlikely]]                                                                                                   \
        KIVO_FALL_BACK(kind);
    body_rkNextWholeToPair:
        KIVO_NEXT_WHOLE_TO_SUM(rkNextWholeToPair, KIVO_PAIR_LIMIT)
    body_rkNextWholeToPairDown:
        KIVO_NEXT_WHOLE_TO_SUM(rkNextWholeToPairDown, KIVO_PAIR_LIMIT)
    body_rkNextSingleToPair:
        KIVO_NEXT_SINGLE_TO_SUM(rkNextSingleToPair, KIVO_PAIR_LIMIT)
    body_rkNextSingleToPairDown:
        KIVO_NEXT_SINGLE_TO_SUM(rkNextSingleToPairDown, KIVO_PAIR_LIMIT)
    body_rkNextDoubleToPair:
        KIVO_NEXT_DOUBLE_TO_SUM(rkNextDoubleToPair, KIVO_PAIR_LIMIT)
    body_rkNextDoubleToPairDown:
        KIVO_NEXT_DOUBLE_TO_SUM(rkNextDoubleToPairDown, KIVO_PAIR_LIMIT)
    body_rkNextWholeToOffset:
        KIVO_NEXT_WHOLE_TO_SUM(rkNextWholeToOffset, KIVO_OFFSET_LIMIT)
    body_rkNextWholeToOffsetDown:
        KIVO_NEXT_WHOLE_TO_SUM(rkNextWholeToOffsetDown, KIVO_OFFSET_LIMIT)
    body_rkNextSingleToOffset:
        KIVO_NEXT_SINGLE_TO_SUM(rkNextSingleToOffset, KIVO_OFFSET_LIMIT)
    body_rkNextSingleToOffsetDown:
        KIVO_NEXT_SINGLE_TO_SUM(rkNextSingleToOffsetDown, KIVO_OFFSET_LIMIT)
    body_rkNextDoubleToOffset:
        KIVO_NEXT_DOUBLE_TO_SUM(rkNextDoubleToOffset, KIVO_OFFSET_LIMIT)
    body_rkNextDoubleToOffsetDown:
        KIVO_NEXT_DOUBLE_TO_SUM(rkNextDoubleToOffsetDown, KIVO_OFFSET_LIMIT)
#undef KIVO_NEXT_WHOLE_TO_SUM
#undef KIVO_NEXT_SINGLE_TO_SUM
#undef KIVO_NEXT_DOUBLE_TO_SUM
#undef KIVO_PAIR_LIMIT
#undef KIVO_OFFSET_LIMIT
        // NEXT of a loop whose body has no codes: nothing but this NEXT runs between two
        // passes, so what its checks ask (the stack's room, the counter's type, the limit's
        // type and place) holds until the loop ends or the interrupt word is set, and the
        // passes go round here. Each reads the word where the pass's landing on its body, this
        // NEXT, would; a set word goes there, and the NEXT's checks see it. `once` asks what
        // the limit needs, `check`, `sum` and `limit` are the kind's as above.
#define KIVO_NEXT_IDLE(kind, Kind, values, once, check, sum, limit)                                                    \
    {                                                                                                                  \
        TVarInfo* v = KIVO_OPERAND(kind, var);                                                                         \
        if (KIVO_EVENT_WAITS() || !ValueStack.RoomFor(KIVO_ROOM(kind)) ||                                              \
            v->BlockKind() != TVarInfo::TBlockKind::Kind) [[unlikely]]                                                 \
            KIVO_FALL_BACK(kind);                                                                                      \
        once;                                                                                                          \
        auto& x = v->values()[0];                                                                                      \
        do {                                                                                                           \
            check;                                                                                                     \
            LoopNote<Mode>(v, 0);                                                                                      \
            x = sum;                                                                                                   \
            if (!counter_goes_on<!next_counts_down(kind)>(x, limit)) [[unlikely]] {                                    \
                rp = KIVO_TARGET(kind, exit);                                                                          \
                KIVO_DISPATCH();                                                                                       \
            }                                                                                                          \
        } while (!KIVO_EVENT_WAITS());                                                                                 \
        KIVO_GO_TO(KIVO_TARGET(kind, body));                                                                           \
    }
#define KIVO_NEXT_WHOLE_IDLE(kind, once, limit)                                                                        \
    KIVO_NEXT_IDLE(kind, Int, IntValues, once, KIVO_WHOLE_SUM(kind), next, limit)
#define KIVO_NEXT_FLOATING_IDLE(kind, Kind, values, once, limit)                                                       \
    KIVO_NEXT_IDLE(kind, Kind, values, once, KIVO_FLOATING_SUM(kind), counter_sum(x, KIVO_OPERAND(kind, step)), limit)
    body_rkNextWholeIdle:
        KIVO_NEXT_WHOLE_IDLE(rkNextWholeIdle, , KIVO_OPERAND(rkNextWholeIdle, limit))
    body_rkNextWholeIdleDown:
        KIVO_NEXT_WHOLE_IDLE(rkNextWholeIdleDown, , KIVO_OPERAND(rkNextWholeIdleDown, limit))
    body_rkNextSingleIdle:
        KIVO_NEXT_FLOATING_IDLE(rkNextSingleIdle, Single, SingleValues, , KIVO_OPERAND(rkNextSingleIdle, limit))
    body_rkNextSingleIdleDown:
        KIVO_NEXT_FLOATING_IDLE(rkNextSingleIdleDown, Single, SingleValues, , KIVO_OPERAND(rkNextSingleIdleDown, limit))
    body_rkNextDoubleIdle:
        KIVO_NEXT_FLOATING_IDLE(rkNextDoubleIdle, Double, DoubleValues, , KIVO_OPERAND(rkNextDoubleIdle, limit))
    body_rkNextDoubleIdleDown:
        KIVO_NEXT_FLOATING_IDLE(rkNextDoubleIdleDown, Double, DoubleValues, , KIVO_OPERAND(rkNextDoubleIdleDown, limit))
    body_rkNextWholeToIdle:
        KIVO_NEXT_WHOLE_IDLE(rkNextWholeToIdle, KIVO_LIMIT_OF_TYPE(rkNextWholeToIdle, Int, IntValues), *limitAt)
    body_rkNextWholeToIdleDown:
        KIVO_NEXT_WHOLE_IDLE(rkNextWholeToIdleDown, KIVO_LIMIT_OF_TYPE(rkNextWholeToIdleDown, Int, IntValues), *limitAt)
    body_rkNextSingleToIdle:
        KIVO_NEXT_FLOATING_IDLE(rkNextSingleToIdle, Single, SingleValues,
                                KIVO_LIMIT_OF_TYPE(rkNextSingleToIdle, Single, SingleValues), *limitAt)
    body_rkNextSingleToIdleDown:
        KIVO_NEXT_FLOATING_IDLE(rkNextSingleToIdleDown, Single, SingleValues,
                                KIVO_LIMIT_OF_TYPE(rkNextSingleToIdleDown, Single, SingleValues), *limitAt)
    body_rkNextDoubleToIdle:
        KIVO_NEXT_FLOATING_IDLE(rkNextDoubleToIdle, Double, DoubleValues,
                                KIVO_LIMIT_OF_TYPE(rkNextDoubleToIdle, Double, DoubleValues), *limitAt)
    body_rkNextDoubleToIdleDown:
        KIVO_NEXT_FLOATING_IDLE(rkNextDoubleToIdleDown, Double, DoubleValues,
                                KIVO_LIMIT_OF_TYPE(rkNextDoubleToIdleDown, Double, DoubleValues), *limitAt)
#undef KIVO_NEXT_WHOLE_IDLE
#undef KIVO_NEXT_FLOATING_IDLE
#undef KIVO_NEXT_IDLE
#undef KIVO_LIMIT_OF_TYPE
#undef KIVO_NEXT_COUNTER
#undef KIVO_WHOLE_SUM
#undef KIVO_FLOATING_SUM
#undef KIVO_COMPUTED_LIMIT_TEST
#undef KIVO_GO_ON_WHILE

    finished:;
    } catch (...) {
        if (rp != nullptr) PC = base + rp->code;
        throw;
    }
    PC = rp != nullptr ? base + rp->code : PC;
#undef KIVO_DISPATCH
#undef KIVO_RUN_BODY
#undef KIVO_SET_POLLING
#undef KIVO_NEXT
#undef KIVO_STEP_OVER
#undef KIVO_STEP_ON
#undef KIVO_GO_TO
#undef KIVO_TARGET
#undef KIVO_FALL_BACK
#undef KIVO_OPERAND
#undef KIVO_JUMP_TO
#undef KIVO_ROOM
#undef KIVO_FULL_FOR
#undef KIVO_INT_OP
#undef KIVO_FLOAT_OP
#undef KIVO_DIV_CHECK
#undef KIVO_INT_DIV_OP
#undef KIVO_HAND_OVER_AT
#undef KIVO_HAND_OVER
#undef KIVO_NUMBER_FUNCTION
#undef KIVO_GO_ON_AFTER_PC
#undef KIVO_LAND
#undef KIVO_HAND_OVER_AND_GO_ON
#undef KIVO_PUSH_LEFT_OFF
#undef KIVO_FIND_ELEMENT
#undef KIVO_FALSE_JUMP
}
#undef KIVO_EVENT_WAITS
#undef KIVO_EVENT_WORD

#if KIVO_THREADED_DISPATCH
#pragma GCC diagnostic pop
#endif
#undef KIVO_THREADED_DISPATCH
