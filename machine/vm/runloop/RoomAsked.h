#pragma once
// The room a block asks of the value stack before its fast path: its kind's row of
// RunRooms.h, which each block's body reads through KIVO_ROOM_ASKED, KIVO_STACK_FULL_FOR
// or KIVO_ROOM_OF_OWN_PUSH and no other way. A checked build (one without NDEBUG, as the
// sanitizers' test build is) notes there which kind's room the run code being run
// asked, so that a test can run every block and require each to ask its own row. With
// NDEBUG the macros are the row and the stack's own test, token for token: the dispatch
// loop's code, which moves with the least change to what the compiler is given (an
// inlined function that only returns the row moved its layout), stays what it was.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "machine/runplan/RunCode.h"
#include "machine/runplan/RunKinds.h"
#include "machine/runplan/RunRooms.h"
#include "machine/vm/ValueStack.h"

// Every row's room is tested by the stack's one compare for a block's room; a larger one
// would take the exact test, a subtraction more on every pass.
static_assert(
    [] {
        for (size_t kind = 0; kind < std::size(RUN_KIND_ROWS); ++kind)
            if (room_of(kind) > TValueStack::BLOCK_ROOM) return false;
        return true;
    }(),
    "a block asks more room than TValueStack::BLOCK_ROOM");

namespace rooms_asked {

#ifdef NDEBUG
inline constexpr bool NOTED = false;
#else
inline constexpr bool NOTED = true;
#endif

inline constexpr size_t KINDS = std::size(RUN_KIND_ROWS);

// For each kind of run code and each kind, whether a run code of the first asked the
// room of the second since the last clear. Machines on other threads may note at the
// same time: each mark is an atomic of its own.
inline std::atomic<bool> marks[KINDS][KINDS];

inline void note(uint8_t running, uint8_t kind)
{
    if (running < KINDS && kind < KINDS) marks[running][kind].store(true, std::memory_order_relaxed);
}

inline bool asked(uint8_t running, uint8_t kind)
{
    return marks[running][kind].load(std::memory_order_relaxed);
}

inline void clear()
{
    for (auto& row : marks)
        for (auto& mark : row) mark.store(false, std::memory_order_relaxed);
}

}  // namespace rooms_asked

// The room `kind` asks, asked by the run code `running`.
template <TRunKind kind>
[[gnu::always_inline]] inline size_t room_asked([[maybe_unused]] const TRunCode& running)
{
    if constexpr (rooms_asked::NOTED) rooms_asked::note(running.kind, kind);
    return ROOM_OF<kind>;
}

// A room of one asked as a stack that is not full: the next push then needs no more
// storage, so it fits under the limit, and the test is one compare of two pointers.
template <TRunKind kind>
[[gnu::always_inline]] inline bool stack_full_for(const TValueStack& stack, [[maybe_unused]] const TRunCode& running)
{
    static_assert(ROOM_OF<kind> == 1, "a stack not full has room for one entry");
    if constexpr (rooms_asked::NOTED) rooms_asked::note(running.kind, kind);
    return stack.Full();
}

// A room of one that the block's own push asks: it pushes its one entry where its codes
// make their first push, so it fails where they would.
template <TRunKind kind>
[[gnu::always_inline]] inline void room_of_own_push([[maybe_unused]] const TRunCode& running)
{
    static_assert(ROOM_OF<kind> == 1, "the block's one push stands for its codes' first");
    if constexpr (rooms_asked::NOTED) rooms_asked::note(running.kind, kind);
}

#ifdef NDEBUG
#define KIVO_ROOM_ASKED(kind, running) ROOM_OF<kind>
#define KIVO_STACK_FULL_FOR(kind, stack, running) (stack).Full()
#define KIVO_ROOM_OF_OWN_PUSH(kind, running)                                                                           \
    static_assert(ROOM_OF<kind> == 1, "the block's one push stands for its codes' first")
#else
#define KIVO_ROOM_ASKED(kind, running) room_asked<kind>(running)
#define KIVO_STACK_FULL_FOR(kind, stack, running) stack_full_for<kind>(stack, running)
#define KIVO_ROOM_OF_OWN_PUSH(kind, running) room_of_own_push<kind>(running)
#endif
