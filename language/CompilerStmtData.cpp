// DATA, READ and RESTORE. Each DATA item becomes one vcData record holding the
// item's text; the machine steps over a run of them and READ takes them one by
// one. A raw item is the program text as written, cut at its ends, so DATA
// Hello World keeps its case and its inner blank. An apostrophe joined to the text
// before it is the item's (QUEEN'S THRONE, IT'S), with the rest of the item; one after
// a blank begins a remark. THEN, ELSE and AS end an item: the error names them.
// Under the old-listings setting an item is everything up to its comma, colon or
// line end, apostrophes and words such as AS and ELSE included, and a quoted item
// keeps its opening quote.

#include "language/Compiler.h"
#include "language/CompilerStmtSupport.h"
#include "language/MidCode.h"

#include "foundation/StringUtils.h"

#include <string>

using namespace compiler_stmt;

namespace {

// Sets the compiler's DATA mode for the items and clears it however the
// statement ends.
class TDataModeScope {
public:
    explicit TDataModeScope(TCompiler* compiler) : mCompiler(compiler) { mCompiler->SetDataMode(true); }
    ~TDataModeScope() { mCompiler->SetDataMode(false); }
    TDataModeScope(const TDataModeScope&) = delete;
    TDataModeScope& operator=(const TDataModeScope&) = delete;

private:
    TCompiler* mCompiler;
};

}  // namespace

TToken TCompiler::GenProcData(const TToken& /*keyword*/)
{
    if (mOldListings) return GenProcDataAsWritten();
    TDataModeScope dataMode(this);
    SkipSpace();
    int64_t itemStart = SrcPos;
    TToken token = Token();
    int32_t itemCount = 0;

    for (;; ++itemCount) {
        if (IsMultiExprEndToken(token)) {
            if (itemCount == 0) AddCode(vcData, std::string());  // DATA alone holds one empty item
            NameKeywordInDataItem(token);
            return token;
        }
        if (token.kind == tkString) {
            AddCode(vcData, token.text);
            itemStart = SrcPos;
            token = Token();
            if (token.kind == tkComma) token = GenProcDataComma(token, &itemStart);
        } else if (token.kind == tkComma) {
            // An empty item before this comma.
            AddCode(vcData, std::string());
            itemStart = SrcPos;
            token = Token();
            if (IsMultiExprEndToken(token)) AddCode(vcData, std::string());  // and one after it
        } else {
            int64_t itemEnd = itemStart;
            while (!IsExprEndToken(token)) {
                itemEnd = SrcPos;
                // An apostrophe right after a token of the item is part of it, and so
                // is the text after it, which a remark held before: DON'T THEN.
                if (SrcByte(0) == '\'') itemEnd = PassOverDataItemText();
                token = Token();
            }
            const std::string raw(SrcText + itemStart, static_cast<std::size_t>(itemEnd - itemStart));
            AddCode(vcData, trim(raw));
            itemStart = itemEnd;
            if (token.kind == tkComma) token = GenProcDataComma(token, &itemStart);
        }
    }
}

TToken TCompiler::GenProcDataAsWritten()
{
    TDataModeScope dataMode(this);
    for (;;) {
        SkipSpace();
        if (SrcByte(0) == '"') {
            // A quoted item keeps its opening quote: READ tells it from a number.
            AddCode(vcData, '"' + Token().text);
            SkipSpace();
            const unsigned char next = SrcByte(0);
            if (next == ':' || next == '\n' || next == '\0') return Token();
            // Text right after the closing quote is an item of its own.
            if (next != ',') continue;
        } else {
            const int64_t start = SrcPos;
            bool quoted = false;
            for (unsigned char c = SrcByte(0); c != '\n' && c != '\0'; c = SrcByte(0)) {
                if (!quoted && (c == ',' || c == ':')) break;
                if (c == '"') quoted = !quoted;
                ++SrcPos;
            }
            AddCode(vcData, trim(std::string(SrcText + start, static_cast<std::size_t>(SrcPos - start))));
            if (SrcByte(0) != ',') return Token();
        }
        ++SrcPos;  // the comma: an item follows, empty at the statement's end
    }
}

int64_t TCompiler::PassOverDataItemText()
{
    bool quoted = false;
    for (unsigned char c = SrcByte(0); c != '\n' && c != '\0'; c = SrcByte(0)) {
        if (!quoted && (c == ',' || c == ':')) break;
        // An apostrophe after a blank begins a remark.
        if (!quoted && c == '\'' && (SrcByte(-1) == ' ' || SrcByte(-1) == '\t')) break;
        if (c == '"') quoted = !quoted;
        ++SrcPos;
    }
    int64_t end = SrcPos;
    while (SrcText[end - 1] == ' ' || SrcText[end - 1] == '\t') --end;
    return end;
}

void TCompiler::NameKeywordInDataItem(const TToken& end)
{
    // Words that end an item here; the old-listings setting reads them as its text.
    // An ELSE is named where no IF takes it (CompileBlock).
    if (end.kind == tkThen || end.kind == tkAs)
        RaiseOldListingsOnly(("the word " + end.text + " in a DATA item").c_str());
    if (end.kind == tkElse) mDataItemElseAt = mTokenStart;
}

// After an item's comma: the next item starts behind it; a comma that ends the
// statement leaves an empty item.
TToken TCompiler::GenProcDataComma(const TToken& /*comma*/, int64_t* itemStart)
{
    *itemStart = SrcPos;
    const TToken token = Token();
    if (IsMultiExprEndToken(token)) AddCode(vcData, std::string());
    return token;
}

// READ v [, ...]: the references, then their count.
TToken TCompiler::GenProcRead(const TToken& /*keyword*/)
{
    return GenVariableListStatement(*this, vcRead);
}

// RESTORE [target]: the flag is true when a target lies on the stack.
TToken TCompiler::GenProcRestore(const TToken& /*keyword*/)
{
    bool given;
    const TToken token = GenOptionalJumpTarget(*this, &given);
    AddCode(vcRestore, given);
    return token;
}
