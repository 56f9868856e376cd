#pragma once
// The machine's interrupt requests: the bits of the request word that other threads
// set and the dispatch loop reads, the states of an event's trap, and a trap
// subroutine in progress.

#include <cstdint>

// One trap subroutine in progress: the bit of its event and the number of value-stack
// entries before its return position was pushed.
struct TIrInfo {
    uint32_t Mask;
    long Depth;
};

// Interrupt request bits.
enum : uint32_t {
    IR_TERMINATE = 0x1,
    IR_SPEED_CONTROL = 0x2,
    IR_WRITE_OUT = 0x4,  // the host's tick: write out what the files keep
    IR_STOP_KEY = 0x8,
    IR_HELP_KEY = 0x10,
    IR_ON_TIME = 0x20,
    IR_FUNC_KEY_1 = 0x40,
    IR_PLAY = 0x40000,
    IR_MOUSE_MOVE = 0x200000,
    IR_MOUSE_LEFT_DOWN = 0x400000,
    IR_MOUSE_RIGHT_DOWN = 0x800000,
    IR_MOUSE_LEFT_UP = 0x1000000,
    IR_MOUSE_RIGHT_UP = 0x2000000,
};

// Trap states.
enum : uint8_t { IR_STATE_OFF = 0, IR_STATE_STOP = 1, IR_STATE_ON = 2 };
