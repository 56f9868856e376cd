// Loops run by records, under the old-listings setting. The family pairs a FOR with
// its NEXT, and a WHILE with its WEND, by the text: the first NEXT after the FOR that no
// FOR between them takes (each name of NEXT J,I counts as one NEXT). But that NEXT acts
// where it stands, when the run reaches it, inside an IF's part or not: it goes back to
// the loop's body while the loop goes on, and on after itself when it ends. The run
// keeps a record of each loop that has begun and not ended: a NEXT whose loop has no
// record (the run jumped into the body from outside, or the loop has ended) is NEXT
// without FOR, and a NEXT drops the records of the loops begun after its own, which a
// jump left open. A FOR begun again drops its earlier record and those after it.
//
// Most listings never meet the difference: a NEXT that ends its loop's body is reached
// only from that body. Those compile as before, paired while compiling, and the run
// plan fuses their loops. A listing where a NEXT or WEND may act otherwise (one inside an
// IF's part, a NEXT that names another counter than its loop's, a jump from outside a
// loop into its body) is compiled again with its loops run by records:
//
//   FOR:   vcLoopError (of a FOR without its NEXT), the header, vcLoopEnter, the jump to the first test, the
//   increment and the
//          test (as ever), whose exit is the code after its NEXT's jump
//   NEXT:  vcLoopCheck, the jump back to its FOR's increment, [exit:] vcLoopLeave
//   WHILE: vcLoopError, the test (its exit the code after its WEND's jump),
//          vcLoopEnter
//   WEND:  vcLoopCheck, the jump back to its WHILE's test, [exit:] vcLoopLeave
//
// The pairs are found once the whole listing is compiled (PairRunLoops), and the
// loop's number, its labels and the errors of loops that find no pair are set then.

#include "language/CompileErrorKeys.h"
#include "language/Compiler.h"
#include "language/FailedLines.h"
#include "language/MidCode.h"
#include "language/RunLoopOperand.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

namespace {

// Jumps that do not enter a line as the run goes: ERL compares a number, RESTORE sets
// where READ reads, RUN starts the program again (with no loop begun), and the editing
// commands do nothing in a run.
bool enters_its_line(const std::string& keyword)
{
    static const char* const OTHERS[] = {"ERL", "RESTORE", "RUN", "LIST", "LLIST", "DELETE", "RENUM", "AUTO", "EDIT"};
    return std::none_of(std::begin(OTHERS), std::end(OTHERS), [&](const char* word) { return keyword == word; });
}

}  // namespace

void TCompiler::RunLoopsByRecords()
{
    mRunLoops = true;
    throw TRunLoopsNeeded{};
}

bool TCompiler::LoopsMustRunByRecords() const
{
    if (mLoopSpans.empty()) return false;
    // Where each numbered line's text begins.
    std::map<int32_t, int64_t> lineAt;
    const std::string_view text(SrcText);
    for (size_t at = 0; at < text.size();) {
        size_t digit = at;
        while (digit < text.size() && (text[digit] == ' ' || text[digit] == '\t')) ++digit;
        int64_t number = -1;
        while (digit < text.size() && std::isdigit(static_cast<unsigned char>(text[digit])) && number < 1000000)
            number = (number < 0 ? 0 : number * 10) + (text[digit++] - '0');
        if (number >= 0 && lineAt.count(static_cast<int32_t>(number)) == 0)
            lineAt[static_cast<int32_t>(number)] = static_cast<int64_t>(at);
        const size_t end = text.find('\n', at);
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    for (const auto& [at, jump] : mJumpOperands) {
        if (!jump.Literal || !enters_its_line(jump.Keyword)) continue;
        int64_t number = 0;
        for (int64_t k = at; k < at + jump.Length && std::isdigit(static_cast<unsigned char>(SrcText[k])); ++k)
            number = std::min<int64_t>(number * 10 + (SrcText[k] - '0'), 1000000);
        const auto line = lineAt.find(static_cast<int32_t>(number));
        if (line == lineAt.end()) continue;
        for (const TLoopSpan& span : mLoopSpans) {
            const bool intoBody = line->second > span.From && line->second <= span.To;
            const bool fromOutside = at < span.From || at > span.To;
            if (intoBody && fromOutside) return true;
        }
    }
    return false;
}

int32_t TCompiler::GenRunLoopError(bool isFor)
{
    if (!mRunLoops) return -1;
    // Two codes: a loop with no end of its own raises its error as a statement that does
    // not compile does, its number pushed and vcError with the note's words.
    const int32_t at = NextCodeIndex();
    AddCode(vcLoopError, run_loop_operand({-1, !isFor, 0}));
    AddCode(vcLoopError, run_loop_operand({-1, !isFor, 0}));
    return at;
}

void TCompiler::GenRunLoopEnter(bool isFor, const std::string& backLabel, const std::string& exitLabel,
                                TVarInfo* counter, int32_t errorIndex)
{
    using TKind = TRunLoopStatement::TKind;
    TRunLoopStatement head{isFor ? TKind::For : TKind::While, NextCodeIndex(), counter, backLabel, exitLabel};
    head.ErrorIndex = errorIndex;
    // After the error of a loop with no end, the run goes on with its body.
    head.BodyIndex = NextCodeIndex() + 1;
    head.LineNumText = CurLineNumText;
    head.LineAt = CurLineNumPos;
    mRunLoopStatements.push_back(std::move(head));
    AddCode(vcLoopEnter, run_loop_operand({0, !isFor, 0}));
}

TToken TCompiler::GenRunLoopEnd(const TToken& keyword)
{
    using TKind = TRunLoopStatement::TKind;
    const bool isNext = keyword.kind == tkNext;
    // The names of NEXT, each a NEXT of its own; none for a bare NEXT and for WEND.
    std::vector<TVarInfo*> names;
    const int64_t listAt = SrcPos;
    TToken token = Token();
    bool listed = true;
    if (isNext && !IsMultiExprEndToken(token)) {
        for (;;) {
            if (token.kind != tkVar) {
                listed = false;
                break;
            }
            names.push_back(FindVarInfo(token.text));
            token = Token();
            if (token.kind != tkComma) break;
            token = Token();
        }
        listed = listed && IsMultiExprEndToken(token);
    }
    if (!listed) {
        // NEXT "A"-1: a NEXT all the same, which the family's FOR pairs with, and a
        // syntax error when the run reaches it.
        SrcPos = listAt;
        SkipFaultyStatement(false, false);
        token = Token();
        names.clear();
        GenRunError(CurLineNumText, CE_SYNTAX_ERR);
    }
    if (names.empty()) names.push_back(nullptr);
    size_t left = names.size();
    // All of them one statement: RESUME NEXT after the error of one goes on after all.
    AddStatementBegin();
    for (TVarInfo* name : names) {
        TRunLoopStatement end{isNext ? TKind::Next : TKind::Wend, NextCodeIndex(), name, NextInternalLabel(), ""};
        AddCode(vcLoopCheck, run_loop_operand({-1, !isNext, 0}));
        AddCode(vcBPushString, end.BackLabel);
        AddCode(vcBJmp);
        end.ExitIndex = NextCodeIndex();
        AddCode(vcLoopLeave, run_loop_operand({-1, !isNext, 0}));
        end.LastName = --left == 0;
        end.Faulty = !listed;
        end.LineNumText = CurLineNumText;
        end.LineAt = CurLineNumPos;
        mRunLoopStatements.push_back(std::move(end));
    }
    return token;
}

void TCompiler::PairRunLoops()
{
    using TKind = TRunLoopStatement::TKind;
    std::vector<TRunLoopStatement>& statements = mRunLoopStatements;
    const size_t failedBefore = mFailedLines.size();
    // Each loop's number, and the end the text pairs it with (-1: none), as brackets
    // pair: a NEXT closes the FOR opened last that no NEXT closed, whatever it names.
    std::vector<int32_t> number(statements.size(), -1);
    std::vector<int32_t> pairedEnd(statements.size(), -1);
    std::vector<int32_t> pairedHead(statements.size(), -1);
    std::vector<size_t> openFors;
    std::vector<size_t> openWhiles;
    int32_t loops = 0;
    for (size_t k = 0; k < statements.size(); ++k) {
        switch (statements[k].Kind) {
        case TKind::For:
            number[k] = loops++;
            openFors.push_back(k);
            break;
        case TKind::While:
            number[k] = loops++;
            openWhiles.push_back(k);
            break;
        case TKind::Next:
        case TKind::Wend: {
            std::vector<size_t>& open = statements[k].Kind == TKind::Next ? openFors : openWhiles;
            if (open.empty()) break;
            pairedEnd[open.back()] = static_cast<int32_t>(k);
            pairedHead[k] = static_cast<int32_t>(open.back());
            open.pop_back();
            break;
        }
        }
    }
    std::map<std::string, int32_t>& labels = MidCode->LabelMap;
    for (size_t k = 0; k < statements.size(); ++k) {
        const TRunLoopStatement& statement = statements[k];
        const bool isWhile = statement.Kind == TKind::While || statement.Kind == TKind::Wend;
        if (statement.Kind == TKind::For || statement.Kind == TKind::While) {
            int32_t error = 0;
            const int32_t end = pairedEnd[k];
            if (end < 0) {
                error = failed_lines::RunErrorNumber(isWhile ? CE_WHILE_WITHOUT_WEND : CE_FOR_WITHOUT_NEXT);
            } else if (statements[static_cast<size_t>(end)].Var != nullptr &&
                       statements[static_cast<size_t>(end)].Var != statement.Var) {
                // NEXT J after FOR I: the family's FOR finds it so and stops.
                error = failed_lines::RunErrorNumber(CE_NEXT_WITHOUT_FOR);
            }
            // NEXT J after FOR I is raised in the NEXT's line, where the family's FOR,
            // looking for its NEXT, finds it.
            std::vector<TVMCode>& codes = MidCode->Codes;
            const auto at = static_cast<size_t>(statement.ErrorIndex);
            if (end >= 0 && error != 0)
                codes[at].Operand.Long =
                    run_loop_operand({statements[static_cast<size_t>(end)].CodeIndex, isWhile, error});
            if (end < 0) {
                // The note before the run names the line, as it names a statement that does
                // not compile, with the first statement after it that does not compile,
                // which may be its end mistyped (NXET).
                std::string detail;
                for (const TFailedLine& failed : mFailedLines) {
                    if (failed.LineAt >= statement.LineAt && !failed.Detail.empty()) {
                        detail = failed.Detail;
                        break;
                    }
                }
                const char* key = isWhile ? CE_WHILE_WITHOUT_WEND : CE_FOR_WITHOUT_NEXT;
                mFailedLines.push_back({statement.LineNumText, error, key, detail, statement.LineAt});
                codes[at] = MakeCode(vcBPushInt, error);
                codes[at + 1].Cmd = vcError;
                codes[at + 1].Operand.Text = MidCode->KeepText(failed_lines::ErrorText(mFailedLines.back()));
            } else if (error != 0) {
                const char* key = CE_NEXT_WITHOUT_FOR;
                mFailedLines.push_back({statements[static_cast<size_t>(end)].LineNumText, error, key, "",
                                        statements[static_cast<size_t>(end)].LineAt});
            }
            MidCode->Codes[static_cast<size_t>(statement.CodeIndex)].Operand.Long =
                run_loop_operand({number[k], isWhile, 0});
            labels[statement.ExitLabel] =
                error == 0 ? statements[static_cast<size_t>(end)].ExitIndex : statement.BodyIndex;
            if (statement.Kind == TKind::For) {
                const auto increment = labels.find(statement.BackLabel);
                const bool lastName = error != 0 || statements[static_cast<size_t>(end)].LastName;
                if (!lastName)
                    MidCode->Codes[static_cast<size_t>(statement.SkipErrorIndex)].Operand.Long =
                        run_loop_operand({statements[static_cast<size_t>(end)].CodeIndex, false,
                                          failed_lines::RunErrorNumber(CE_SYNTAX_ERR)});
                if (error != 0)
                    labels[statement.SkipLabel] = statement.BodyIndex;
                else
                    labels[statement.SkipLabel] =
                        lastName && increment != labels.end() ? increment->second : statement.SkipErrorIndex;
            }
            continue;
        }
        const int32_t head = pairedHead[k];
        const bool paired =
            head >= 0 && (statement.Var == nullptr || statement.Var == statements[static_cast<size_t>(head)].Var);
        const int32_t loop = paired ? number[static_cast<size_t>(head)] : -1;
        // One the text pairs with no loop raises its error where it stands, as a
        // statement that does not compile does, and the note names its line.
        if (head < 0 && !statement.Faulty) {
            const char* key = isWhile ? CE_WEND_WITHOUT_WHILE : CE_NEXT_WITHOUT_FOR;
            mFailedLines.push_back(
                {statement.LineNumText, failed_lines::RunErrorNumber(key), key, "", statement.LineAt});
        }
        MidCode->Codes[static_cast<size_t>(statement.CodeIndex)].Operand.Long = run_loop_operand({loop, isWhile, 0});
        MidCode->Codes[static_cast<size_t>(statement.ExitIndex)].Operand.Long = run_loop_operand({loop, isWhile, 0});
        const auto back = paired ? labels.find(statements[static_cast<size_t>(head)].BackLabel) : labels.end();
        labels[statement.BackLabel] = back != labels.end() ? back->second : statement.ExitIndex;
    }
    // The note names the lines in the text's order.
    if (mFailedLines.size() != failedBefore)
        std::stable_sort(mFailedLines.begin(), mFailedLines.end(),
                         [](const TFailedLine& a, const TFailedLine& b) { return a.LineAt < b.LineAt; });
}

bool TCompiler::NamesItsCounters(TVarInfo* counter, const std::vector<TVarInfo*>& names) const
{
    if (names.empty()) return true;
    if (names.size() > mOpenFors.size() + 1 || names[0] != counter) return false;
    for (size_t k = 1; k < names.size(); ++k) {
        if (names[k] != mOpenFors[mOpenFors.size() - k].Counter) return false;
    }
    return true;
}

void TCompiler::LeaveNoBranchOpen(bool begunInBranch, int64_t lineAt, const char* what)
{
    if (!begunInBranch || lineAt == CurLineNumPos) return;
    if (mOldListings) RunLoopsByRecords();
    RaiseOldListingsOnly(what);
}

void TCompiler::NoteRunLoopSkip(const std::string& skipLabel, int32_t errorIndex)
{
    // The FOR's record is the last one noted: GenRunLoopEnter noted it just before the
    // first test, and nothing between compiles a statement.
    TRunLoopStatement& head = mRunLoopStatements.back();
    head.SkipLabel = skipLabel;
    head.SkipErrorIndex = errorIndex;
}

void TCompiler::RaiseRunOnHead(const TToken& token)
{
    const int64_t outer = mRunOnBodyAt;
    mRunOnBodyAt = mOldListings ? mTokenStart : -1;
    try {
        CompileStatementOrItsError(token, false, false);
    } catch (...) {
        mRunOnBodyAt = outer;
        mRunOnFailed = false;
        throw;
    }
    mRunOnBodyAt = outer;
    RaiseCompileErrorAt(CE_SYNTAX_ERR, token.text);
}
