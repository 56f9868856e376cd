// DATA, READ and RESTORE. The items stay in the code vector as vcData codes, one per
// item; READ walks the code forward from its read position to find the next one, so
// items are read in the order of the program list wherever they stand.

#include <string_view>

#include "language/MidCode.h"
#include "language/VarInfo.h"
#include "machine/text/BasicNumberParse.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "machine/vm/VMachine.h"

namespace {

// Whether a DATA item reads whole as a number: blanks around it, nothing at all, a
// decimal number with a type sign after it, or a number in &H or &O form.
bool item_is_number(std::string_view item)
{
    const std::size_t first = item.find_first_not_of(' ');
    if (first == std::string_view::npos) return true;
    item = item.substr(first, item.find_last_not_of(' ') - first + 1);
    if (item[0] == '&') return item.find_first_not_of("0123456789ABCDEFabcdefHhOo", 1) == std::string_view::npos;
    std::size_t length = parse_basic_number(item).length;
    if (length < item.size() && (item[length] == '%' || item[length] == '!' || item[length] == '#')) ++length;
    return length > 0 && length == item.size();
}

}  // namespace

void TVMachine::InitFuncTableData(TFuncTable& t)
{
    using M = TVMachine;
    t.Set({
        {vcData, &M::ExeBasicData},
        {vcRead, &M::ExeBasicRead},
        {vcRestore, &M::ExeBasicRestore},
    });
}

void TVMachine::ExeBasicData(const TVMCode*)
{
    // Met in the flow of the program, the statement's items are skipped.
    const TVMCode* const last = LastCode();
    while (PC < last && (PC + 1)->Cmd == vcData) ++PC;
}

void TVMachine::ExeBasicRead(const TVMCode* code)
{
    const int32_t n = code->Operand.Long;
    std::vector<TStackData> vars;
    std::vector<int32_t> counts;
    SheltVar(n, &vars, &counts);
    const std::vector<TVMCode>& codes = MidCode->Codes;
    for (int32_t i = 0; i < n; ++i) {
        while (static_cast<size_t>(DataPos) < codes.size() && codes[static_cast<size_t>(DataPos)].Cmd != vcData)
            ++DataPos;
        if (static_cast<size_t>(DataPos) >= codes.size()) throw RuntimeException2(RTE_OUT_OF_DATA);
        const char* item = codes[static_cast<size_t>(DataPos)].Operand.Text;
        std::string text = item != nullptr ? item : "";
        // Under the old-listings setting a quoted item keeps its opening quote
        // (CompilerStmtData.cpp).
        const bool quoted = mOldListings && !text.empty() && text[0] == '"';
        if (quoted) text.erase(0, 1);
        // The reference the item goes to: its variable's entry, under its subscripts.
        const TVarInfo* target = StackVarInfo(vars[vars.size() - 1 - static_cast<size_t>(counts.back())]);
        const bool forNumber = target != nullptr && target->VarType != tkString;
        // A number past a floating range is Overflow in the DATA line, the item
        // still unread and the variable as it was, as in the Microsoft family.
        if (forNumber && !quoted && ItemPastRange(text, target->VarType)) ThrowInDataLine(RTE_OVERFLOW);
        // Under the old-listings setting a number read from an item that is none, or
        // from a quoted one ("" and "5" alike), is a Syntax error in the DATA line
        // (RESUME NEXT goes on after the READ, the item still unread), once what an
        // unquoted item began with, or 0 for a quoted one, is stored, as in the
        // Microsoft family.
        AssignInputDatas({quoted && forNumber ? std::string() : text}, &vars, &counts);
        if (mOldListings && forNumber && (quoted || !item_is_number(text))) ThrowInDataLine(RTE_SYNTAX_ERROR);
        ++DataPos;
    }
}

void TVMachine::ThrowInDataLine(const char* key)
{
    const int32_t dataLine = LineAt(DataPos);
    const TException e = RuntimeExceptionIn(key, dataLine);
    RaisedInLine = dataLine;
    throw e;
}

void TVMachine::ExeBasicRestore(const TVMCode* code)
{
    if (!OperandFlag(code)) {
        DataPos = 1;
        return;
    }
    const TStackData target = Pop();
    int32_t index = 0;
    switch (target.type) {
    case sdLong:
    case sdSingle:
    case sdDouble: {
        const auto found = MidCode->LineNumMap.find(StackInt(target));
        if (found != MidCode->LineNumMap.end()) index = found->second;
        if (index == 0) throw RuntimeException2(RTE_UNDEFINED_LINE_NUMBER);
        break;
    }
    case sdString: {
        const auto found = MidCode->LabelMap.find(target.CString());
        if (found != MidCode->LabelMap.end()) index = found->second;
        if (index == 0) throw RuntimeException2(RTE_UNDEFINED_LABEL);
        break;
    }
    default: return;
    }
    // The next READ searches from the target code itself, so a line without DATA
    // leads to the first item after it.
    DataPos = index;
}
