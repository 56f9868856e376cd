// The FOR loops that the dispatch loop runs as blocks. The compiler writes a loop over
// a plain variable V as
//
//   increment:  marker, vcBPushVar V, marker, vcBLoadArray V, STEP, vcBAddFor,
//               vcBAssignArray
//   test:       vcBPushString exit, marker, vcBLoadArray V, LIMIT, STEP, vcBCmpFor,
//               vcBFJmp
//   body:       ...
//
// When LIMIT and STEP are each a constant, a plain variable or two of these with +, -
// or * between them, the increment block (run with the test that follows it) and the
// test block alone each become one step of the loop: it adds the step, stores the sum
// as the assignment would, reads the variable, the limit and the step again and
// branches, without the value stack. The limit and the step are still computed at
// every pass, as their codes would compute them.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <type_traits>

#include "language/TokenKind.h"
#include "language/VarInfo.h"
#include "machine/runplan/RunPlanner.h"

namespace {

bool is_var_marker(const TVMCode& code)
{
    return code.Cmd == vcBPushSpecial && code.Operand.Long == tkVar;
}

// The value of a plain variable at codes[k]: its marker and vcBLoadArray.
bool is_plain_load(const std::vector<TVMCode>& codes, size_t k, const TVarInfo* var)
{
    return k + 1 < codes.size() && is_var_marker(codes[k]) && codes[k + 1].Cmd == vcBLoadArray &&
           codes[k + 1].Operand.Var == var;
}

// A value at codes[k]: a constant or a plain variable. The number of its codes; 0 when
// it is neither.
size_t match_value(const std::vector<TVMCode>& codes, size_t k, TForValue& value)
{
    if (k >= codes.size()) return 0;
    const TVMCode& code = codes[k];
    value = TForValue{};
    switch (code.Cmd) {
    case vcBPushInt:
        value.push = vcBPushInt;
        value.l = code.Operand.Long;
        value.d = value.l;
        return 1;
    case vcBPushFloat:
        value.push = vcBPushFloat;
        value.f = code.Operand.Single;
        value.d = value.f;
        return 1;
    case vcBPushDouble:
        value.push = vcBPushDouble;
        value.d = code.Operand.Double;
        return 1;
    default: break;
    }
    if (k + 1 < codes.size() && is_var_marker(code) && codes[k + 1].Cmd == vcBLoadArray &&
        codes[k + 1].Operand.Var != nullptr) {
        value.var = codes[k + 1].Operand.Var;
        return 2;
    }
    return 0;
}

// The operators the loop computes a limit or step with: the arithmetic blocks compute,
// KIVO_RUN_ARITHMETIC's list.
bool is_operator(TVMCodeCmd cmd)
{
    return run_arith_of(cmd) != TRunArith::None;
}

// A limit or step at codes[k] that the loop computes without the stack: a value, or two
// values and an operator. The number of its codes; 0 when it is neither.
size_t match_operand(const std::vector<TVMCode>& codes, size_t k, TForOperand& operand)
{
    operand = TForOperand{};
    const size_t left = match_value(codes, k, operand.left);
    if (left == 0) return 0;
    const size_t right = match_value(codes, k + left, operand.right);
    if (right != 0 && k + left + right < codes.size() && is_operator(codes[k + left + right].Cmd)) {
        operand.op = codes[k + left + right].Cmd;
        return left + right + 1;
    }
    operand.right = TForValue{};
    return left;
}

// The whole number a whole-number variable is tested against in place of a limit:
// V <= limit holds when V <= floor(limit) does, V >= limit when V >= ceil(limit). A
// limit past the largest whole number going up, or past the smallest going down, lets
// every value pass. False for a limit past the range on the other side (no value
// passes), which is computed at every pass.
bool whole_bound(double limit, bool upward, int32_t& bound)
{
    const double edge = upward ? std::floor(limit) : std::ceil(limit);
    if (upward && edge >= static_cast<double>(INT32_MAX)) {
        bound = INT32_MAX;
        return true;
    }
    if (!upward && edge <= static_cast<double>(INT32_MIN)) {
        bound = INT32_MIN;
        return true;
    }
    if (!(edge >= static_cast<double>(INT32_MIN) && edge <= static_cast<double>(INT32_MAX))) return false;
    bound = static_cast<int32_t>(edge);
    return true;
}

// The single a single-precision counter is tested against in place of a double limit:
// the largest single not above it going up, the smallest not below it going down. A
// single then passes the one exactly when it passes the other, and NEXT compares two
// singles without widening the counter. Past the singles' range only an infinite
// counter is left to tell apart: it passes an infinite limit of its own sign and no
// finite one.
float single_bound(double limit, bool upward)
{
    if (limit > FLT_MAX) return upward && limit != HUGE_VAL ? FLT_MAX : HUGE_VALF;
    if (limit < -FLT_MAX) return !upward && limit != -HUGE_VAL ? -FLT_MAX : -HUGE_VALF;
    float bound = static_cast<float>(limit);
    if (upward && static_cast<double>(bound) > limit) bound = std::nextafter(bound, -HUGE_VALF);
    if (!upward && static_cast<double>(bound) < limit) bound = std::nextafter(bound, HUGE_VALF);
    return bound;
}

// A limit or step that is one constant, whose value its left.d holds.
bool is_constant(const TForOperand& operand)
{
    return operand.op == VM_CODE_PLACEHOLDER && operand.left.var == nullptr;
}

bool same_value(const TForValue& a, const TForValue& b)
{
    if (a.var != b.var) return false;
    if (a.var != nullptr) return true;
    return a.push == b.push && a.l == b.l && a.f == b.f && a.d == b.d;
}

bool same_operand(const TForOperand& a, const TForOperand& b)
{
    return a.op == b.op && same_value(a.left, b.left) && same_value(a.right, b.right);
}

// The operators of a sum and a difference in each type of counter.
struct TPairOperators {
    TTokenKind type;
    TVMCodeCmd sum;
    TVMCodeCmd difference;
};
constexpr TPairOperators PAIR_OPERATORS[] = {
    {tkInt, vcBAddInt, vcBSubInt},
    {tkSingle, vcBAddFloat, vcBSubFloat},
    {tkDouble, vcBAddDouble, vcBSubDouble},
};

// The sign a loop's limit takes its right variable with when the limit is the sum (1)
// or the difference (-1) of two plain variables of the counter's type, computed in that
// type; 0 when it is not. The counter itself is no such variable: NEXT computes this
// limit before it stores the counter.
int pair_sign(const TForLoop& loop)
{
    const TForOperand& limit = loop.limit;
    const TVarInfo* const left = limit.left.var;
    const TVarInfo* const right = limit.right.var;
    if (left == nullptr || right == nullptr || left == loop.var || right == loop.var) return 0;
    const TTokenKind type = loop.var->VarType;
    if (left->VarType != type || right->VarType != type) return 0;
    for (const TPairOperators& operators : PAIR_OPERATORS) {
        if (operators.type != type) continue;
        if (limit.op == operators.sum) return 1;
        if (limit.op == operators.difference) return -1;
    }
    return 0;
}

// A limit of a constant and a plain variable of the counter's type, added or
// subtracted in either order (2000-I, N-1, 1+N), as NEXT computes it: offset + sign *
// the variable, which is the sum or the difference the codes compute in that type, to
// the last bit (the negation is exact). The variable is not the counter: NEXT computes
// the limit before it stores the counter.
struct TOffsetLimit {
    TVarInfo* var = nullptr;
    double offset = 0;  // the constant as the codes take it in the counter's type, signed
    int sign = 0;
};

// The constant `value` as an operator of the counter's type takes it: a whole one
// rounded (only a constant that is whole already is taken, whatever the rounding), a
// single one in single precision. False when none is planned for it.
bool constant_of_type(const TForValue& value, TTokenKind type, double& out)
{
    if (type == tkInt) {
        if (!(value.d >= INT32_MIN && value.d <= INT32_MAX) || std::floor(value.d) != value.d) return false;
        out = value.d;
        return true;
    }
    out = type == tkSingle ? static_cast<double>(static_cast<float>(value.d)) : value.d;
    return true;
}

bool offset_limit(const TForLoop& loop, TOffsetLimit& out)
{
    const TForOperand& limit = loop.limit;
    const TTokenKind type = loop.var->VarType;
    const auto* const operators = std::find_if(std::begin(PAIR_OPERATORS), std::end(PAIR_OPERATORS),
                                               [type](const TPairOperators& o) { return o.type == type; });
    if (operators == std::end(PAIR_OPERATORS)) return false;
    const bool sum = limit.op == operators->sum;
    if (!sum && limit.op != operators->difference) return false;
    const bool constantFirst = limit.left.var == nullptr;
    const TForValue& constant = constantFirst ? limit.left : limit.right;
    // (The operand word holds a variable the loop may write; this one it only reads.)
    auto* const var = const_cast<TVarInfo*>(constantFirst ? limit.right.var : limit.left.var);
    double c = 0;
    if (var == nullptr || constant.var != nullptr || var == loop.var || var->VarType != type ||
        !constant_of_type(constant, type, c))
        return false;
    // c + V and V + c are c + V; c - V is c + -1 * V; V - c is -c + V, and -c of a
    // whole number must be one.
    out = {var, sum || constantFirst ? c : -c, sum || !constantFirst ? 1 : -1};
    return type != tkInt || out.offset <= INT32_MAX;
}

}  // namespace

// The loop whose increment block starts at code i; false when the codes there are not
// such a loop.
bool TRunPlanner::MatchForLoop(size_t i, TForLoop& loop) const
{
    const std::vector<TVMCode>& codes = mCodes;
    const size_t n = codes.size();
    if (i + 4 >= n || !is_var_marker(codes[i]) || codes[i + 1].Cmd != vcBPushVar) return false;
    TVarInfo* const var = codes[i + 1].Operand.Var;
    if (var == nullptr || !is_plain_load(codes, i + 2, var)) return false;
    size_t k = i + 4;
    const size_t stepCodes = match_operand(codes, k, loop.step);
    if (stepCodes == 0) return false;
    k += stepCodes;
    if (k + 2 >= n || codes[k].Cmd != vcBAddFor || codes[k + 1].Cmd != vcBAssignArray) return false;
    const size_t test = k + 2;
    if (codes[test].Cmd != vcBPushString) return false;
    const int32_t exit = static_jump_target(mCode, codes[test]);
    if (exit == 0 || !is_plain_load(codes, test + 1, var)) return false;
    k = test + 3;
    const size_t limitCodes = match_operand(codes, k, loop.limit);
    if (limitCodes == 0) return false;
    k += limitCodes;
    TForOperand step;
    const size_t stepAgain = match_operand(codes, k, step);
    if (stepAgain != stepCodes || !same_operand(step, loop.step)) return false;
    k += stepAgain;
    if (k + 1 >= n || codes[k].Cmd != vcBCmpFor || codes[k + 1].Cmd != vcBFJmp) return false;
    loop.var = var;
    loop.constantStep = is_constant(loop.step);
    loop.fixed = is_constant(loop.limit) && loop.constantStep;
    loop.upward = loop.step.left.d >= 0;
    const double by = loop.step.left.d;
    loop.wholeStep = by >= INT32_MIN && by <= INT32_MAX && static_cast<double>(static_cast<int32_t>(by)) == by;
    loop.stepWhole = loop.wholeStep ? static_cast<int32_t>(by) : 0;
    loop.singleStep = by >= -FLT_MAX && by <= FLT_MAX && static_cast<double>(static_cast<float>(by)) == by;
    loop.stepSingle = loop.singleStep ? static_cast<float>(by) : 0;
    loop.increment = static_cast<int32_t>(i);
    loop.test = static_cast<int32_t>(test);
    loop.last = static_cast<int32_t>(k + 1);
    loop.exit = exit;
    loop.runs = {.increment = {loop.increment}, .test = {loop.test}, .body = {loop.last + 1}, .exit = {exit}};
    return true;
}

// Each loop whose codes may all be planned becomes two blocks, whose targets are the
// loop's index among the plan's loops.
void TRunPlanner::ForLoops()
{
    mPlan.forLoops.clear();
    for (size_t i = 1; i < mCodes.size(); ++i) {
        CheckStop(i);
        TForLoop loop;
        if (!MatchForLoop(i, loop)) continue;
        bool all = true;
        for (size_t k = i; k <= static_cast<size_t>(loop.last); ++k) all = all && mFusable[k];
        if (!all) continue;
        const auto index = static_cast<int32_t>(mPlan.forLoops.size());
        mPlan.forLoops.push_back(loop);
        const auto test = static_cast<size_t>(loop.test);
        const auto last = static_cast<size_t>(loop.last);
        Head<rkForStep>(i, last - i + 1, Entry(i, rkForStep), TLoopOperands{.loop = index});
        Head<rkForTest>(test, last - test + 1, Entry(test, rkForTest), TLoopOperands{.loop = index});
    }
    NextJumps();
}

// NEXT is a jump back to its loop's increment; the jump to a loop planned above becomes
// a block that runs the increment's step at once.
void TRunPlanner::NextJumps()
{
    if (mPlan.forLoops.empty()) return;
    std::vector<int32_t> loopAt(mCodes.size(), -1);
    for (size_t l = 0; l < mPlan.forLoops.size(); ++l)
        loopAt[static_cast<size_t>(mPlan.forLoops[l].increment)] = static_cast<int32_t>(l);
    for (size_t k = 1; k < mCodes.size(); ++k) {
        CheckStop(k);
        if (mKinds[k] != rkJump) continue;
        const int32_t target = mTargets[k];
        if (target <= 0 || static_cast<size_t>(target) >= mCodes.size() || loopAt[static_cast<size_t>(target)] < 0)
            continue;
        const int32_t loop = loopAt[static_cast<size_t>(target)];
        // The body's code, in the block itself: the loop needs no load through the
        // loop's record to find it.
        const TRunTarget body{mPlan.forLoops[static_cast<size_t>(loop)].last + 1};
        Head<rkNextStep>(k, WIDTH_OF<rkNextStep>, Entry(k, rkNextStep), TNextStepOperands{.loop = loop, .body = body});
        // A loop with a constant step (exact in the type of a whole-number or
        // single-precision variable): NEXT steps and tests it with what it holds, and
        // falls back to the block above when it cannot. With a computed limit, the limit
        // is still computed at every pass, after the step is stored, as the test's codes
        // compute it.
        const TForLoop& planned = mPlan.forLoops[static_cast<size_t>(loop)];
        if (!is_constant(planned.step)) continue;
        const bool whole = planned.var->VarType == tkInt && planned.wholeStep;
        const bool single = planned.var->VarType == tkSingle && planned.singleStep;
        const bool isDouble = planned.var->VarType == tkDouble;
        const TRunTarget exit{planned.exit};
        // A limit that is one plain variable of the counter's type is read as it is: the
        // test compares the two as doubles, which both are exactly. (The old-listings
        // setting stores a computed limit into such a variable once, at FOR.)
        // (The operand word holds a variable the loop may write; this one it only reads.)
        auto* const limitVar =
            const_cast<TVarInfo*>(planned.limit.op == VM_CODE_PLACEHOLDER ? planned.limit.left.var : nullptr);
        const bool toVar = limitVar != nullptr && limitVar->VarType == planned.var->VarType;
        // A limit of two such variables, added or subtracted: NEXT computes it itself.
        const int sign = pair_sign(planned);
        // A limit of a constant and such a variable: NEXT computes it too.
        TOffsetLimit offset;
        const bool offsetLimit = offset_limit(planned, offset);
        auto* const left = const_cast<TVarInfo*>(planned.limit.left.var);
        auto* const right = const_cast<TVarInfo*>(planned.limit.right.var);
        // A whole-number variable is tested against the whole number that bounds its
        // constant limit alike; a limit with none in range is computed at every pass.
        int32_t bound = 0;
        const bool fixed = planned.fixed && (!whole || whole_bound(planned.limit.left.d, planned.upward, bound));
        // A body of no codes (line beginnings at most, which are no run codes): NEXT then
        // goes round by itself, its checks made once.
        bool idle = true;
        for (auto c = static_cast<size_t>(planned.last) + 1; c < k && idle; ++c) idle = PassedBy(c);
        // The kind of the loop's direction, of the pair whose upward kind is `up`.
        const auto head = [&]<TRunKind up>(const TOperandsOf<up>& operands) {
            constexpr TRunKind down = next_kind_for(up, false);
            if (planned.upward)
                Head<up>(k, WIDTH_OF<rkNextStep>, Entry(k, up), operands);
            else
                Head<down>(k, WIDTH_OF<rkNextStep>, Entry(k, down), operands);
        };
        // The kind `busy` of the loop's direction, or `idling` for a body of no codes: the
        // two take the same operands.
        const auto head_or_idle = [&]<TRunKind busy, TRunKind idling>(const TOperandsOf<busy>& operands) {
            static_assert(std::is_same_v<TOperandsOf<busy>, TOperandsOf<idling>>);
            if (idle)
                head.template operator()<idling>(operands);
            else
                head.template operator()<busy>(operands);
        };
        if (whole && fixed) {
            head_or_idle.template operator()<rkNextWhole, rkNextWholeIdle>(
                {.var = planned.var, .step = planned.stepWhole, .limit = bound, .body = body, .exit = exit});
        } else if (whole && toVar) {
            head_or_idle.template operator()<rkNextWholeTo, rkNextWholeToIdle>(
                {.var = planned.var, .step = planned.stepWhole, .limit = limitVar, .body = body, .exit = exit});
        } else if (whole && offsetLimit) {
            head.template operator()<rkNextWholeToOffset>({.var = planned.var,
                                                           .step = planned.stepWhole,
                                                           .offset = static_cast<int32_t>(offset.offset),
                                                           .limit = offset.var,
                                                           .sign = offset.sign,
                                                           .body = body,
                                                           .exit = exit});
        } else if (whole && sign != 0) {
            head.template operator()<rkNextWholeToPair>({.var = planned.var,
                                                         .step = planned.stepWhole,
                                                         .left = left,
                                                         .right = right,
                                                         .sign = sign,
                                                         .body = body,
                                                         .exit = exit});
        } else if (whole) {
            head.template operator()<rkNextWholeBy>(
                {.var = planned.var, .step = planned.stepWhole, .loop = loop, .body = body, .exit = exit});
        } else if (single && fixed) {
            head_or_idle.template operator()<rkNextSingle, rkNextSingleIdle>(
                {.var = planned.var,
                 .step = planned.stepSingle,
                 .limit = single_bound(planned.limit.left.d, planned.upward),
                 .body = body,
                 .exit = exit});
        } else if (single && toVar) {
            head_or_idle.template operator()<rkNextSingleTo, rkNextSingleToIdle>(
                {.var = planned.var, .step = planned.stepSingle, .limit = limitVar, .body = body, .exit = exit});
        } else if (single && offsetLimit) {
            head.template operator()<rkNextSingleToOffset>({.var = planned.var,
                                                            .step = planned.stepSingle,
                                                            .offset = static_cast<float>(offset.offset),
                                                            .limit = offset.var,
                                                            .sign = static_cast<float>(offset.sign),
                                                            .body = body,
                                                            .exit = exit});
        } else if (single && sign != 0) {
            head.template operator()<rkNextSingleToPair>({.var = planned.var,
                                                          .step = planned.stepSingle,
                                                          .left = left,
                                                          .right = right,
                                                          .sign = static_cast<float>(sign),
                                                          .body = body,
                                                          .exit = exit});
        } else if (single) {
            head.template operator()<rkNextSingleBy>(
                {.var = planned.var, .step = planned.stepSingle, .loop = loop, .body = body, .exit = exit});
        } else if (isDouble && planned.fixed) {
            head_or_idle.template operator()<rkNextDouble, rkNextDoubleIdle>({.var = planned.var,
                                                                              .step = planned.step.left.d,
                                                                              .limit = planned.limit.left.d,
                                                                              .body = body,
                                                                              .exit = exit});
        } else if (isDouble && toVar) {
            head_or_idle.template operator()<rkNextDoubleTo, rkNextDoubleToIdle>(
                {.var = planned.var, .step = planned.step.left.d, .limit = limitVar, .body = body, .exit = exit});
        } else if (isDouble && offsetLimit) {
            head.template operator()<rkNextDoubleToOffset>({.var = planned.var,
                                                            .step = planned.step.left.d,
                                                            .offset = offset.offset,
                                                            .limit = offset.var,
                                                            .sign = static_cast<double>(offset.sign),
                                                            .body = body,
                                                            .exit = exit});
        } else if (isDouble && sign != 0) {
            head.template operator()<rkNextDoubleToPair>({.var = planned.var,
                                                          .step = planned.step.left.d,
                                                          .left = left,
                                                          .right = right,
                                                          .sign = static_cast<double>(sign),
                                                          .body = body,
                                                          .exit = exit});
        } else if (isDouble) {
            head.template operator()<rkNextDoubleBy>(
                {.var = planned.var, .step = planned.step.left.d, .loop = loop, .body = body, .exit = exit});
        }
    }
}
