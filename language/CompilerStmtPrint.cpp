// PRINT, WRITE, their file forms PRINT #n and WRITE #n, PRINT USING, and (old
// listings) PRINT #n, USING.
//
// Each item is a statement record of its own: a value item pushes its value and
// prints it, a separator pushes its marker (the machine moves to the next zone
// or writes the WRITE separator), and the line end is one more record with its
// flag set. In a file form the file number is pushed before every record. LPRINT
// and LPRINT USING (old listings) compile as PRINT and PRINT USING with codes of
// their own.

#include "language/CompileErrorKeys.h"
#include "language/Compiler.h"
#include "language/CompilerStmtSupport.h"
#include "language/MidCode.h"

using namespace compiler_stmt;

TToken TCompiler::GenProcPrint(const TToken& keyword)
{
    return GenProcPrintWrite(keyword, vcPrint);
}

TToken TCompiler::GenProcWrite(const TToken& keyword)
{
    return GenProcPrintWrite(keyword, vcWrite);
}

TToken TCompiler::GenProcPrintWrite(const TToken& /*keyword*/, TVMCodeCmd code)
{
    TToken token = Token();
    if (IsWord(token, "USING")) {
        if (code == vcLprint) return GenProcPrintUsing(token, vcLprintUsing);
        if (code != vcPrint) RaiseCompileError(CE_SYNTAX_ERR);
        return GenProcPrintUsing(token);
    }

    bool lineEnd = true;
    bool firstItem = true;
    bool fileForm = false;
    TFileNumber fileNumber;
    auto pushFileNumber = [&] {
        if (fileForm) PushFileNumber(fileNumber);
    };

    for (; !IsMultiExprEndToken(token); firstItem = false) {
        // USING only opens the statement, or under the old-listings setting follows the
        // file number; it is never taken for a variable.
        if (IsWord(token, "USING")) RaiseCompileError(CE_SYNTAX_ERR);

        if (IsValueStartToken(token)) {
            lineEnd = true;
            pushFileNumber();
            const int32_t start = NextCodeIndex();
            TTokenKind type;
            token = GenExpr(token, false, &type);
            RequireCodeSince(*this, start, CE_SYNTAX_ERR);
            AddCode(code, false);
        } else if (token.kind == tkFileNum || (mOldListings && IsFileNumberSign(token))) {
            if (!firstItem || code == vcLprint) RaiseCompileError(CE_SYNTAX_ERR);
            code = code == vcPrint ? vcPrintSh : vcWriteSh;
            fileForm = true;
            if (mOldListings) {
                token = CheckComma(GenOldFileNumberHeld(token, &fileNumber));
            } else {
                fileNumber.Constant = FileNumberOf(token);
                token = CheckComma(Token());
            }
            // Old listings write a formatted line to a file as PRINT USING shows it.
            if (mOldListings && IsWord(token, "USING")) {
                pushFileNumber();
                return GenProcPrintUsing(token, vcPrintShUsing);
            }
        } else if (token.kind == tkComma || token.kind == tkSemiColon) {
            lineEnd = false;
            const bool printSemiColon =
                token.kind == tkSemiColon && (code == vcPrint || code == vcPrintSh || code == vcLprint);
            if (!printSemiColon) {
                pushFileNumber();
                AddCode(vcBPushSpecial, static_cast<int32_t>(token.kind));
                AddCode(code, false);
            }
            token = Token();
        } else {
            RaiseCompileError(CE_SYNTAX_ERR);
        }
    }

    if (lineEnd) {
        pushFileNumber();
        AddCode(code, true);
    } else if (code == vcWrite || code == vcWriteSh) {
        RaiseCompileError(CE_SYNTAX_ERR);  // WRITE may not end with a separator
    }
    if (code == vcPrint || code == vcWrite) AddCode(vcBUpdateScreen);
    return token;
}

// A format written as a text, kept for the note before the run.
void TCompiler::NoteUsingFormat(const TVMCode& pushed)
{
    if (pushed.Cmd != vcBPushString || pushed.Operand.Text == nullptr) return;
    mUsingFormats.push_back({pushed.Operand.Text, CurLineNumText});
}

// PRINT USING format; values. The format and the place reached in it (0 at first)
// stay on the stack while the values are reckoned: each value is printed by its code
// as soon as it is on the stack, so that an error in a later one leaves the fields
// before it printed. The end code takes the two off and ends the line.
TToken TCompiler::GenProcPrintUsing(const TToken& /*keyword*/, TVMCodeCmd code)
{
    TTokenKind formatType;
    const int32_t start = NextCodeIndex();
    TToken token = GenExpr(Token(), false, &formatType);
    if (formatType != tkString) RaiseCompileError(CE_TYPE_MISMATCH_ARG);
    if (code == vcPrintUsing && NextCodeIndex() == start + 1)
        NoteUsingFormat(MidCode->Codes[static_cast<size_t>(start)]);
    token = CheckSemiColon(token);
    AddCode(vcBPushInt, int32_t{0});

    const TVMCodeCmd itemCode = code == vcLprintUsing    ? vcLprintUsingItem
                                : code == vcPrintShUsing ? vcPrintShUsingItem
                                                         : vcPrintUsingItem;
    int32_t count;
    TTokenKind lastSeparator;
    token = GenMultiExpr(token, &count, &lastSeparator, [&] { AddCode(itemCode); });
    if (count == 0) RaiseCompileError(CE_ILL_FUNC_CALL);
    AddCode(code, lastSeparator != tkSemiColon);
    return token;
}
