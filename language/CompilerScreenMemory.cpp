// DEF SEG and PEEK, which read the text screen's memory: the codes from segment
// &HA000, the attributes from &HA200 (the machine's TextScreenMemory.h). The note
// before the run names each DEF SEG to another segment and each PEEK that reads
// nothing: a DEF SEG whose operand is a constant segment of the screen's memory, or 0
// (the run's first, where PEEK's address is all of it), is no idle statement; a PEEK
// is none when the program sets the screen's segment, or when its operand is a
// constant address of the screen's memory.

#include <cmath>
#include <optional>
#include <vector>

#include "language/Compiler.h"
#include "language/IdleStatements.h"
#include "language/MidCode.h"

namespace {

constexpr int64_t kFirstScreenSegment = 0xA000;
constexpr int64_t kLastScreenSegment = 0xA3FF;
constexpr double kFirstScreenAddress = 0xA0000;
constexpr double kLastScreenAddress = 0xA3FFF;

// The value of the constant that the codes from `start` push, when they push one and
// do nothing else (the function's own code left out by `tail`).
std::optional<double> constant_since(const TMidCode& midCode, int32_t start, int32_t tail)
{
    if (static_cast<int32_t>(midCode.Codes.size()) - tail != start + 1) return std::nullopt;
    const TVMCode& code = midCode.Codes[static_cast<std::size_t>(start)];
    switch (code.Cmd) {
    case vcBPushInt: return code.Operand.Long;
    case vcBPushFloat: return code.Operand.Single;
    case vcBPushDouble: return code.Operand.Double;
    default: return std::nullopt;
    }
}

}  // namespace

TToken TCompiler::GenFuncPeek(const TToken& keyword, TTokenKind* type)
{
    const int32_t start = NextCodeIndex();
    const TToken token = GenFuncSpecifyArgAndRet(keyword, vcPeek, tkInt, tkInt, type);
    NotePeek(start);
    return token;
}

void TCompiler::NoteSegment(int32_t start)
{
    const std::optional<double> segment = constant_since(*MidCode, start, 0);
    if (segment && *segment == 0) return;
    // A segment past &H7FFF is written as a negative integer as often as not.
    const int64_t word = segment ? static_cast<int64_t>(std::floor(*segment)) & 0xFFFF : -1;
    if (word >= kFirstScreenSegment && word <= kLastScreenSegment) {
        mScreenSegmentSet = true;
        return;
    }
    NoteIdle(TIdleForm::Statement, vcDefSeg);
}

void TCompiler::NotePeek(int32_t start)
{
    const std::optional<double> address = constant_since(*MidCode, start, 1);
    if (address && *address >= kFirstScreenAddress && *address <= kLastScreenAddress) return;
    NoteIdle(TIdleForm::Function, vcPeek);
}

void TCompiler::ForgetPeeksUnderScreenSegment()
{
    if (!mScreenSegmentSet) return;
    std::erase_if(mIdleUses, [](const TIdleUse& use) { return use.Row->Code == vcPeek; });
}
