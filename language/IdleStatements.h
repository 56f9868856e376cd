#pragma once
// The statements and functions that the dialect accepts and that do nothing, one row
// a line (IdleStatements.cpp), with what the old-listings setting does to them. The
// compiler notes each one a program uses, with the line it is first used in, and the
// run is preceded by one note naming them (idle_note).

#include <cstdint>
#include <string>
#include <vector>

#include "language/VMCodeCmd.h"

enum class TIdleForm : uint8_t {
    Statement,  // the keyword begins a statement
    Function,   // the keyword is a function in an expression
    OnEvent,    // ON keyword ...: the event traps of ERROR, COM and PEN
};

struct TIdleRow {
    TIdleForm Form;
    TVMCodeCmd Code;
    const char* Name;  // as the note names it
    bool WorksWithOldListings;
};

// One idle statement a program uses: its row and the line it is first used in (the
// line number's text; empty in a line without a number).
struct TIdleUse {
    const TIdleRow* Row;
    std::string Line;
};

// A PRINT USING format written as a text, and the line it is first used in.
struct TUsingFormatUse {
    std::string Format;
    std::string Line;
};

namespace idle_statements {

const std::vector<TIdleRow>& Rows();
// The row of the keyword `code` in `form`; null when it is no idle statement.
const TIdleRow* Find(TIdleForm form, TVMCodeCmd code);

}  // namespace idle_statements

// The note before a run: "ON ERROR GOTO (line 120) and DRAW (line 300) do nothing
// here; the old-listings setting makes ON ERROR GOTO work". With the setting on it
// says only what does nothing. Empty when nothing is used.
std::string idle_note(const std::vector<TIdleUse>& uses, bool oldListings);
