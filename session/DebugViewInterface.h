#pragma once
// What the editor tells the debugger's view about each run. The debugger window
// implements it; until a debugger exists the editor talks to TNoDebugView.
//
// SetVMachine is called at every run with the new machine, and with null before the
// run view ends and deletes a machine, so that the view never holds a machine that
// is gone. All calls come from the main window's thread.

#include <cstdint>
#include <optional>
#include <string>

#include "debugger/ListBreakPoints.h"

class TVMachine;

// The run number of a debugging machine (TDebugControl::RunNumber); 0 for a machine
// that runs without the debugger, and for none.
int64_t debug_run_number(const TVMachine* machine);

class TDebugViewInterface {
public:
    virtual ~TDebugViewInterface() = default;

    // Forgets the variables shown (their records are about to be discarded).
    virtual void ClearVar() = 0;
    // The compiler's copy of the list that is about to run under the debugger.
    virtual void SetSrcCode(const std::string& source) = 0;
    virtual void ClearCallStack() = 0;
    // Shows the variables of the newly compiled program.
    virtual void SetVar() = 0;
    virtual void SetVMachine(TVMachine* machine) = 0;
    // A break point on the first line when the preference "BrkS" asks for it, and
    // the break points of the list.
    virtual void SetFirstBreakPoint() = 0;

    // What the editor's list is between runs: the view shows it and keeps its break
    // points with its file (debugger/ListBreakPoints.h).
    virtual void ListStateChanged(const TListState&) {}
    virtual void ListTextChanged(const std::string&) {}
    virtual void ListRenumbered(const std::string& /*before*/, const std::string& /*after*/) {}

    // The debugger's keys (debugger/DebugKeys.h), as Qt's portable text names them,
    // pressed in any window: whether the debugger takes the key now, and the press.
    // `line`: the line the window shows as current (the editor's caret), for F9.
    virtual bool TakesDebugKey(const std::string& /*keys*/) const { return false; }
    virtual void DebugKeyDown(const std::string& /*keys*/, std::optional<int32_t> /*line*/) {}
};

class TNoDebugView : public TDebugViewInterface {
public:
    void ClearVar() override {}
    void SetSrcCode(const std::string&) override {}
    void ClearCallStack() override {}
    void SetVar() override {}
    void SetVMachine(TVMachine*) override {}
    void SetFirstBreakPoint() override {}
};
