#pragma once
// The messages from the debugging machine to the debug view, and their fields; and
// what the view asks of the machine in return (TDebugControl).
//
// Every message carries the run number of the machine that sent it ("Run"), so that a
// view drops what a machine of an earlier run left in its queue. Variables travel as
// snapshots (name, element and the text of the value, read on the machine thread),
// never as pointers into the machine's storage.

#include <cstdint>
#include <string>
#include <string_view>

#include "debugger/DebugRunMode.h"
#include "platform/Message.h"

namespace debug_msg {

using platform::fourcc;

inline constexpr uint32_t CurLine = fourcc("clnc");      // a line begins; waits
inline constexpr uint32_t BreakBegun = fourcc("dbbr");   // posted
inline constexpr uint32_t CallAdded = fourcc("acsr");    // a GOSUB has jumped; waits
inline constexpr uint32_t CallRemoved = fourcc("rcsr");  // a RETURN was performed; waits
inline constexpr uint32_t VarsUpdated = fourcc("uvir");  // elements were assigned; waits
inline constexpr uint32_t VarReset = fourcc("rsvr");     // an array was made; posted
inline constexpr uint32_t RunEnded = fourcc("dbed");     // posted
inline constexpr uint32_t ShowLine = fourcc("sslr");     // a run-time error's line; posted
inline constexpr uint32_t KeyWait = fourcc("dbkw");      // a keyboard read waits, or is over; posted

inline constexpr std::string_view Run = "Run";          // int64
inline constexpr std::string_view LineNum = "LineNum";  // int32
// With 'clnc', 'dbbr' and a break point: how many lines of the same number the program
// as compiled has after this one (absent: none). A list may write a number on more
// than one line, and the lines are told apart by it, counted from the last, which is
// the one a jump to the number reaches.
inline constexpr std::string_view Later = "Later";    // int32
inline constexpr std::string_view Killed = "Killed";  // bool, only when true
// With 'dbed' of a run that a run-time error ended, or STOP: the error's line.
inline constexpr std::string_view Failed = "Failed";    // bool, only when true
inline constexpr std::string_view Broken = "Broken";    // bool, only when true (STOP)
inline constexpr std::string_view Waiting = "Waiting";  // bool ('dbkw')
// One entry per variable, in parallel: the name with its type suffix, the element
// index (0 the plain variable) and the value's text.
inline constexpr std::string_view VarName = "VarName";  // string
inline constexpr std::string_view DimIdx = "DimIdx";    // int32
inline constexpr std::string_view Value = "Value";      // string
// 'rsvr' only: the value type and the dimension sizes as the record keeps them.
inline constexpr std::string_view VarType = "VarType";  // int32
inline constexpr std::string_view DimSize = "DimSize";  // int32, one entry per dimension

// Hands each variable entry of a message to `take(name, element, value)`, in order,
// up to the first entry that lacks a field.
template <typename Take>
void for_each_value(const platform::Message& message, Take take)
{
    std::string name;
    for (int32_t i = 0; message.FindString(VarName, i, &name) == platform::kOk; ++i) {
        int32_t element = 0;
        std::string value;
        if (message.FindInt32(DimIdx, i, &element) != platform::kOk ||
            message.FindString(Value, i, &value) != platform::kOk)
            return;
        take(name, element, std::move(value));
    }
}

}  // namespace debug_msg

// What the debug view asks of a debugging machine, from the view's own thread while
// the machine runs. The run session hands it out (TRunSession::WithDebugger).
class TDebugControl {
public:
    // The number that tags the machine's messages ("Run").
    virtual int64_t RunNumber() const = 0;
    // The line of number `line` with `later` lines of that number after it (see
    // "Later"); TBreakPointSet::EVERY_LINE for each line of the number.
    virtual void AddBreakPoint(int32_t line, int32_t later) = 0;
    virtual void RemoveBreakPoint(int32_t line, int32_t later) = 0;
    // The mode for the machine from now on; resets the call depth.
    virtual void SetDebugRunMode(TDebugRunMode mode) = 0;
    // Lets a machine that waits in a break go on.
    virtual void Unbreak() = 0;

protected:
    ~TDebugControl() = default;
};
