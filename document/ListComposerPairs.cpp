#include "document/ListComposerPairs.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace {

using TPairs = std::vector<std::pair<std::size_t, std::size_t>>;

// Ranges up to this many cells (a 1024-line gap on both sides) are diffed exactly.
constexpr std::size_t kExactCells = std::size_t{1} << 20;

struct TRange {
    std::size_t aLo, aHi, bLo, bHi;
};

// A longest common subsequence of the two ranges by dynamic programming. Where two
// are as long, the one that pairs the earliest lines of `a`: of lines that look alike,
// the first is the one left.
void exact_subsequence(const std::vector<int>& a, const std::vector<int>& b, const TRange& r, TPairs& pairs)
{
    const std::size_t na = r.aHi - r.aLo;
    const std::size_t nb = r.bHi - r.bLo;
    // The length of the common subsequence of a[i..] and b[j..]: at most 1024 here.
    std::vector<uint16_t> rest((na + 1) * (nb + 1), 0);
    const auto at = [&](std::size_t i, std::size_t j) -> uint16_t& { return rest[i * (nb + 1) + j]; };
    for (std::size_t i = na; i-- > 0;)
        for (std::size_t j = nb; j-- > 0;)
            at(i, j) = a[r.aLo + i] == b[r.bLo + j] ? static_cast<uint16_t>(at(i + 1, j + 1) + 1)
                                                    : std::max(at(i + 1, j), at(i, j + 1));
    for (std::size_t i = 0, j = 0; i < na && j < nb;) {
        if (a[r.aLo + i] == b[r.bLo + j]) {
            pairs.emplace_back(r.aLo + i, r.bLo + j);
            ++i;
            ++j;
        } else if (at(i, j + 1) >= at(i + 1, j)) {
            ++j;
        } else {
            ++i;
        }
    }
}

// The values that occur once in each range, paired in the longest run that keeps
// their order on both sides (patience diff's anchors).
TPairs unique_anchors(const std::vector<int>& a, const std::vector<int>& b, const TRange& r)
{
    struct TCount {
        std::size_t inA = 0, inB = 0, atA = 0, atB = 0;
    };
    std::unordered_map<int, TCount> counts;
    for (std::size_t i = r.aLo; i < r.aHi; ++i) {
        TCount& count = counts[a[i]];
        ++count.inA;
        count.atA = i;
    }
    for (std::size_t j = r.bLo; j < r.bHi; ++j) {
        const auto found = counts.find(b[j]);
        if (found == counts.end()) continue;
        ++found->second.inB;
        found->second.atB = j;
    }
    TPairs candidates;
    for (std::size_t i = r.aLo; i < r.aHi; ++i) {
        const TCount& count = counts[a[i]];
        if (count.inA == 1 && count.inB == 1) candidates.emplace_back(i, count.atB);
    }
    // The longest increasing run of their places in `b`: patience sorting.
    std::vector<std::size_t> pileTops;  // index into candidates of each pile's top
    std::vector<std::ptrdiff_t> below(candidates.size(), -1);
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const auto pile =
            std::lower_bound(pileTops.begin(), pileTops.end(), candidates[k].second,
                             [&](std::size_t top, std::size_t atB) { return candidates[top].second < atB; });
        if (pile != pileTops.begin()) below[k] = static_cast<std::ptrdiff_t>(*(pile - 1));
        if (pile == pileTops.end())
            pileTops.push_back(k);
        else
            *pile = k;
    }
    TPairs anchors;
    for (std::ptrdiff_t k = pileTops.empty() ? -1 : static_cast<std::ptrdiff_t>(pileTops.back()); k >= 0;
         k = below[static_cast<std::size_t>(k)])
        anchors.push_back(candidates[static_cast<std::size_t>(k)]);
    std::reverse(anchors.begin(), anchors.end());
    return anchors;
}

// The line without its BASIC line number, or nothing for a line without one.
std::optional<std::string_view> body_of(std::string_view line)
{
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t digits = line.find_first_not_of("0123456789", start);
    if (digits == start) return std::nullopt;
    return line.substr(std::min(digits, line.size()));
}

// The line's BASIC line number, or empty.
std::string_view number_of(std::string_view line)
{
    const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
    const std::size_t end = std::min(line.find_first_not_of("0123456789", start), line.size());
    return line.substr(start, end - start);
}

}  // namespace

std::vector<std::string_view> text_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

TPairs common_subsequence(const std::vector<int>& a, const std::vector<int>& b)
{
    TPairs pairs;
    std::vector<TRange> ranges{{0, a.size(), 0, b.size()}};
    while (!ranges.empty()) {
        TRange r = ranges.back();
        ranges.pop_back();
        while (r.aLo < r.aHi && r.bLo < r.bHi && a[r.aLo] == b[r.bLo]) pairs.emplace_back(r.aLo++, r.bLo++);
        while (r.aLo < r.aHi && r.bLo < r.bHi && a[r.aHi - 1] == b[r.bHi - 1]) pairs.emplace_back(--r.aHi, --r.bHi);
        if (r.aLo == r.aHi || r.bLo == r.bHi) continue;
        if ((r.aHi - r.aLo) * (r.bHi - r.bLo) <= kExactCells) {
            exact_subsequence(a, b, r, pairs);
            continue;
        }
        // Too large to diff exactly: split at the lines that occur once on each side.
        // Without any, the range pairs nothing here.
        const TPairs anchors = unique_anchors(a, b, r);
        std::size_t aFrom = r.aLo;
        std::size_t bFrom = r.bLo;
        for (const auto& [i, j] : anchors) {
            pairs.emplace_back(i, j);
            ranges.push_back({aFrom, i, bFrom, j});
            aFrom = i + 1;
            bFrom = j + 1;
        }
        if (!anchors.empty()) ranges.push_back({aFrom, r.aHi, bFrom, r.bHi});
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

TLinePairs pair_lines(const std::vector<std::string_view>& lines, const std::vector<std::string_view>& read,
                      std::size_t current)
{
    const std::size_t n = lines.size();
    const std::size_t m = std::min(current, read.size());
    TLinePairs result{std::vector<std::ptrdiff_t>(n, kNoLine), std::vector<std::ptrdiff_t>(n, kNoLine)};
    std::vector<bool> claimed(read.size(), false);

    // Each text a number, the same on both sides.
    std::unordered_map<std::string_view, int> ids;
    const auto id_of = [&](std::string_view text) {
        return ids.emplace(text, static_cast<int>(ids.size())).first->second;
    };
    std::vector<int> readIds(read.size());
    std::vector<int> lineIds(n);
    for (std::size_t i = 0; i < read.size(); ++i) readIds[i] = id_of(read[i]);
    for (std::size_t j = 0; j < n; ++j) lineIds[j] = id_of(lines[j]);

    // The lines the two share in order: untouched.
    const std::vector<int> currentIds(readIds.begin(), readIds.begin() + static_cast<std::ptrdiff_t>(m));
    for (const auto& [i, j] : common_subsequence(currentIds, lineIds)) {
        result.Kept[j] = static_cast<std::ptrdiff_t>(i);
        claimed[i] = true;
    }
    // A line of the same text elsewhere: moved (or brought back).
    std::vector<std::deque<std::size_t>> unclaimedOf(ids.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        if (!claimed[i]) unclaimedOf[static_cast<std::size_t>(readIds[i])].push_back(i);
    for (std::size_t j = 0; j < n; ++j) {
        std::deque<std::size_t>& same = unclaimedOf[static_cast<std::size_t>(lineIds[j])];
        if (result.Kept[j] != kNoLine || same.empty()) continue;
        result.Kept[j] = static_cast<std::ptrdiff_t>(same.front());
        claimed[same.front()] = true;
        same.pop_front();
    }
    // Lines that show the same text take the lines read in the order they stand (an
    // earlier version's line has no place among them).
    std::vector<std::vector<std::size_t>> keptOf(ids.size());
    for (std::size_t j = 0; j < n; ++j)
        if (result.Kept[j] != kNoLine && static_cast<std::size_t>(result.Kept[j]) < m)
            keptOf[static_cast<std::size_t>(lineIds[j])].push_back(j);
    for (const std::vector<std::size_t>& same : keptOf) {
        if (same.size() < 2) continue;
        std::vector<std::ptrdiff_t> from;
        for (const std::size_t j : same) from.push_back(result.Kept[j]);
        std::sort(from.begin(), from.end());
        for (std::size_t k = 0; k < same.size(); ++k) result.Kept[same[k]] = from[k];
    }

    // The lines left over were edited or typed. One whose text after its number is a
    // line's left over was renumbered (Renumber, two numbers swapped); one whose number
    // is was edited where it stands or elsewhere.
    const auto pair_by = [&](const auto& key_of) {
        std::unordered_map<std::string_view, std::deque<std::size_t>> unclaimed;
        for (std::size_t i = 0; i < m; ++i) {
            if (claimed[i]) continue;
            const std::optional<std::string_view> key = key_of(read[i]);
            if (key) unclaimed[*key].push_back(i);
        }
        for (std::size_t j = 0; j < n; ++j) {
            if (result.Kept[j] != kNoLine || result.MadeFrom[j] != kNoLine) continue;
            const std::optional<std::string_view> key = key_of(lines[j]);
            if (!key) continue;
            const auto found = unclaimed.find(*key);
            if (found == unclaimed.end() || found->second.empty()) continue;
            result.MadeFrom[j] = static_cast<std::ptrdiff_t>(found->second.front());
            claimed[found->second.front()] = true;
            found->second.pop_front();
        }
    };
    pair_by(body_of);
    pair_by([](std::string_view line) -> std::optional<std::string_view> {
        const std::string_view number = number_of(line);
        if (number.empty()) return std::nullopt;
        return number;
    });
    // Each run of lines left over between two paired ones takes, in order, the lines
    // left over between the lines read of those two.
    const auto read_of = [&](std::size_t j) { return result.Kept[j] != kNoLine ? result.Kept[j] : result.MadeFrom[j]; };
    std::ptrdiff_t before = kNoLine;
    for (std::size_t j = 0; j < n;) {
        if (read_of(j) != kNoLine) {
            before = read_of(j);
            ++j;
            continue;
        }
        std::size_t runEnd = j;
        while (runEnd < n && read_of(runEnd) == kNoLine) ++runEnd;
        // Only lines of the version read can be made from: a neighbour brought back from an
        // earlier version bounds nothing here.
        const std::size_t after = runEnd < n ? std::min(static_cast<std::size_t>(read_of(runEnd)), m) : m;
        std::size_t i = static_cast<std::size_t>(before + 1);
        for (std::size_t k = j; k < runEnd && i < after; ++i) {
            if (claimed[i]) continue;
            result.MadeFrom[k++] = static_cast<std::ptrdiff_t>(i);
            claimed[i] = true;
        }
        j = runEnd;
    }
    return result;
}
