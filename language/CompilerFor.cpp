// FOR v = start TO limit [STEP step], the body, NEXT: a pre-test loop.
//
//   v = start;  jump test
//   increment:  v = v + step            (added in double precision by vcBAddFor,
//                                        which leaves for exit when a whole-number
//                                        counter's sum lies past the range)
//   test:       if not CmpFor(v, limit, step) jump exit
//               body
//               jump increment
//   exit:
//
// The limit and the step have no storage: their codes are cut out where they
// were compiled and emitted again in the increment and test blocks, so they are
// evaluated anew on every pass. Under the old-listings setting they are evaluated
// once, as the Microsoft family does, before the counter is stored: a limit or step
// that is not a constant is stored first into a variable of the counter's type that
// no program can name, which the blocks then read; a constant is made the counter's
// type where it is compiled. A NEXT closes the innermost open FOR, and the names it
// lists are the counters of the loops it closes, innermost first (else NEXT without
// FOR; under the setting the listing then runs its loops by records,
// CompilerRunLoops.cpp); a NEXT with k names hands a carried NEXT token with k - 1
// still to close outward.
//
// Under the setting, a header whose values may raise an error (anything but
// constants and plain variables the counter's type holds) opens no loop when it
// does: a variable of the compiler's own is 1 from the header's start until its
// counter is stored. RESUME NEXT after such an error lands on the jump to the
// first test, which then runs the body once without the test, and the NEXT sees
// the variable and stops with NEXT without FOR, as the family's NEXT finds no
// loop. Loops whose header cannot raise carry no such check.
//
// A loop whose NEXT ends the body of a WHILE that it began inside (the WHILE's WEND
// comes after the NEXT) carries the variable too, whatever its header, and sets it to
// 1 again when the loop ends: the WEND runs the WHILE's body again, and with it the
// NEXT, which then finds no loop, as in the family.

#include "language/CompileErrorKeys.h"
#include "language/Compiler.h"
#include "language/FailedLines.h"
#include "language/MidCode.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The records from `from` on, taken out of the code vector.
std::vector<TVMCode> CutCodes(TMidCode& mid, int32_t from)
{
    std::vector<TVMCode> cut(mid.Codes.begin() + from, mid.Codes.end());
    mid.Codes.resize(static_cast<std::size_t>(from));
    return cut;
}

// Appends records that were cut out, with the texts they carry.
void AppendCodes(TMidCode& mid, const std::vector<TVMCode>& codes)
{
    mid.Codes.insert(mid.Codes.end(), codes.begin(), codes.end());
}

// Appends deep copies of records that stand elsewhere too: a text operand gets
// a text of its own in the container, so no two records share one text.
void AppendCopies(TMidCode& mid, const std::vector<TVMCode>& codes)
{
    for (TVMCode code : codes) {
        if (VMOperandKind(code.Cmd) == TVMOperandKind::Text && code.Operand.Text)
            code.Operand.Text = mid.KeepText(code.Operand.Text);
        if (code.Cmd == vcBPushString) ++mid.TextPushes;
        mid.Codes.push_back(code);
    }
}

// A limit or step written as a negated constant (`STEP -1`) becomes the constant it
// is, so that a loop down runs as one up does: a constant is known before the run.
void FoldNegatedConstant(std::vector<TVMCode>& codes)
{
    if (codes.size() != 2) return;
    TVMCode& constant = codes[0];
    const TVMCodeCmd negation = codes[1].Cmd;
    if (constant.Cmd == vcBPushInt && negation == vcBNegaInt) {
        // The smallest whole number has no whole number for its negation.
        if (constant.Operand.Long == INT32_MIN) return;
        constant.Operand.Long = -constant.Operand.Long;
    } else if (constant.Cmd == vcBPushFloat && negation == vcBNegaFloat) {
        constant.Operand.Single = -constant.Operand.Single;
    } else if (constant.Cmd == vcBPushDouble && negation == vcBNegaDouble) {
        constant.Operand.Double = -constant.Operand.Double;
    } else {
        return;
    }
    codes.pop_back();
}

// The value a header value's codes push when they are one constant, none else.
std::optional<double> ConstantValue(const std::vector<TVMCode>& codes)
{
    if (codes.size() != 1) return std::nullopt;
    switch (codes[0].Cmd) {
    case vcBPushInt: return codes[0].Operand.Long;
    case vcBPushFloat: return codes[0].Operand.Single;
    case vcBPushDouble: return codes[0].Operand.Double;
    default: return std::nullopt;
    }
}

// Under the old-listings setting, a constant limit or step of a FOR whose counter is of
// `counterType`, taken as the family takes it at the loop's start: rounded for a
// whole-number counter (half away from zero), made single for a single one. False when
// it is no constant, or one the counter's type does not hold: it is then stored at the
// run, which stops with Overflow.
bool FoldToCounterType(std::vector<TVMCode>& codes, TTokenKind counterType)
{
    const std::optional<double> known = ConstantValue(codes);
    if (!known) return false;
    TVMCode& constant = codes[0];
    const double value = *known;
    if (counterType == tkInt && constant.Cmd != vcBPushInt) {
        const double whole = std::round(value);
        if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) return false;
        constant = MakeCode(vcBPushInt, static_cast<int32_t>(whole));
    } else if (counterType == tkSingle && static_cast<double>(static_cast<float>(value)) != value) {
        constant = MakeCode(vcBPushFloat, static_cast<float>(value));
    }
    return true;
}

// Whether a value of a FOR header, its codes of type `type`, is stored into a counter of
// `counterType` without any chance of an error: a constant the counter's type holds, or
// a plain variable of a type it holds. An operator may overflow, an element's subscript
// fail, a function refuse its argument.
bool StoredWithoutError(const std::vector<TVMCode>& codes, TTokenKind type, TTokenKind counterType)
{
    if (codes.size() == 2)
        return type <= counterType && codes[0].Cmd == vcBPushSpecial && codes[0].Operand.Long == tkVar &&
               codes[1].Cmd == vcBLoadArray;
    const std::optional<double> value = ConstantValue(codes);
    if (!value) return false;
    if (codes[0].Cmd == vcBPushInt) return true;
    if (counterType == tkInt) return std::abs(std::round(*value)) <= 2147483647.0;
    return counterType == tkDouble || std::abs(*value) <= FLT_MAX;
}

// Whether a loop whose start, limit and step are constants runs its body at all, its
// start taken as its counter's type takes it; none where any is no constant.
std::optional<bool> ConstantLoopRuns(const std::vector<TVMCode>& start, const std::vector<TVMCode>& limit,
                                     const std::vector<TVMCode>& step, TTokenKind counterType)
{
    std::optional<double> from = ConstantValue(start);
    const std::optional<double> to = ConstantValue(limit);
    const std::optional<double> by = ConstantValue(step);
    if (!from || !to || !by) return std::nullopt;
    if (counterType == tkInt) {
        from = std::round(*from);
        if (std::abs(*from) > 2147483647.0) return std::nullopt;
    } else if (counterType == tkSingle) {
        if (std::abs(*from) > FLT_MAX) return std::nullopt;
        from = static_cast<float>(*from);
    }
    return *by >= 0 ? *from <= *to : *from >= *to;
}

// The text of a carried NEXT token: loops still to close, and "L" when the
// NEXT statement ended its line.
std::string CarriedNextText(int32_t loops, bool endedLine)
{
    return std::to_string(loops) + (endedLine ? "L" : "");
}

// The variables a list of names compiled from `from` on loads, in its order; none
// where it holds anything else than plain variables.
std::vector<TVarInfo*> NamedVariables(const std::vector<TVMCode>& codes, int32_t from)
{
    std::vector<TVarInfo*> named;
    for (auto k = static_cast<size_t>(from); k < codes.size(); k += 2) {
        const bool plain = k + 1 < codes.size() && codes[k].Cmd == vcBPushSpecial && codes[k].Operand.Long == tkVar &&
                           codes[k + 1].Cmd == vcBLoadArray && codes[k + 1].Operand.Var != nullptr;
        if (!plain) return {};
        named.push_back(codes[k + 1].Operand.Var);
    }
    return named;
}

}  // namespace

TToken TCompiler::GenFor(const TToken& /*keyword*/)
{
    const std::string incrementLabel = NextInternalLabel();
    const std::string testLabel = NextInternalLabel();
    const std::string exitLabel = NextInternalLabel();
    const std::string bodyLabel = NextInternalLabel();

    const TLoopStart loopStart = LoopStart();
    const int64_t counterAt = SrcPos;
    // A loop whose NEXT crosses a WHILE keeps a flag of being open: the WHILE's WEND may
    // run that NEXT again after the loop ended, where the family finds no loop.
    const bool crossed = mOldListings && !mRunLoops && mCrossedForAt.count(counterAt) != 0;
    // The header's assignment. The loop variable is the reference that the
    // variable parser compiles: its marker and subscripts are repeated
    // wherever the loop reads or writes the variable.
    AddStatementBegin();
    const int32_t loopError = GenRunLoopError(true);
    const int32_t referenceStart = NextCodeIndex();
    TToken token = Token();
    if (token.kind != tkVar) RaiseCompileError(CE_SYNTAX_ERR);
    bool lvalue = true;
    bool keepType = false;
    TTokenKind varType = tkUntyped;
    GenVar(&token, &lvalue, &keepType, true, true, &varType);
    if (MidCode->Codes.back().Cmd != vcBPushVar) RaiseCompileError(CE_SYNTAX_ERR);
    TVarInfo* const loopVar = MidCode->Codes.back().Operand.Var;
    const int32_t pushVarIndex = NextCodeIndex() - 1;
    std::vector<TVMCode> reference(MidCode->Codes.begin() + referenceStart, MidCode->Codes.begin() + pushVarIndex);
    if (varType == tkString) RaiseCompileError(CE_TYPE_MISMATCH_CALC);
    if (token.kind != tkEqual) RaiseCompileError(CE_NO_EQUAL);

    const int32_t startIndex = NextCodeIndex();
    TTokenKind startType;
    {
        const TSoughtKeywords sought(this, {"TO"});
        token = GenExpr(Token(), false, &startType);
    }
    if (NextCodeIndex() == startIndex) RaiseCompileError(CE_MISSING_OPERAND);
    if (SelectVarType(varType, startType, false) == tkTypeMismatch) RaiseCompileError(CE_TYPE_MISMATCH_ASSIGN);
    const std::vector<TVMCode> startCodes(MidCode->Codes.begin() + startIndex, MidCode->Codes.end());
    // The counter's own reference is its marker alone unless it is an element.
    bool headerMayRaise =
        reference.size() != 1 ||
        !StoredWithoutError({MidCode->Codes.begin() + startIndex, MidCode->Codes.end()}, startType, varType);
    AddCode(vcBAssignArray);
    if (token.kind != tkTo) {
        if (token.kind == tkVar) RaiseCompileErrorAt(CE_FOR_WITHOUT_TO, token.text);
        RaiseCompileError(CE_FOR_WITHOUT_TO);
    }

    // Set when the header may raise an error: 1 while it runs (see above).
    TVarInfo* headerRunning = nullptr;
    // The jump to the first test, which the old-listings setting puts after the stores of
    // the limit and the step (below). After an error in the header it goes to the body.
    // The limit and the step, known when the old-listings setting jumps to the first test.
    std::vector<TVMCode> limit;
    std::vector<TVMCode> step;
    // Where a loop that never runs goes (see below): its NEXT, the increment.
    std::string skipLabel;
    const auto skipTarget = [&] {
        if (skipLabel.empty()) skipLabel = mRunLoops ? NextInternalLabel() : incrementLabel;
        return skipLabel;
    };
    const auto jumpToTest = [&] {
        AddStatementBegin();
        if (mOldListings) {
            // The family's FOR whose range is empty goes on at its NEXT, which steps the
            // counter once: FOR I=5 TO 1 leaves I at 6. The first test goes to the
            // increment then, and to the body else.
            // A loop of constants is known to run or not: it takes no first test.
            const std::optional<bool> runs = ConstantLoopRuns(startCodes, limit, step, varType);
            if (headerRunning == nullptr && runs.has_value()) {
                AddCode(vcBPushString, *runs ? testLabel : skipTarget());
                AddCode(vcBJmp);
                if (mRunLoops) NoteRunLoopSkip(skipTarget(), GenRunLoopError(true));
                RegistInternalLabel(incrementLabel);
                return;
            }
            if (headerRunning != nullptr) {
                const std::string firstTest = NextInternalLabel();
                AddCode(vcBPushString, firstTest);
                AddVarRefMarker();
                AddCode(vcBLoadArray, headerRunning);
                AddCode(vcBFJmp);
                AddCode(vcBPushString, bodyLabel);
                AddCode(vcBJmp);
                RegistInternalLabel(firstTest);
            }
            // Run by records, the NEXT the text pairs with the loop is known only later:
            // where it is not the last name of its statement, the family's FOR, which goes
            // on after that name, stops with a syntax error at the comma.
            AddCode(vcBPushString, skipTarget());
            AppendCopies(*MidCode, reference);
            AddCode(vcBLoadArray, loopVar);
            AppendCopies(*MidCode, limit);
            AppendCopies(*MidCode, step);
            AddCode(vcBCmpFor);
            AddCode(vcBFJmp);
            AddCode(vcBPushString, bodyLabel);
            AddCode(vcBJmp);
            if (mRunLoops) NoteRunLoopSkip(skipTarget(), GenRunLoopError(true));
            RegistInternalLabel(incrementLabel);
            return;
        }
        AddCode(vcBPushString, testLabel);
        if (headerRunning != nullptr) {
            AddVarRefMarker();
            AddCode(vcBLoadArray, headerRunning);
            AddCode(vcBFJmp);
            AddCode(vcBPushString, bodyLabel);
        }
        AddCode(vcBJmp);
        RegistInternalLabel(incrementLabel);
    };
    if (!mOldListings) jumpToTest();

    // The limit and the step, cut out where they were compiled. Each must be a
    // number: vcBCmpFor and vcBAddFor compute in double precision.
    auto cutValue = [&](TToken* current, const TToken& first) {
        const int32_t from = NextCodeIndex();
        TTokenKind type;
        StatementEndsValue = true;
        *current = GenExpr(first, false, &type);
        StatementEndsValue = false;
        if (NextCodeIndex() == from) RaiseCompileError(CE_MISSING_OPERAND);
        if (type == tkString) RaiseCompileError(CE_TYPE_MISMATCH_CALC);
        std::vector<TVMCode> cut = CutCodes(*MidCode, from);
        FoldNegatedConstant(cut);
        headerMayRaise = headerMayRaise || !StoredWithoutError(cut, type, varType);
        return cut;
    };
    limit = [&] {
        // The limit's first word is its value, where STEP cannot stand: a name there that
        // begins with STEP is the name (FORI=1TOSTEPS).
        const TToken first = Token();
        const TSoughtKeywords sought(this, {"STEP"});
        return cutValue(&token, first);
    }();
    if (token.kind == tkStep)
        step = cutValue(&token, Token());
    else
        step.push_back(MakeCode(vcBPushInt, int32_t{1}));
    if (mOldListings) {
        StoreOnceAtStart(referenceStart, varType, limit, step);
        if (headerMayRaise || crossed) headerRunning = MarkHeaderRunning(referenceStart);
        if (mRunLoops) GenRunLoopEnter(true, incrementLabel, exitLabel, loopVar, loopError);
        jumpToTest();
    }

    // The increment block: v = v + step.
    AppendCopies(*MidCode, reference);
    AddCode(vcBPushVar, loopVar);
    AppendCopies(*MidCode, reference);
    AddCode(vcBLoadArray, loopVar);
    AppendCodes(*MidCode, step);
    AddCode(vcBAddFor);
    AddCode(vcBAssignArray);
    RegistInternalLabel(testLabel);

    // The test block.
    AddCode(vcBPushString, exitLabel);
    AppendCopies(*MidCode, reference);
    AddCode(vcBLoadArray, loopVar);
    AppendCodes(*MidCode, limit);
    AppendCopies(*MidCode, step);
    AddCode(vcBCmpFor);
    AddCode(vcBFJmp);
    if (headerRunning != nullptr || mOldListings) RegistInternalLabel(bodyLabel);
    // Run by records, the body is the statements that follow, and the NEXT the text
    // pairs with the loop is found when the listing is compiled.
    if (mRunLoops) {
        // A statement the head runs on into without a colon that begins with TO or STEP
        // is the head read short: the head fails with it.
        if (token.kind == tkTo || token.kind == tkStep) RaiseRunOnHead(token);
        mRunLoopStatements.back().BodyIndex = NextCodeIndex();
        return token;
    }

    const TLoopBody body = LoopBody(token);
    if (KnownUnclosed(body)) return UnclosedLoop(loopStart, body, CE_FOR_WITHOUT_NEXT);
    mOpenFors.push_back({loopVar, mBranchLines.size()});
    // A loop begun in an IF's part whose NEXT stands on a later line: the family's
    // NEXT runs whether or not that part did.
    const bool begunInBranch = InBranchOfThisLine(0);
    const int64_t forLineAt = CurLineNumPos;
    mNextCrossedWhile = false;
    token = CompileLoopBody(body);
    mOpenFors.pop_back();
    // The NEXT closes this loop first: a WHILE it crossed is crossed from this loop.
    if (std::exchange(mNextCrossedWhile, false) && token.kind == tkNext && mCrossedForAt.insert(counterAt).second)
        mLoopsToPairAgain = true;
    if (token.kind != tkNext) {
        if (!mOldListings) RaiseCompileError(CE_FOR_WITHOUT_NEXT);
        return UnclosedLoop(loopStart, body, CE_FOR_WITHOUT_NEXT);
    }

    const bool carried = token.text != "NEXT";
    if (!carried) {
        // The NEXT statement: its names are read but leave no code.
        const int32_t listStart = NextCodeIndex();
        int32_t names;
        bool listed = true;
        token = mOldListings ? PairedNextNames(&names, &listed) : GenMultiExpr(Token(), &names, nullptr);
        if (!mOldListings) mNextNames = NamedVariables(MidCode->Codes, listStart);
        MidCode->Codes.resize(static_cast<std::size_t>(listStart));
        if (!listed) GenRunError(CurLineNumText, CE_SYNTAX_ERR);
        // A NEXT names the counters it closes (FOR I=1 TO 3:NEXT J is NEXT without
        // FOR); under the setting the family finds the pair when the run gets there.
        // The family's NEXT J,I after a loop that never ran stops with a syntax error:
        // such a listing runs its loops by records, where that is known at the run.
        if (mOldListings && listed && names > 1) RunLoopsByRecords();
        if (listed && !NamesItsCounters(loopVar, mNextNames)) {
            if (mOldListings) RunLoopsByRecords();
            RaiseCompileError(CE_NEXT_WITHOUT_FOR);
        }
        mLoopSpans.push_back({counterAt, SrcPos});
        LeaveNoBranchOpen(begunInBranch, forLineAt,
                          "a FOR inside an IF's THEN or ELSE part whose NEXT is on a later line");
        if (names > 1) token = TToken(tkNext, CarriedNextText(names - 1, token.kind == tkEol));
    } else {
        mLoopSpans.push_back({counterAt, SrcPos});
        LeaveNoBranchOpen(begunInBranch, forLineAt,
                          "a FOR inside an IF's THEN or ELSE part whose NEXT is on a later line");
        // A carried NEXT token from an inner loop closes this one too.
        int32_t loops = 0;
        std::from_chars(token.text.data(), token.text.data() + token.text.size(), loops);
        const bool endedLine = !token.text.empty() && token.text.back() == 'L';
        if (loops > 1)
            token = TToken(tkNext, CarriedNextText(loops - 1, endedLine));
        else
            token = TToken(endedLine ? tkEol : tkColon, token.text);
    }

    // Under the setting, the loops that a NEXT of several names closes after its first
    // are closed within its statement: RESUME NEXT after a NEXT without FOR there goes on
    // after the whole statement, as the family's does.
    if (!(carried && mOldListings)) AddStatementBegin();
    const std::string unopenedLabel = headerRunning != nullptr ? NextInternalLabel() : std::string();
    if (headerRunning != nullptr) {
        AddCode(vcBPushString, unopenedLabel);
        AddVarRefMarker();
        AddCode(vcBLoadArray, headerRunning);
        AddCode(vcBPushInt, int32_t{0});
        AddCode(vcBEqualInt);
        AddCode(vcBFJmp);
    }
    AddCode(vcBPushString, incrementLabel);
    AddCode(vcBJmp);
    if (headerRunning != nullptr) {
        // The header raised: this NEXT has no loop (RESUME NEXT goes on after it).
        RegistInternalLabel(unopenedLabel);
        AddCode(vcBPushInt, failed_lines::RunErrorNumber(CE_NEXT_WITHOUT_FOR));
        AddCode(vcError);
    }
    RegistInternalLabel(exitLabel);
    // The loop has ended: its NEXT, run again, finds no loop.
    if (crossed) StoreLoopFlag(headerRunning, 1);
    return token;
}

// The old-listings setting's header that may raise (its codes from `headerStart`): a
// variable of the compiler's own named after the header's place is 1 from its start
// until the counter is stored, and so stays 1 when an error stopped it. Gives that
// variable.
TVarInfo* TCompiler::MarkHeaderRunning(int32_t headerStart)
{
    TVarInfo* const running = FindVarInfo("@FOR" + std::to_string(headerStart) + "RUNNING%");
    const std::vector<TVMCode> header = CutCodes(*MidCode, headerStart);
    StoreLoopFlag(running, 1);
    AppendCodes(*MidCode, header);
    StoreLoopFlag(running, 0);
    return running;
}

void TCompiler::StoreLoopFlag(TVarInfo* flag, int32_t value)
{
    AddVarRefMarker();
    AddCode(vcBPushVar, flag);
    AddCode(vcBPushInt, value);
    AddCode(vcBAssignArray);
}

// The old-listings setting's FOR header: the limit and the step that are not constants
// are stored, in that order, before the counter (whose codes, from `headerStart`, are
// moved after them), into variables of the counter's type named after the header's
// place, which no program can write; the loop's blocks then read those.
void TCompiler::StoreOnceAtStart(int32_t headerStart, TTokenKind counterType, std::vector<TVMCode>& limit,
                                 std::vector<TVMCode>& step)
{
    const bool limitStored = !FoldToCounterType(limit, counterType);
    const bool stepStored = !FoldToCounterType(step, counterType);
    if (!limitStored && !stepStored) return;
    const std::vector<TVMCode> header = CutCodes(*MidCode, headerStart);
    const char suffix = counterType == tkInt ? '%' : counterType == tkDouble ? '#' : '!';
    const auto stored = [&](std::vector<TVMCode>& codes, const char* what) {
        TVarInfo* held = FindVarInfo("@FOR" + std::to_string(headerStart) + what + suffix);
        AddVarRefMarker();
        AddCode(vcBPushVar, held);
        AppendCodes(*MidCode, codes);
        AddCode(vcBAssignArray);
        const int32_t load = NextCodeIndex();
        AddVarRefMarker();
        AddCode(vcBLoadArray, held);
        codes = CutCodes(*MidCode, load);
    };
    if (limitStored) stored(limit, "TO");
    if (stepStored) stored(step, "STEP");
    AppendCodes(*MidCode, header);
}

TToken TCompiler::PairedNextNames(int32_t* names, bool* listed)
{
    const int64_t listAt = SrcPos;
    *names = 0;
    mNextNames.clear();
    TToken token = Token();
    if (!IsMultiExprEndToken(token)) {
        for (;;) {
            if (token.kind != tkVar) {
                *listed = false;
                break;
            }
            ++*names;
            mNextNames.push_back(FindVarInfo(token.text));
            token = Token();
            if (token.kind != tkComma) break;
            token = Token();
        }
        *listed = *listed && IsMultiExprEndToken(token);
    }
    if (*listed) return token;
    SrcPos = listAt;
    SkipFaultyStatement(false, false);
    *names = 1;
    mNextNames.clear();
    return Token();
}
