// The comparisons of a whole number with a constant that an IF branches on: the
// compiler writes IF X < 10 THEN as the operand's codes, then
//
//   vcBPushInt 10, vcBLtInt, vcBFJmp
//
// with the label vcBFJmp takes pushed before the operand. The three codes become one
// block that compares the operand on top with the constant it holds, never pushed.

#include "language/TokenKind.h"
#include "language/VarInfo.h"
#include "machine/runplan/RunPlanner.h"

namespace {

// The block of each comparison pair of two whole numbers.
struct TConstCompare {
    TRunKind pair;
    TRunKind block;
};
// clang-format off
constexpr TConstCompare CONST_COMPARES[] = {
    // pair             block
    {rkEqualIntFJmp,   rkEqualIntConstFJmp},
    {rkNoteqIntFJmp,   rkNoteqIntConstFJmp},
    {rkLtIntFJmp,      rkLtIntConstFJmp},
    {rkLeIntFJmp,      rkLeIntConstFJmp},
    {rkGtIntFJmp,      rkGtIntConstFJmp},
    {rkGeIntFJmp,      rkGeIntConstFJmp},
};
// clang-format on

}  // namespace

void TRunPlanner::ConstantCompares()
{
    const size_t n = mCodes.size();
    for (size_t k = 1; k + 2 < n; ++k) {
        CheckStop(k);
        if (mKinds[k] != rkPushInt || mJumpLabels[k + 2] == nullptr || LandsWithin(k + 1, k + 2)) continue;
        any_row<CONST_COMPARES>([&](auto row) {
            constexpr TConstCompare compare = CONST_COMPARES[decltype(row)::value];
            if (mKinds[k + 1] != compare.pair) return false;
            Head<compare.block>(k, WIDTH_OF<compare.block>, Entry(k, compare.block),
                                TConstCompareOperands{.constant = mCodes[k].Operand.Long,
                                                      .label = mJumpLabels[k + 2],
                                                      .target = {mTargets[k + 2]}});
            return true;
        });
    }
}

// An IF on a comparison of plain variables or elements with the label it pushes first:
//
//   vcBPushString label, <left>, <right>, <comparison>, vcBFJmp
//
// becomes one block at the label's push, which reads both sides where they lie and
// jumps, pushing nothing: V <op> c for a plain whole-number V and a whole c (the
// comparison block ConstantCompares planned), A(J + m) <op> c for a whole-number array,
// and A(J + m) <op> A(J + n) for one array and one J, each offset a whole number. When
// its fast path does not hold, the blocks it spans run.

namespace {

// The block of IF V <op> c for each comparison of a whole number with a constant.
struct TVarCompare {
    TRunKind constCompare;
    TRunKind block;
    TRunCompare compare;
};
// clang-format off
constexpr TVarCompare VAR_COMPARES[] = {
    // comparison block      IF V <op> c            comparison
    {rkEqualIntConstFJmp,    rkEqualVarConstFJmp,   TRunCompare::Equal},
    {rkNoteqIntConstFJmp,    rkNoteqVarConstFJmp,   TRunCompare::Noteq},
    {rkLtIntConstFJmp,       rkLtVarConstFJmp,      TRunCompare::Lt},
    {rkLeIntConstFJmp,       rkLeVarConstFJmp,      TRunCompare::Le},
    {rkGtIntConstFJmp,       rkGtVarConstFJmp,      TRunCompare::Gt},
    {rkGeIntConstFJmp,       rkGeVarConstFJmp,      TRunCompare::Ge},
};

// The type and comparison of each comparison pair.
struct TPairCompare {
    TRunKind pair;
    TRunNumber type;
    TRunCompare compare;
};
constexpr TPairCompare PAIR_COMPARES[] = {
    // pair                 type                 comparison
    {rkEqualIntFJmp,        TRunNumber::Int,     TRunCompare::Equal},
    {rkNoteqIntFJmp,        TRunNumber::Int,     TRunCompare::Noteq},
    {rkLtIntFJmp,           TRunNumber::Int,     TRunCompare::Lt},
    {rkLeIntFJmp,           TRunNumber::Int,     TRunCompare::Le},
    {rkGtIntFJmp,           TRunNumber::Int,     TRunCompare::Gt},
    {rkGeIntFJmp,           TRunNumber::Int,     TRunCompare::Ge},
    {rkEqualSingleFJmp,     TRunNumber::Single,  TRunCompare::Equal},
    {rkNoteqSingleFJmp,     TRunNumber::Single,  TRunCompare::Noteq},
    {rkLtSingleFJmp,        TRunNumber::Single,  TRunCompare::Lt},
    {rkLeSingleFJmp,        TRunNumber::Single,  TRunCompare::Le},
    {rkGtSingleFJmp,        TRunNumber::Single,  TRunCompare::Gt},
    {rkGeSingleFJmp,        TRunNumber::Single,  TRunCompare::Ge},
    {rkEqualDoubleFJmp,     TRunNumber::Double,  TRunCompare::Equal},
    {rkNoteqDoubleFJmp,     TRunNumber::Double,  TRunCompare::Noteq},
    {rkLtDoubleFJmp,        TRunNumber::Double,  TRunCompare::Lt},
    {rkLeDoubleFJmp,        TRunNumber::Double,  TRunCompare::Le},
    {rkGtDoubleFJmp,        TRunNumber::Double,  TRunCompare::Gt},
    {rkGeDoubleFJmp,        TRunNumber::Double,  TRunCompare::Ge},
};
// clang-format on

}  // namespace

void TRunPlanner::BranchBlocks()
{
    const size_t n = mCodes.size();
    const std::vector<int32_t> reads = HeadsAt(rkLoadElement);
    for (size_t k = 1; k + 5 < n; ++k) {
        CheckStop(k);
        if (mKinds[k] != rkPushString || mCodes[k].Operand.Text == nullptr) continue;
        if (!PlanVarCompare(k)) PlanElementCompare(k, reads);
    }
}

bool TRunPlanner::PlanVarCompare(size_t k)
{
    constexpr size_t width = WIDTH_OF<rkEqualVarConstFJmp>;
    const size_t jump = k + width - 1;
    if (mKinds[k + 1] != rkLoadPlainVar || mCodes[k + 2].Operand.Var->VarType != tkInt ||
        mJumpLabels[jump] != mCodes[k].Operand.Text || LandsWithin(k + 1, jump))
        return false;
    return any_row<VAR_COMPARES>([&](auto at) {
        constexpr TVarCompare row = VAR_COMPARES[decltype(at)::value];
        if (mKinds[k + 3] != row.constCompare) return false;
        Head<row.block>(k, width, Entry(k, row.block),
                        TVarCompareOperands{.var = mCodes[k + 2].Operand.Var,
                                            .constant = mCodes[k + 3].Operand.Long,
                                            .target = {mTargets[jump]}});
        return true;
    });
}

bool TRunPlanner::PlanElementCompare(size_t k, const std::vector<int32_t>& reads)
{
    const size_t n = mCodes.size();
    const size_t left = k + 1;
    if (mKinds[left] != rkLoadElement || reads[left] < 0) return false;
    const THead& leftRead = mHeads[static_cast<size_t>(reads[left])];
    const TElementOperands leftElement = OperandsOf<rkLoadElement>(leftRead);
    const TSubscriptOffset leftOffset =
        subscript_offset(run_op<rkLoadElement>(leftRead.entry), run_flag<rkLoadElement>(leftRead.entry), leftElement);
    const size_t right = left + Span(left);
    if (!leftOffset.usable || right + 2 >= n) return false;

    // A(J + m) <op> c: the comparison block ConstantCompares planned at the constant.
    for (const TVarCompare& row : VAR_COMPARES) {
        if (mKinds[right] != row.constCompare) continue;
        const size_t jump = right + WIDTH_OF<rkEqualIntConstFJmp> - 1;
        if (leftElement.array->VarType != tkInt || mJumpLabels[jump] != mCodes[k].Operand.Text ||
            LandsWithin(left, jump))
            return false;
        TRunCode entry = Entry(k, rkElementConstCompareFJmp);
        set_op<rkElementConstCompareFJmp>(entry, leftOffset.j);
        Head<rkElementConstCompareFJmp>(k, jump - k + 1, entry,
                                        TElementConstCompareOperands{.array = leftElement.array,
                                                                     .subscript = leftElement.subscript,
                                                                     .offset = leftOffset.offset,
                                                                     .constant = mCodes[right].Operand.Long,
                                                                     .compare = row.compare,
                                                                     .target = {mTargets[jump]}});
        return true;
    }

    // A(J + m) <op> A(J + n).
    if (mKinds[right] != rkLoadElement || reads[right] < 0) return false;
    const THead& rightRead = mHeads[static_cast<size_t>(reads[right])];
    const TElementOperands rightElement = OperandsOf<rkLoadElement>(rightRead);
    const TSubscriptOffset rightOffset = subscript_offset(run_op<rkLoadElement>(rightRead.entry),
                                                          run_flag<rkLoadElement>(rightRead.entry), rightElement);
    const size_t pair = right + Span(right);
    if (!rightOffset.usable || pair + 1 >= n || rightElement.array != leftElement.array ||
        rightElement.subscript != leftElement.subscript)
        return false;
    const size_t jump = pair + 1;
    if (mJumpLabels[jump] != mCodes[k].Operand.Text || LandsWithin(left, jump)) return false;
    for (const TPairCompare& row : PAIR_COMPARES) {
        if (mKinds[pair] != row.pair) continue;
        TRunCode entry = Entry(k, rkElementsCompareFJmp);
        set_op<rkElementsCompareFJmp>(entry, leftOffset.j);
        set_flag<rkElementsCompareFJmp>(entry, row.type);
        Head<rkElementsCompareFJmp>(k, jump - k + 1, entry,
                                    TElementsCompareOperands{.array = leftElement.array,
                                                             .subscript = leftElement.subscript,
                                                             .first = leftOffset.offset,
                                                             .second = rightOffset.offset,
                                                             .compare = row.compare,
                                                             .target = {mTargets[jump]}});
        return true;
    }
    return false;
}
