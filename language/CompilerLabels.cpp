// Line numbers and labels: where jumps can land. Nothing is resolved here; the
// machine looks targets up in LineNumMap and LabelMap when a jump runs.

#include "foundation/DecimalText.h"
#include "language/CompileErrorKeys.h"
#include "language/Compiler.h"
#include "language/MidCode.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <string_view>

namespace {

// The internal-label counter, one for the whole process: labels of a later
// compile go on counting.
std::atomic<int32_t> si3LabelIdx{1};

bool IsBlankOrLineFeed(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

// A line number written as zeros only: "0", "00".
bool is_line_zero(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c == '0'; });
}

}  // namespace

TToken TCompiler::ParseLineNum(const TToken& first)
{
    int32_t number = 0;
    // The end of a line or of the text stands for line 0 (an empty text).
    if (first.kind != tkEol && first.kind != tkEot) {
        number = leading_decimal_integer(first.text);
        const char next = static_cast<char>(SrcByte(0));
        // Old listings may open with line 0, a line on the PC-98 as any other.
        const bool lineZero = mOldListings && first.kind == tkInt && is_line_zero(first.text);
        // Under the setting a line's number ends at its first non-digit (30PRINT).
        if ((number == 0 && !lineZero) || (!IsBlankOrLineFeed(next) && !mOldListings)) {
            // A list line with no number of its own is named by its text, after the
            // line before it, not by that line's number. (A statement that ends its
            // line too soon, as a second ELSE, is still its numbered line's.)
            const std::string_view read(SrcText + CurLineNumPos, static_cast<size_t>(SrcPos - CurLineNumPos));
            if (read.find('\n') != std::string_view::npos) {
                PrevLineNumText = CurLineNumText;
                CurLineNumText.clear();
            }
            RaiseCompileError(CE_DIRECT_STATEMENT);
        }
        CurLineNumText = first.text;
        CurLineNumPos = SrcPos;
    } else {
        CurLineNumText.clear();
    }
    MidCode->LineNumMap[number] = NextCodeIndex();
    mLineNumLog.emplace_back(number, NextCodeIndex());
    AddCode(vcBLineBegin, number);
    return Token();
}

// The name after the asterisk; a label needs one.
static void RequireLabelName(const TCompiler& compiler, const TToken& name)
{
    if (name.kind == tkEol || name.kind == tkEot) compiler.RaiseCompileError(CE_SYNTAX_ERR);
}

// A label that opens its line marks the line's beginning, so that a jump to it
// enters the line as a jump to the line's number does: the line becomes the current
// one (errors name it) and the debugger sees it begin. A label after statements of
// its line marks the code that follows it.
TToken TCompiler::ParseLabel(const TToken& /*asterisk*/)
{
    const TToken name = LabelNameToken();
    RequireLabelName(*this, name);
    int32_t index = NextCodeIndex();
    if (MidCode->Codes.back().Cmd == vcBLineBegin) --index;
    MidCode->LabelMap[name.text] = index;
    mLabelLog.emplace_back(name.text, index);
    return Token();
}

TToken TCompiler::GenLabel(const TToken& /*asterisk*/)
{
    const TToken name = LabelNameToken();
    RequireLabelName(*this, name);
    AddCode(vcBPushString, name.text);
    return Token();
}

std::string TCompiler::NextInternalLabel()
{
    return "@L" + std::to_string(si3LabelIdx.fetch_add(1));
}

void TCompiler::RegistInternalLabel(const std::string& label)
{
    MidCode->LabelMap[label] = NextCodeIndex();
    mLabelLog.emplace_back(label, NextCodeIndex());
}
