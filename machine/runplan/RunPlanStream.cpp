// The stream of run codes, written once the passes are done: at each compiled code the
// heads of the blocks that start there, the one planned last first, each followed by
// its data; then the code's plain run code and its data. A block steps over everything
// up to the next code after its span; when its fast path does not hold it falls back to
// the entry after its data, which is the block below it or the plain run code. Jump
// targets are then mapped from codes to run codes.

#include <algorithm>
#include <cstring>

#include "machine/runplan/RunPlanner.h"

namespace {

bool is_compare_jump(uint8_t kind)
{
    return kind == rkCmpForFJmp || (kind >= rkEqualIntFJmp && kind <= rkGeDoubleFJmp);
}

}  // namespace

TRunCode TRunPlanner::PlainEntry(size_t k, TRunValue& data) const
{
    const TVMCode& code = mCodes[k];
    TRunCode entry = Entry(k, static_cast<TRunKind>(mPlain[k]));
    data = TRunValue{};
    std::memcpy(&entry.a, &code.Operand, sizeof entry.a);
    switch (mPlain[k]) {
    case rkLoadPlainVar:
    case rkPushVarRef: entry.a.var = mCodes[k + 1].Operand.Var; break;
    case rkJump:
    case rkCall: entry.a.l = mTargets[k]; break;
    case rkFJmp:
        entry.a.text = mJumpLabels[k];
        data.l = mTargets[k];
        break;
    case rkReturn: entry.flag = (code.Operand.Raw & 0xFF) != 0; break;
    default:
        // A comparison's jump is the pair's second code.
        if (is_compare_jump(mPlain[k])) {
            entry.a.text = mJumpLabels[k + 1];
            data.l = mTargets[k + 1];
        }
        break;
    }
    return entry;
}

void TRunPlanner::WriteStream()
{
    const size_t n = mCodes.size();
    std::stable_sort(mHeads.begin(), mHeads.end(), [](const THead& a, const THead& b) { return a.code < b.code; });
    // Every code's plain run code fits in the room; should the blocks not fit beside
    // them, none is kept (their left-off entries pair them, so all go or none).
    const size_t room = TRunPlan::RUN_CODES_PER_CODE * n + 1;
    size_t needed = 1;
    for (size_t k = 0; k < n; ++k) needed += 1 + RUN_KIND_ROWS[mPlain[k]].data;
    for (const THead& head : mHeads) needed += 1 + RUN_KIND_ROWS[head.entry.kind].data;
    if (needed > room) mHeads.clear();

    std::vector<TRunCode>& run = mPlan.run;
    std::vector<int32_t>& index = mPlan.runIndex;
    run.clear();
    run.reserve(room);
    index.assign(n + 1, 0);
    // Each run code that steps over codes, with the codes it spans.
    std::vector<std::pair<size_t, size_t>> spans;
    spans.reserve(n + mHeads.size());
    auto head = mHeads.begin();
    for (size_t k = 0; k < n; ++k) {
        CheckStop(k);
        index[k] = static_cast<int32_t>(run.size());
        const auto first = head;
        while (head != mHeads.end() && static_cast<size_t>(head->code) == k) ++head;
        for (auto h = head; h != first;) {
            --h;
            spans.emplace_back(run.size(), static_cast<size_t>(h->span));
            run.push_back(h->entry);
            for (size_t d = 0; d < RUN_KIND_ROWS[h->entry.kind].data; ++d) run.push_back(TRunCode{.a = h->data[d]});
        }
        TRunValue data;
        spans.emplace_back(run.size(), RUN_KIND_ROWS[mPlain[k]].width);
        run.push_back(PlainEntry(k, data));
        if (RUN_KIND_ROWS[mPlain[k]].data != 0) run.push_back(TRunCode{.a = data});
    }
    index[n] = static_cast<int32_t>(run.size());
    run.push_back(Entry(n, rkEnd));

    // A kind steps over the codes it spans; a FOR loop's blocks go on by their loop's
    // targets instead, and may span more than a step holds.
    for (const auto& [at, span] : spans) {
        const size_t next = std::min(run.size() - 1, static_cast<size_t>(index[std::min(n, run[at].code + span)]));
        run[at].skip = static_cast<uint8_t>(std::min<size_t>(next - at, 255));
    }
    // Jump targets, from codes to run codes.
    for (size_t r = 0; r < run.size(); ++r) {
        const uint8_t kind = run[r].kind;
        if (kind == rkJump || kind == rkCall) {
            run[r].a.l = index[static_cast<size_t>(run[r].a.l)];
        } else if (kind == rkNextStep) {
            run[r + 1].a.l = index[static_cast<size_t>(run[r + 1].a.l)];
        } else if (kind == rkFJmp || is_compare_jump(kind)) {
            TRunValue& target = run[r + 1].a;
            target.l = index[static_cast<size_t>(target.l)];
        } else if (kind >= rkEqualIntConstFJmp && kind <= rkGeIntConstFJmp) {
            TRunValue& target = run[r + 2].a;
            target.l = index[static_cast<size_t>(target.l)];
        }
    }
    for (TForLoop& loop : mPlan.forLoops) {
        loop.incrementRun = index[static_cast<size_t>(loop.increment)];
        loop.testRun = index[static_cast<size_t>(loop.test)];
        loop.bodyRun = index[static_cast<size_t>(loop.last) + 1];
        loop.exitRun = index[static_cast<size_t>(loop.exit)];
    }
    mHeads.clear();
    mHeads.shrink_to_fit();
}
