// The comparisons of a whole number with a constant that an IF branches on: the
// compiler writes IF X < 10 THEN as the operand's codes, then
//
//   vcBPushInt 10, vcBLtInt, vcBFJmp
//
// with the label vcBFJmp takes pushed before the operand. The three codes become one
// block that compares the operand on top with the constant it holds, never pushed.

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
        for (const TConstCompare& compare : CONST_COMPARES) {
            if (mKinds[k + 1] != compare.pair) continue;
            Head(k, compare.block, RUN_KIND_ROWS[compare.block].width, Entry(k, compare.block),
                 TConstCompareOperands{
                     .constant = mCodes[k].Operand.Long, .label = mJumpLabels[k + 2], .target = {mTargets[k + 2]}});
            break;
        }
    }
}
