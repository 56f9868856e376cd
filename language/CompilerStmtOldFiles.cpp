// The file and printer statements of old listings, compiled only when the old-listings
// setting is on (otherwise their keywords are accepted and ignored):
//
//   KILL name$                       name, vcKill
//   NAME old$ AS new$                old, new, vcName
//   OPEN mode$, [#]n, name$[, len]   mode, n, name, len or omitted, vcOpenLetter
//   OPEN name$ AS [#]n [LEN = len]   name, n, len or omitted, vcOpenRecords
//   FIELD [#]n, w AS v$ [, ...]      n, then w and R(v$) per item, vcField (count)
//   LSET v$ = x$ / RSET v$ = x$      R(v$), x, vcLset | vcRset
//   GET [#]n[, record]               n, record, vcGet (record given)
//   PUT [#]n[, record]               n, record, vcPut (record given)
//   LLIST [from][-[to]]              vcLlist with the lines to print
//
// A file number [#]n is any numeric expression, as in PRINT #, WRITE #, INPUT #,
// LINE INPUT # and CLOSE under the setting.
//
// LPRINT and LPRINT USING share PRINT's generator.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/DecimalText.h"
#include "language/CompileErrorKeys.h"
#include "language/Compiler.h"
#include "language/CompilerStmtSupport.h"
#include "language/MidCode.h"
#include "language/OpenModes.h"

using namespace compiler_stmt;

namespace {

// The line number a program line begins with, or -1 for a line without one.
int64_t leading_line_number(std::string_view line)
{
    size_t at = 0;
    while (at < line.size() && line[at] == ' ') ++at;
    if (at == line.size() || line[at] < '0' || line[at] > '9') return -1;
    int64_t number = 0;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9' && number < 1000000000; ++at)
        number = number * 10 + (line[at] - '0');
    return number;
}

}  // namespace

TToken TCompiler::GenOldStringOperand(const TToken& first)
{
    TTokenKind type;
    const int32_t start = NextCodeIndex();
    const TToken token = GenExpr(first, false, &type);
    RequireCodeSince(*this, start, CE_MISSING_OPERAND);
    if (type != tkString) RaiseCompileError(CE_TYPE_MISMATCH_ARG);
    return token;
}

TToken TCompiler::GenOldNumberOperand(const TToken& first)
{
    TTokenKind type;
    const int32_t start = NextCodeIndex();
    const TToken token = GenExpr(first, false, &type);
    RequireCodeSince(*this, start, CE_MISSING_OPERAND);
    if (type == tkString) RaiseCompileError(CE_TYPE_MISMATCH_ARG);
    return token;
}

// A file number: any numeric expression, with or without "#", as in the Microsoft
// family (#F, #I+1, F). A "#" joined to digits is one token, the expression's first
// value (#1, #1+I).
TToken TCompiler::GenOldFileNumber(const TToken& first)
{
    return GenOldNumberOperand(IsFileNumberSign(first) ? Token() : first);
}

// The file number of a statement that pushes it before each of its records (PRINT #,
// WRITE #): a whole constant is pushed as it stands; any other value is computed once,
// into a variable of the compiler's own that the records then read.
TToken TCompiler::GenOldFileNumberHeld(const TToken& first, TFileNumber* number)
{
    const int32_t start = NextCodeIndex();
    const TToken token = GenOldFileNumber(first);
    const TVMCode& last = MidCode->Codes.back();
    if (NextCodeIndex() == start + 1 && last.Cmd == vcBPushInt) {
        number->Constant = last.Operand.Long;
        MidCode->Codes.pop_back();
        return token;
    }
    number->Held = FindVarInfo("@FILE" + std::to_string(start) + "%");
    const std::vector<TVMCode> value(MidCode->Codes.begin() + start, MidCode->Codes.end());
    MidCode->Codes.resize(static_cast<size_t>(start));
    AddVarRefMarker();
    AddCode(vcBPushVar, number->Held);
    MidCode->Codes.insert(MidCode->Codes.end(), value.begin(), value.end());
    AddCode(vcBAssignArray);
    return token;
}

void TCompiler::PushFileNumber(const TFileNumber& number)
{
    if (number.Held == nullptr) {
        AddCode(vcBPushInt, number.Constant);
        return;
    }
    AddVarRefMarker();
    AddCode(vcBLoadArray, number.Held);
}

TToken TCompiler::GenOldStringTarget(const TToken& first)
{
    if (first.kind != tkVar) RaiseCompileError(CE_SYNTAX_ERR);
    TToken token = first;
    bool lvalue = true;
    bool keepType = false;
    TTokenKind type = tkUntyped;
    GenVar(&token, &lvalue, &keepType, true, true, &type);
    if (type != tkString) RaiseCompileError(CE_TYPE_MISMATCH_ARG);
    return token;
}

TToken TCompiler::GenProcOldKill(const TToken& /*keyword*/)
{
    const TToken token = GenOldStringOperand(Token());
    AddCode(vcKill);
    return token;
}

TToken TCompiler::GenProcOldName(const TToken& /*keyword*/)
{
    TToken token = GenOldStringOperand(Token());
    if (!IsWord(token, "AS")) RaiseCompileError(CE_SYNTAX_ERR);
    token = GenOldStringOperand(Token());
    AddCode(vcName);
    return token;
}

TToken TCompiler::GenProcOldOpenLetter()
{
    TToken token = GenOldFileNumber(Token());
    token = GenOldStringOperand(CheckComma(token));
    if (token.kind == tkComma) {
        token = GenOldNumberOperand(Token());
    } else {
        AddCode(vcBPushAbbrev);
    }
    if (!IsMultiExprEndToken(token)) RaiseCompileError(CE_SYNTAX_ERR);
    AddCode(vcOpenLetter);
    return token;
}

TToken TCompiler::GenProcOldOpenRest(TToken token, int32_t mode)
{
    if (!IsWord(token, "AS")) RaiseCompileError(CE_SYNTAX_ERR);
    token = GenOldFileNumber(Token());
    const bool hasLength = IsWord(token, "LEN");
    if (hasLength) {
        token = Token();
        if (token.kind != tkEqual) RaiseCompileError(CE_NO_EQUAL);
    }
    if (mode == open_mode::NoFor) {
        if (hasLength)
            token = GenOldNumberOperand(Token());
        else
            AddCode(vcBPushAbbrev);
        if (!IsMultiExprEndToken(token)) RaiseCompileError(CE_SYNTAX_ERR);
        AddCode(vcOpenRecords);
        return token;
    }
    // A sequential file's LEN sized the PC-98's buffer: it changes nothing here.
    if (hasLength) token = SkipMultiExpr(Token());
    if (!IsMultiExprEndToken(token)) RaiseCompileError(CE_SYNTAX_ERR);
    AddCode(vcOpen, mode);
    return token;
}

TToken TCompiler::GenProcOldField(const TToken& /*keyword*/)
{
    TToken token = GenOldFileNumber(Token());
    int32_t count = 0;
    while (token.kind == tkComma) {
        token = GenOldNumberOperand(Token());
        if (!IsWord(token, "AS")) RaiseCompileError(CE_SYNTAX_ERR);
        token = GenOldStringTarget(Token());
        ++count;
    }
    if (count == 0) RaiseCompileError(CE_MISSING_OPERAND);
    if (!IsMultiExprEndToken(token)) RaiseCompileError(CE_SYNTAX_ERR);
    AddCode(vcField, count);
    return token;
}

TToken TCompiler::GenProcOldSet(TVMCodeCmd code)
{
    TToken token = GenOldStringTarget(Token());
    if (token.kind != tkEqual) RaiseCompileError(CE_NO_EQUAL);
    token = GenOldStringOperand(Token());
    AddCode(code);
    return token;
}

TToken TCompiler::GenProcOldRecord(const TToken& first, TVMCodeCmd code)
{
    TToken token = GenOldFileNumber(first);
    const bool record = token.kind == tkComma;
    if (record) token = GenOldNumberOperand(Token());
    if (!IsMultiExprEndToken(token)) RaiseCompileError(CE_SYNTAX_ERR);
    AddCode(code, record);
    return token;
}

TToken TCompiler::GenProcOldLlist(const TToken& /*keyword*/)
{
    int64_t from = 0;
    int64_t to = INT64_MAX;
    TToken token = Token();
    if (token.kind == tkInt) {
        from = leading_decimal_integer(token.text);
        to = from;
        token = Token();
    }
    if (token.kind == tkMinus) {
        to = INT64_MAX;
        token = Token();
        if (token.kind == tkInt) {
            to = leading_decimal_integer(token.text);
            token = Token();
        }
    }
    if (!IsMultiExprEndToken(token)) RaiseCompileError(CE_SYNTAX_ERR);
    const bool whole = from == 0 && to == INT64_MAX;
    std::string lines;
    std::string_view rest = SrcText != nullptr ? std::string_view(SrcText) : std::string_view();
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const int64_t number = leading_line_number(line);
        if (whole || (number >= from && number <= to)) {
            lines += line;
            lines += '\n';
        }
    }
    AddCode(vcLlist, lines);
    return token;
}
