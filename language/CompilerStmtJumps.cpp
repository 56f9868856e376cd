// GOTO (GO TO), GOSUB and RETURN, and the jump target that every statement
// taking a line or a label compiles the same way: "*" and a name push the name,
// anything else is an expression whose value the machine looks up when the
// jump runs (a number as a line, a text as a label).

#include "language/CompileErrorKeys.h"
#include "language/Compiler.h"
#include "language/CompilerStmtSupport.h"

#include <algorithm>
#include <string_view>

using namespace compiler_stmt;

namespace {

bool is_trailing_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

bool only_decimal_digits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

TToken TCompiler::GenJumpTarget(const TToken& first)
{
    TToken token;
    if (first.kind == tkMul) {
        token = GenLabel(first);
    } else {
        const int64_t operandStart = mTokenStart;
        const int64_t firstEnd = SrcPos;
        const int32_t start = NextCodeIndex();
        TTokenKind type;
        token = GenExpr(first, false, &type);
        RequireCodeSince(*this, start, CE_SYNTAX_ERR);
        NoteJumpOperand(operandStart, firstEnd, first);
    }
    return CheckNoFurtherValue(*this, token);
}

void TCompiler::NoteJumpOperand(int64_t start, int64_t firstEnd, const TToken& first)
{
    int64_t end = std::max(mTokenStart, firstEnd);
    while (end > start && is_trailing_blank(SrcText[end - 1])) --end;
    const std::string_view text(SrcText + start, static_cast<std::size_t>(end - start));
    const bool literal = first.kind == tkInt && end == firstEnd && only_decimal_digits(text);
    mJumpOperands[start] = {end - start, literal, mJumpKeyword};
}

void TCompiler::NoteIgnoredJumpOperand(const char* keyword)
{
    const int64_t position = SrcPos;
    const int64_t tokenStart = mTokenStart;
    TToken token = Token();
    if (std::string_view(keyword) == "GOTO") {
        token = token.kind == tkString || KeywordCode(token.text) != vcGoto ? TToken() : Token();
    }
    const int64_t start = mTokenStart;
    const int64_t firstEnd = SrcPos;
    if (token.kind == tkInt && IsMultiExprEndToken(Token())) {
        mJumpKeyword = keyword;
        NoteJumpOperand(start, firstEnd, token);
    }
    SrcPos = position;
    mTokenStart = tokenStart;
}

void TCompiler::NoteErlComparison(const TOperandText& left, int64_t leftEnd, const TOperandText& right,
                                  int64_t rightEnd)
{
    // An operand is alone when nothing but blanks follows its first token.
    const auto alone = [this](const TOperandText& operand, int64_t end) {
        while (end > operand.FirstEnd && is_trailing_blank(SrcText[end - 1])) --end;
        return end == operand.FirstEnd;
    };
    const auto is_erl = [this](const TOperandText& operand) {
        return operand.First.kind == tkFunc && KeywordCode(operand.First.text) == vcErl;
    };
    const auto is_number = [](const TOperandText& operand) {
        const TTokenKind kind = operand.First.kind;
        return kind == tkInt || kind == tkSingle || kind == tkDouble;
    };
    if (!alone(left, leftEnd) || !alone(right, rightEnd)) return;
    const TOperandText* number = is_erl(left) && is_number(right)   ? &right
                                 : is_number(left) && is_erl(right) ? &left
                                                                    : nullptr;
    if (number == nullptr) return;
    // Decimal digits, with a type sign or none (20, 20!), are the line's number, and
    // follow the line; any other number (&H14, 20.0) is a jump left as it is.
    const std::string_view written(SrcText + number->Start, static_cast<std::size_t>(number->FirstEnd - number->Start));
    std::size_t digits = written.size();
    if (digits > 1 && (written.back() == '!' || written.back() == '#' || written.back() == '%')) --digits;
    const bool line = only_decimal_digits(written.substr(0, digits));
    const std::size_t length = line ? digits : written.size();
    mJumpOperands[number->Start] = {static_cast<int64_t>(length), line, "ERL"};
}

void TCompiler::ForgetJumpOperandsFrom(int64_t position)
{
    mJumpOperands.erase(mJumpOperands.lower_bound(position), mJumpOperands.end());
}

TToken TCompiler::GenProcGoto(const TToken& /*keyword*/)
{
    const TToken token = GenJumpTarget(CheckNotMultiExprEnd(Token()));
    AddCode(vcBJmp);
    return token;
}

TToken TCompiler::GenProcGosub(const TToken& /*keyword*/)
{
    const TToken token = GenJumpTarget(CheckNotMultiExprEnd(Token()));
    AddCode(vcBCall);
    return token;
}

// The flag is true when RETURN goes back behind its GOSUB, false when a target
// lies on the stack.
TToken TCompiler::GenProcReturn(const TToken& /*keyword*/)
{
    bool given;
    const TToken token = GenOptionalJumpTarget(*this, &given);
    AddCode(vcBRet, !given);
    return token;
}
