#pragma once
// The room a block asks of the value stack before its fast path runs, one row a kind:
// at least the most entries its plain codes would hold at once above the depth it starts
// at; for a kind that leaves entries off the stack, of the codes up to and including
// the kind that takes them up. With less room the block falls back and its plain codes
// run, and fail where they fail; with that room none of them can, so the block, which
// pushes no more than they would, cannot either. Falling back is exact, so a room larger
// than the codes need costs nothing but the fast path near the limit; the run plan's test
// follows every planned block's codes and checks that their peak fits its row, and the
// rooms' test runs a program for every row that takes its kind's codes to their deepest.
// A block's body reads its row through machine/vm/runloop/RoomAsked.h, which checked
// builds note.
//
// A kind whose codes' peak depends on the program (one that leaves entries off, whose
// value is any codes up to the taker) is planned only where the planner finds that peak
// within its room (TRunPlanner::PlainFits); its room is set to hold what programs write.

#include <cstddef>

#include "machine/runplan/RunKinds.h"

// The room a kind that leaves entries off asks: its own entries and a value of a few
// operators, far more than a statement of a loop takes. Seven, not eight: the room's
// bytes (seven entries of 16) then fit the one-byte operand of the loop's compare, and
// the longer compare of eight moved the loop's code so that ahl ran 3% slower.
constexpr size_t LEFT_OFF_ROOM = 7;

// clang-format off
//    kind                      room                 what holds it
#define KIVO_RUN_ROOMS(X) \
    X(rkGotoLine,               1)                   /* the line's push: a stack not full */ \
    X(rkNextStep,               1)                   /* the label's push, as rkGotoLine; the step asks its own */ \
    X(rkForStep,                6)                   \
    X(rkForTest,                6)                   \
    X(rkNextWhole,              6)                   /* the step's and the test's codes */ \
    X(rkNextSingle,             6)                   \
    X(rkNextWholeBy,            6)                   \
    X(rkNextSingleBy,           6)                   \
    X(rkNextDouble,             6)                   \
    X(rkNextDoubleBy,           6)                   \
    X(rkNextWholeTo,            6)                   \
    X(rkNextSingleTo,           6)                   \
    X(rkNextDoubleTo,           6)                   \
    X(rkNextWholeDown,          6)                   \
    X(rkNextSingleDown,         6)                   \
    X(rkNextWholeByDown,        6)                   \
    X(rkNextSingleByDown,       6)                   \
    X(rkNextDoubleDown,         6)                   \
    X(rkNextDoubleByDown,       6)                   \
    X(rkNextWholeToDown,        6)                   \
    X(rkNextSingleToDown,       6)                   \
    X(rkNextDoubleToDown,       6)                   \
    X(rkNextWholeToPair,        6)                   \
    X(rkNextSingleToPair,       6)                   \
    X(rkNextDoubleToPair,       6)                   \
    X(rkNextWholeToPairDown,    6)                   \
    X(rkNextSingleToPairDown,   6)                   \
    X(rkNextDoubleToPairDown,   6)                   \
    X(rkNextWholeToOffset,      6)                   \
    X(rkNextSingleToOffset,     6)                   \
    X(rkNextDoubleToOffset,     6)                   \
    X(rkNextWholeToOffsetDown,  6)                   \
    X(rkNextSingleToOffsetDown, 6)                   \
    X(rkNextDoubleToOffsetDown, 6)                   \
    X(rkNextWholeIdle,          6)                   \
    X(rkNextSingleIdle,         6)                   \
    X(rkNextDoubleIdle,         6)                   \
    X(rkNextWholeToIdle,        6)                   \
    X(rkNextSingleToIdle,       6)                   \
    X(rkNextDoubleToIdle,       6)                   \
    X(rkNextWholeIdleDown,      6)                   \
    X(rkNextSingleIdleDown,     6)                   \
    X(rkNextDoubleIdleDown,     6)                   \
    X(rkNextWholeToIdleDown,    6)                   \
    X(rkNextSingleToIdleDown,   6)                   \
    X(rkNextDoubleToIdleDown,   6)                   \
    X(rkEqualIntConstFJmp,      1)                   /* the constant's push, as rkGotoLine */ \
    X(rkNoteqIntConstFJmp,      1)                   \
    X(rkLtIntConstFJmp,         1)                   \
    X(rkLeIntConstFJmp,         1)                   \
    X(rkGtIntConstFJmp,         1)                   \
    X(rkGeIntConstFJmp,         1)                   \
    X(rkEqualVarConstFJmp,      3)                   \
    X(rkNoteqVarConstFJmp,      3)                   \
    X(rkLtVarConstFJmp,         3)                   \
    X(rkLeVarConstFJmp,         3)                   \
    X(rkGtVarConstFJmp,         3)                   \
    X(rkGeVarConstFJmp,         3)                   \
    X(rkSkipVarRef,             LEFT_OFF_ROOM)       \
    X(rkReadTextLater,          LEFT_OFF_ROOM)       \
    X(rkCountedSpan,            4)                   \
    X(rkCountedSpanJoin,        4)                   \
    X(rkStoreSpans,             6)                   /* the reference, and a part's codes over the text */ \
    X(rkCountedInstr,           4)                   \
    X(rkLenOfText,              1)                   /* its own push fails as the marker's would */ \
    X(rkInstrOfTexts,           3)                   \
    X(rkUpdatePlain,            4)                   \
    X(rkCountWhole,             4)                   \
    X(rkCountSingle,            4)                   \
    X(rkUpdateByVar,            4)                   \
    X(rkAppendPlain,            5)                   \
    X(rkJoinPlain,              4)                   \
    X(rkAppendLater,            LEFT_OFF_ROOM)       \
    X(rkLoadElement,            3)                   \
    X(rkStoreElementRef,        LEFT_OFF_ROOM)       \
    X(rkCopyElement,            5)                   \
    X(rkStoreVarElement,        5)                   \
    X(rkMoveElement,            6)                   \
    X(rkElementsCompareFJmp,    5)                   \
    X(rkElementConstCompareFJmp,4)                   \
    X(rkStoreConstIntoElement,  4)
// clang-format on

// A kind's room; 0 for a kind without a row (a single code, a plain pair, a kind that
// takes entries up, whose room the kind that left them asked).
constexpr size_t room_of(size_t kind)
{
    switch (kind) {
#define KIVO_RUN_ROOM_CASE(kind, room)                                                                                 \
    case kind: return room;
        KIVO_RUN_ROOMS(KIVO_RUN_ROOM_CASE)
#undef KIVO_RUN_ROOM_CASE
    default: return 0;
    }
}

// The room a block's body asks: a constant, and only of a kind with a row.
template <TRunKind kind>
requires(room_of(kind) != 0) inline constexpr size_t ROOM_OF = room_of(kind);
