// Error trapping under the old-listings setting: ON ERROR GOTO, RESUME, ERROR, ERR and
// ERL, and the catch of a run-time error. The state lives in TErrorTrap
// (machine/errortrap/); the numbers in its table of error numbers.

#include <algorithm>

#include "language/MidCode.h"
#include "machine/errortrap/ErrorNumbers.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "machine/vm/VMachine.h"

namespace {

constexpr const char RTE_RESUME_WITHOUT_ERROR[] = "@Runtime_Err_Resume_Without_Error@";

// A target that is the number 0: GOTO 0 and RESUME 0.
bool is_line_zero(const TStackData& target)
{
    return (target.type == sdLong && target.value.l == 0) || (target.type == sdSingle && target.value.f == 0) ||
           (target.type == sdDouble && target.value.d == 0);
}

}  // namespace

void TVMachine::InitFuncTableErrorTrap(TFuncTable& t)
{
    using M = TVMachine;
    t.Set({
        {vcOnErrorGoto, &M::ExeBasicOnErrorGoto},
        {vcResume, &M::ExeBasicResume},
        {vcError, &M::ExeBasicError},
        {vcErr, &M::ExeBasicErr},
        {vcErl, &M::ExeBasicErl},
    });
}

// The handler's line is looked up now, so that a missing one fails here, as a GOTO.
// ON ERROR GOTO 0 inside the handler gives up on the error it was given: the run ends
// with that error, named in the line it happened in.
void TVMachine::ExeBasicOnErrorGoto(const TVMCode*)
{
    const TStackData target = Pop();
    if (is_line_zero(target)) {
        ErrorTrap.SetHandler(0);
        if (!ErrorTrap.InHandler()) return;
        const TException e = RuntimeExceptionIn(ErrorTrap.Key(), ErrorTrap.Line());
        // Made for its line, not for the code PC stands at: no later look gives it
        // another line, and no handler takes it.
        RaisedKey = nullptr;
        RaisedText.clear();
        throw e;
    }
    const TVMCode* const here = PC;
    ChangePC(target);
    const int32_t handler = static_cast<int32_t>(CodeIndex(PC) + 1);
    PC = here;
    ErrorTrap.SetHandler(handler);
}

// The dispatch loop goes on at the code after PC.
void TVMachine::ExeBasicResume(const TVMCode* code)
{
    TStackData target;
    const int32_t form = code->Operand.Long;
    if (form == 2) target = Pop();
    if (!ErrorTrap.Resume()) throw RuntimeException2(RTE_RESUME_WITHOUT_ERROR);
    ErrorHandlerLeft();
    if (form == 2 && !is_line_zero(target)) {
        ChangePC(target);
        return;
    }
    const int32_t index = form == 1 ? ErrorTrap.NextStatement() : ErrorTrap.FailedStatement();
    PC = MidCode->Codes.data() + index - 1;
}

void TVMachine::ExeBasicError(const TVMCode* code)
{
    const int32_t number = PopInt();
    if (number < 1 || number > 255) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    ErrorTrap.SetRaisedNumber(number);
    // A statement that does not compile carries its error as the compile found it.
    const char* failed = code->Operand.Text;
    if (failed != nullptr)
        throw RuntimeExceptionNoting(error_numbers::KeyOfNumber(number),
                                     "The statement does not compile: " + std::string(failed));
    throw RuntimeException2(error_numbers::KeyOfNumber(number));
}

void TVMachine::ExeBasicErr(const TVMCode*)
{
    PushInt(ErrorTrap.Number());
}

void TVMachine::ExeBasicErl(const TVMCode*)
{
    PushInt(ErrorTrap.Line());
}

int32_t TVMachine::StatementStart(int32_t index) const
{
    const std::set<int32_t>& starts = MidCode->StatementBeginSet;
    auto at = starts.upper_bound(index);
    return at == starts.begin() ? 1 : *std::prev(at);
}

// The next statement begins at the next statement start or line beginning, whichever
// comes first; after the last statement the run goes on at the program's end.
int32_t TVMachine::NextStatementStart(int32_t index) const
{
    // An error in an IF's condition goes on where the compiler says.
    const auto afterIf = MidCode->IfResumeNext.find(StatementStart(index));
    if (afterIf != MidCode->IfResumeNext.end()) return afterIf->second;
    const std::vector<TVMCode>& codes = MidCode->Codes;
    const std::set<int32_t>& starts = MidCode->StatementBeginSet;
    for (size_t i = static_cast<size_t>(index) + 1; i < codes.size(); ++i) {
        if (codes[i].Cmd == vcBLineBegin || starts.count(static_cast<int32_t>(i)) != 0) return static_cast<int32_t>(i);
    }
    return static_cast<int32_t>(codes.size() - 1);
}

bool TVMachine::CatchRunError(const TException& e)
{
    const std::optional<int32_t> raisedNumber = ErrorTrap.TakeRaisedNumber();
    // Only an error the machine made itself (its key known) is taken.
    if (RaisedKey == nullptr || e.String() != RaisedText) return false;
    const TErrorNumberRow* row = error_numbers::RowOfKey(RaisedKey);
    // ERROR n of any number may be caught; of the machine's own errors only those with
    // a number, and not the memory budget's or a fault (Break, the STOP statement's and
    // key's, has none).
    const bool trappable = raisedNumber.has_value() || (row != nullptr && row->Trappable);
    if (StopRequested()) {
        // A stop (Kill, Ctrl+C, the time-out) that comes while the handler takes every
        // error ends the run as Break, as it would have at the next code: the error met
        // meanwhile was the handler's, not the run's end.
        if (!trappable || ErrorTrap.Handler() == 0 || ErrorTrap.InHandler()) return false;
        InterruptVMTerminate();
        return true;
    }
    const int32_t number = raisedNumber ? *raisedNumber : (row != nullptr ? row->Number : 0);
    // An error in a DEF FN body belongs to the statement that called the function.
    int32_t failing = static_cast<int32_t>(CodeIndex(PC));
    if (!UserFuncStack.empty()) failing = UserFuncStack.front().ReturnIndex - 1;
    const int32_t line = RaisedInLine != 0 ? RaisedInLine : CurrentLine();
    const int32_t handler =
        ErrorTrap.Catch(number, RaisedKey, trappable, line, StatementStart(failing), NextStatementStart(failing));
    if (handler == 0) return false;
    // What the failed statement left: its values, down to the return position of the
    // subroutine it ran in, and the calls of DEF FN it was in.
    while (!ValueStack.empty() && ValueStack.back().type != sdReturn) ValueStack.pop_back();
    while (!UserFuncStack.empty()) {
        Memory.Give(UserFuncStack.back().Charged);
        UserFuncStack.pop_back();
    }
    UserFuncArgStack.clear();
    RaisedKey = nullptr;
    RaisedText.clear();
    RaisedInLine = 0;
    PC = MidCode->Codes.data() + handler;
    ErrorHandlerEntered(line);
    return true;
}
