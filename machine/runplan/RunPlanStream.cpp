// The stream of run codes, written once the passes are done. Each code has a chain of
// run codes: the heads of the blocks that start there, the one planned last first, and
// then its plain run code; each falls back to the next one in the chain when its fast
// path does not hold.
//
// A head with data entries is followed at once by the run code its fast path goes on to,
// so that the loop steps to it by a constant, the head's own size; the rest of its chain
// and the codes it spans are laid out away from the line, in a stretch of their own that
// its first data entry names and that ends in a resume: a run code that goes on to the
// code after the block's span. A head without data entries, and a plain pair, keep the
// codes they span right after them and step over them by their skip.
//
// Every code's chain is written once, so that each code has one first run code, where
// its jumps land; a line's beginning, which has none of its own, shares the next
// code's. Jump targets are then mapped from codes to run codes.

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

#include "machine/runplan/RunPlanner.h"

namespace {

// The bytes from the run code at `from` to the one at `to`, as a target's hop holds them.
int32_t hop_between(size_t from, size_t to)
{
    const auto bytes = (static_cast<int64_t>(to) - static_cast<int64_t>(from)) * int64_t{sizeof(TRunCode)};
    if (bytes < INT32_MIN || bytes > INT32_MAX) throw TRunPlanError("run plan: a jump too far for its hop");
    return static_cast<int32_t>(bytes);
}

}  // namespace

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
        } else if constexpr (IS_OWN_OPERAND<T> || std::is_same_v<T, TCodeOperand>) {
            // The variable of a marker's pair is the second code's; each of the code's
            // operand's members lies at its start, as each of the run code's word's does.
            const bool pair = mPlain[k] == rkLoadPlainVar || mPlain[k] == rkPushVarRef;
            T operand;
            std::memcpy(&operand.value, pair ? &mCodes[k + 1].Operand : &code.Operand, sizeof operand.value);
            keep(operand);
        }
        // No block kind is a code's plain kind.
    });
    if (mPlain[k] == rkReturn) set_flag<rkReturn>(head.entry, (code.Operand.Raw & 0xFF) != 0);
    return head;
}

size_t TRunPlanner::StreamRoom() const
{
    // The end; every code's plain run code and its data entries; each head and its data
    // entries; for a head with data entries, the resume that ends its stretch, and the one
    // it takes where its span passes the end of the stretch it lies in.
    size_t room = 1;
    for (size_t k = 0; k < mCodes.size(); ++k) room += 1 + RUN_KIND_ROWS[mPlain[k]].data;
    for (const THead& h : mHeads) {
        const size_t data = RUN_KIND_ROWS[h.entry.kind].data;
        room += 1 + data + (data != 0 ? 2 : 0);
    }
    return room;
}

bool TRunPlanner::LayOut(size_t room)
{
    const size_t n = mCodes.size();
    std::vector<TRunCode>& run = mPlan.run;
    std::vector<int32_t>& index = mPlan.runIndex;
    run.clear();
    index.assign(n + 1, -1);
    // The heads at each code lie in mHeads from headsAt[k] on, in the order they were
    // planned: the chain takes them from the last.
    std::vector<size_t> headsAt(n + 1, mHeads.size());
    for (size_t h = mHeads.size(); h-- > 0;) headsAt[static_cast<size_t>(mHeads[h].code)] = h;
    for (size_t k = n; k-- > 0;) headsAt[k] = std::min(headsAt[k], headsAt[k + 1]);
    const auto chainLength = [&](size_t k) { return headsAt[k + 1] - headsAt[k]; };
    const auto chainHead = [&](size_t k, size_t link) -> const THead& { return mHeads[headsAt[k + 1] - 1 - link]; };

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
        return at;
    };
    const auto resume = [&](size_t code) {
        TRunCode entry = Entry(code, rkResume);
        run.push_back(entry);
        write_operands(&run.back(), TResumeOperands{.next = {static_cast<int32_t>(code)}});
    };
    // A head's or a pair's skip, over the codes that follow it in line.
    const auto stepsOver = [&](size_t at) {
        const size_t skip = run.size() - at;
        if (skip > UINT8_MAX) {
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
        run[at].skip = static_cast<uint8_t>(std::min<size_t>(skip, UINT8_MAX));
    };

    // A stretch laid out away from the line: the chain of the code `code` from its link
    // `link`, and the codes after it up to `end`, for the head at `owner`.
    struct TStretch {
        size_t code;
        size_t link;
        size_t end;
        size_t owner;
    };
    std::vector<TStretch> stretches;
    // Writes the codes from `code` (its chain from `link`) up to `end`.
    const auto lay = [&](auto& self, size_t code, size_t link, size_t end) -> bool {
        while (code < end) {
            CheckStop(code);
            if (link == 0) index[code] = static_cast<int32_t>(run.size());
            if (link < chainLength(code)) {
                const THead& h = chainHead(code, link);
                const size_t to = code + static_cast<size_t>(h.span);
                const size_t at = write(h);
                if (RUN_KIND_ROWS[h.entry.kind].data != 0) {
                    run[at].skip = static_cast<uint8_t>(1 + RUN_KIND_ROWS[h.entry.kind].data);
                    // The rest runs the codes here up to `end`, which go on from there.
                    stretches.push_back({code, link + 1, std::min(to, end), at});
                    if (to > end) {
                        resume(to);
                        return true;
                    }
                } else {
                    if (to > end || !self(self, code, link + 1, to)) return false;
                    stepsOver(at);
                }
                code = to;
                link = 0;
                continue;
            }
            if (PassedBy(code)) {
                // A line's beginning is no run code: the run passes it without a step, and
                // its jumps land on the code after it. The line of a code is found from the
                // codes when it is asked for (TVMachine::LineAt).
                ++code;
                link = 0;
                continue;
            }
            const size_t at = write(PlainHead(code));
            const size_t to = code + RUN_KIND_ROWS[mPlain[code]].width;
            if (to > code + 1 && (to > end || !self(self, code + 1, 0, to))) return false;
            stepsOver(at);
            code = to;
            link = 0;
        }
        return true;
    };

    if (!lay(lay, 0, 0, n)) return false;
    index[n] = static_cast<int32_t>(run.size());
    run.push_back(Entry(n, rkEnd));
    while (!stretches.empty()) {
        const TStretch stretch = stretches.back();
        stretches.pop_back();
        run[stretch.owner + FALL_BACK_ENTRY].code = static_cast<int32_t>(run.size());
        if (!lay(lay, stretch.code, stretch.link, stretch.end)) return false;
        resume(stretch.end);
    }
    // StreamRoom counts what the layout writes.
    if (run.size() > room) throw TRunPlanError("run plan: the stream outgrew the room counted for its heads");
    return true;
}

void TRunPlanner::WriteStream()
{
    std::stable_sort(mHeads.begin(), mHeads.end(), [](const THead& a, const THead& b) { return a.code < b.code; });
    // The room is counted from the heads planned, so every block planned fits: no program
    // is too large for its blocks. Should a head's codes cross another's in a way the
    // layout cannot hold (a planner's mistake), no block is kept (their left-off entries
    // pair them, so all go or none), and the plan says so.
    const size_t room = StreamRoom();
    // The stream takes at least the room the compile reckoned (plan_bytes), so that the
    // memory a run is charged is what the compile foresaw; a denser plan takes more.
    mPlan.run.reserve(std::max(room, TRunPlan::RUN_CODES_PER_CODE * mCodes.size() + 1));
    if (!LayOut(room)) {
        mHeads.clear();
        mPlan.blocksGivenUp = true;
        LayOut(room);
    }
    std::vector<TRunCode>& run = mPlan.run;
    const std::vector<int32_t>& index = mPlan.runIndex;
    // Jump targets, from codes to run codes: every target field of every run code's
    // operands and of every FOR loop's record.
    // A run code's own targets also hold the bytes from it to them (TRunTarget::hop).
    const auto map = [&](TRunTarget& target) { target.at = index[static_cast<size_t>(target.at)]; };
    for (size_t r = 0; r < run.size(); r += 1 + RUN_KIND_ROWS[run[r].kind].data)
        visit_operands(&run[r], [&](auto& operands) {
            for_each_target(operands, [&](TRunTarget& target) {
                map(target);
                target.hop = hop_between(r, static_cast<size_t>(target.at));
            });
        });
    for (TForLoop& loop : mPlan.forLoops) for_each_target(loop.runs, map);
    mHeads.clear();
    mHeads.shrink_to_fit();
}
