// The stream of run codes, written once the passes are done: at each compiled code the
// heads of the blocks that start there, the one planned last first, each followed by
// its data; then the code's plain run code and its data. A block steps over everything
// up to the next code after its span; when its fast path does not hold it falls back to
// the entry after its data, which is the block below it or the plain run code. Jump
// targets are then mapped from codes to run codes.

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

#include "machine/runplan/RunPlanner.h"

TRunPlanner::THead TRunPlanner::PlainHead(size_t k) const
{
    const TVMCode& code = mCodes[k];
    const TRunKindRow& row = RUN_KIND_ROWS[mPlain[k]];
    THead head{static_cast<int32_t>(k), row.width, Entry(k, static_cast<TRunKind>(mPlain[k])), {}};
    const auto keep = [&](const auto& operands) { std::memcpy(head.operands, &operands, sizeof operands); };
    with_operands_type(mPlain[k], [&](auto type) {
        using T = typename decltype(type)::type;
        if constexpr (std::is_same_v<T, TJumpOperands>) {
            keep(TJumpOperands{.target = {mTargets[k]}});
        } else if constexpr (std::is_same_v<T, TFalseJumpOperands>) {
            // The jump is the last code of the kind's: vcBFJmp alone or after a comparison.
            const size_t jump = k + row.width - 1;
            keep(TFalseJumpOperands{.label = mJumpLabels[jump], .target = {mTargets[jump]}});
        } else if constexpr (std::is_same_v<T, TCodeOperand>) {
            TCodeOperand operand;
            std::memcpy(&operand.value, &code.Operand, sizeof operand.value);
            // The variable of a marker's pair is the second code's.
            if (mPlain[k] == rkLoadPlainVar || mPlain[k] == rkPushVarRef) operand.value.var = mCodes[k + 1].Operand.Var;
            keep(operand);
        }
        // No block kind is a code's plain kind.
    });
    if (mPlain[k] == rkReturn) head.entry.flag = (code.Operand.Raw & 0xFF) != 0;
    return head;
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
    // A run code and the data entries after it, its operands laid over them.
    const auto write = [&](const THead& h) {
        const size_t at = run.size();
        const size_t data = RUN_KIND_ROWS[h.entry.kind].data;
        run.push_back(h.entry);
        run.resize(at + 1 + data);
        with_operands_type(h.entry.kind, [&](auto type) {
            using T = typename decltype(type)::type;
            T operands;
            if constexpr (!std::is_empty_v<T>) std::memcpy(&operands, h.operands, sizeof operands);
            write_operands(&run[at], operands);
        });
    };
    auto head = mHeads.begin();
    for (size_t k = 0; k < n; ++k) {
        CheckStop(k);
        index[k] = static_cast<int32_t>(run.size());
        const auto first = head;
        while (head != mHeads.end() && static_cast<size_t>(head->code) == k) ++head;
        for (auto h = head; h != first;) {
            --h;
            spans.emplace_back(run.size(), static_cast<size_t>(h->span));
            write(*h);
        }
        spans.emplace_back(run.size(), RUN_KIND_ROWS[mPlain[k]].width);
        write(PlainHead(k));
    }
    index[n] = static_cast<int32_t>(run.size());
    run.push_back(Entry(n, rkEnd));

    // A kind steps over the codes it spans; a FOR loop's blocks go on by their loop's
    // targets instead, and may span more than a step holds.
    for (const auto& [at, span] : spans) {
        const size_t next = std::min(run.size() - 1, static_cast<size_t>(index[std::min(n, run[at].code + span)]));
        if (next - at > UINT8_MAX) {
            // Only a FOR loop's blocks span that far, and they go on by their loop's
            // targets, never by the skip.
            bool byLoop = false;
            with_operands_type(run[at].kind, [&](auto type) {
                byLoop = std::is_same_v<typename decltype(type)::type, TLoopOperands>;
            });
            if (!byLoop)
                throw TRunPlanError(std::string("run plan: ") + RUN_KIND_ROWS[run[at].kind].name +
                                    " steps over more entries than a run code's skip holds");
        }
        run[at].skip = static_cast<uint8_t>(std::min<size_t>(next - at, UINT8_MAX));
    }
    // Jump targets, from codes to run codes: every target field of every run code's
    // operands.
    for (size_t r = 0; r < run.size(); r += 1 + RUN_KIND_ROWS[run[r].kind].data) {
        visit_operands(&run[r], [&](auto& operands) {
            for_each_target(operands, [&](TRunTarget& target) { target.at = index[static_cast<size_t>(target.at)]; });
        });
    }
    // A run code with data entries keeps, in its first one's skip, the skip of the run
    // code its fast path goes on to: the one it steps to, or for a NEXT and a GOTO the
    // one its target names (the loop's body, the line). The loop then knows where that
    // one steps to before reading it.
    for (size_t r = 0; r < run.size(); r += 1 + RUN_KIND_ROWS[run[r].kind].data) {
        if (RUN_KIND_ROWS[run[r].kind].data == 0) continue;
        size_t next = r + run[r].skip;
        visit_operands(&run[r], [&](auto& operands) {
            if constexpr (requires { operands.body.at; })
                next = static_cast<size_t>(operands.body.at);
            else if constexpr (requires { operands.after.at; })
                next = static_cast<size_t>(operands.after.at);
        });
        run[r + AHEAD_SKIP_ENTRY].skip = run[next].skip;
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
