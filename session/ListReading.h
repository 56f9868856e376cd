#pragma once
// A list's lines as the compile of a run reads them, for the commands that change
// line numbers (Renumber): they ask the compile, never read a line their own way.
// The compile goes on past the lines that do not compile (see
// TCompiler::SetReadEveryLine), and tells where an error stopped it early.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "language/Compiler.h"

// A jump operand of the compile's reading: where it begins in the text read.
struct TJumpAt {
    size_t Offset = 0;
    TCompiler::TJumpOperand Operand;
};

struct TListReading {
    std::vector<TJumpAt> Jumps;            // in the order of the text
    std::vector<std::string> FaultyLines;  // the numbers of the lines that do not compile, each once
    int32_t StoppedAtLine = -1;            // the line (from 0) where an error stopped the compile, or -1
    std::string StopError;                 // that error's words
    bool StoppedEarly() const { return StoppedAtLine >= 0; }
};

// The reading of `text` (up to a NUL) with the old-listings setting on or off.
TListReading read_list_as_compiled(std::string_view text, bool oldListings);
