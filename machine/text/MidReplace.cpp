#include "machine/text/MidReplace.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "machine/text/TextMeasure.h"

namespace text_measure {

namespace {

// One unit of a text as the machine holds it: a one-byte character, the two halves
// of a kanji, or the two halves of a shift code into or out of a run of kanji.
enum class TUnitKind : std::uint8_t { Single, Lead, Trail, OpenFirst, OpenSecond, CloseFirst, CloseSecond };

bool is_second_half(TUnitKind kind)
{
    return kind == TUnitKind::Trail || kind == TUnitKind::OpenSecond || kind == TUnitKind::CloseSecond;
}

struct TUnit {
    TUnitKind kind;
    std::size_t from;   // the byte offset of its character; for a shift code, of the one after it
    std::size_t bytes;  // the character's bytes on its first unit, 0 on every other unit
};

// Where a reader of units stands: outside a run of kanji, in a run just opened, or
// in a run after a kanji (only there may the run close).
enum class TRunState : std::uint8_t { Outside, Opened, InRun };

struct TUnits {
    std::vector<TUnit> units;
    std::vector<TRunState> stateBefore;  // before each unit, and after the last
};

TUnits units_of(std::string_view text, bool diskMode)
{
    TUnits u;
    u.units.reserve(text.size() + 4);
    u.stateBefore.reserve(text.size() + 5);
    TRunState state = TRunState::Outside;
    const auto add = [&u, &state](TUnitKind kind, std::size_t from, std::size_t bytes, TRunState after) {
        u.units.push_back({kind, from, bytes});
        u.stateBefore.push_back(state);
        state = after;
    };
    for (std::size_t i = 0; i < text.size();) {
        const TCharStep step = char_step(text, i);
        const bool full = step.cls == TCharClass::FullWidth;
        if (diskMode && full && state == TRunState::Outside) {
            add(TUnitKind::OpenFirst, i, 0, state);
            add(TUnitKind::OpenSecond, i, 0, TRunState::Opened);
        } else if (diskMode && !full && state != TRunState::Outside) {
            add(TUnitKind::CloseFirst, i, 0, state);
            add(TUnitKind::CloseSecond, i, 0, TRunState::Outside);
        }
        if (full) {
            add(TUnitKind::Lead, i, step.bytes, state);
            add(TUnitKind::Trail, i, 0, diskMode ? TRunState::InRun : TRunState::Outside);
        } else {
            add(TUnitKind::Single, i, step.bytes, state);
        }
        i += step.bytes;
    }
    if (state != TRunState::Outside) {
        add(TUnitKind::CloseFirst, text.size(), 0, state);
        add(TUnitKind::CloseSecond, text.size(), 0, TRunState::Outside);
    }
    u.stateBefore.push_back(state);
    return u;
}

// Reads units as the machine would and tells whether each can stand where it does.
// A unit's source (0 the text, 1 the new text) keeps the halves of a kanji together.
class TUnitReader {
public:
    TUnitReader(bool diskMode, TRunState state) : DiskMode(diskMode), State(state) {}

    bool Read(const TUnit& unit, int source)
    {
        if (Pending) {
            Pending = false;
            if (unit.kind != Expected) return false;
            if (unit.kind == TUnitKind::Trail) {
                if (unit.from != PendingFrom || source != PendingSource) return false;
                if (DiskMode) State = TRunState::InRun;
            } else {
                State = unit.kind == TUnitKind::OpenSecond ? TRunState::Opened : TRunState::Outside;
            }
            return true;
        }
        switch (unit.kind) {
        case TUnitKind::Single: return !DiskMode || State == TRunState::Outside;
        case TUnitKind::Lead:
            if (DiskMode && State == TRunState::Outside) return false;
            Expect(TUnitKind::Trail, unit.from, source);
            return true;
        case TUnitKind::OpenFirst:
            if (State != TRunState::Outside) return false;
            Expect(TUnitKind::OpenSecond, unit.from, source);
            return true;
        case TUnitKind::CloseFirst:
            if (State != TRunState::InRun) return false;
            Expect(TUnitKind::CloseSecond, unit.from, source);
            return true;
        default: return false;
        }
    }

    // Whether the reader stands between characters in the given state.
    bool SettledIn(TRunState state) const { return !Pending && State == state; }

private:
    void Expect(TUnitKind kind, std::size_t from, int source)
    {
        Pending = true;
        Expected = kind;
        PendingFrom = from;
        PendingSource = source;
    }

    bool DiskMode;
    TRunState State;
    bool Pending = false;
    TUnitKind Expected = TUnitKind::Single;
    std::size_t PendingFrom = 0;
    int PendingSource = 0;
};

// A candidate for what is written: the first `length` units of the new text, and
// with `close` the shift code that closes the run they end in.
struct TWrite {
    std::size_t length;
    bool close;
    std::size_t Units() const { return length + (close ? 2 : 0); }
};

const TUnit CLOSE_UNITS[] = {{TUnitKind::CloseFirst, 0, 0}, {TUnitKind::CloseSecond, 0, 0}};

// Whether the text's units read whole with the write at unit s. Only the units the
// write touches are read: once the reader stands where it stood in the text before,
// the rest reads as it did.
bool reads_whole(const TUnits& t, std::size_t s, const TUnits& r, TWrite w, bool diskMode)
{
    if (s < t.units.size() && is_second_half(t.units[s].kind)) return false;
    TUnitReader reader(diskMode, t.stateBefore[s]);
    for (std::size_t i = 0; i < w.length; ++i) {
        if (!reader.Read(r.units[i], 1)) return false;
    }
    if (w.close) {
        for (const TUnit& unit : CLOSE_UNITS) {
            if (!reader.Read(unit, 1)) return false;
        }
    }
    for (std::size_t e = s + w.Units();; ++e) {
        if (e == t.units.size()) return reader.SettledIn(TRunState::Outside);
        if (!is_second_half(t.units[e].kind) && reader.SettledIn(t.stateBefore[e])) return true;
        if (!reader.Read(t.units[e], 0)) return false;
    }
}

std::size_t byte_at_unit(const TUnits& t, std::size_t u, std::size_t size)
{
    return u < t.units.size() ? t.units[u].from : size;
}

// The longest UTF-8 sequence: a character of the text that starts this many bytes or
// more before the write cannot reach into it.
constexpr std::size_t LONGEST_SEQUENCE = 4;

// Whether the result still reads as the text's own characters before the write (the
// units before unit s, which start at byte a), the written characters (from a) and
// the text's own after them (from byte b). Bytes that start no valid sequence on their
// own, a stray lead or continuation byte, could otherwise join across an edge of the
// write into another character: a stray lead up to three characters before the write
// reaches over the stray continuation bytes between them. Only the bytes around the
// write are read: no character reaches further.
bool edges_hold(const TUnits& t, std::size_t s, std::string_view text, std::size_t a, std::size_t b,
                std::string_view written)
{
    const std::size_t from = a - std::min(a, LONGEST_SEQUENCE - 1);
    std::string around(text.substr(from, a - from));
    around.append(written);
    around.append(text.substr(b, LONGEST_SEQUENCE - 1));
    for (std::size_t u = s; u-- > 0;) {
        const TUnit& unit = t.units[u];
        if (unit.bytes == 0) continue;
        if (unit.from < from) break;
        if (char_step(around, unit.from - from).bytes != unit.bytes) return false;
    }
    for (std::size_t k = 0; k < written.size();) {
        const std::size_t bytes = char_step(written, k).bytes;
        if (char_step(around, a - from + k).bytes != bytes) return false;
        k += bytes;
    }
    return true;
}

// Whether a run the write closes stands right before one of the text's, or a run it
// opens right after one: the two would join, the shift codes between them lost, and
// the text would shrink.
bool joins_runs(const TUnits& t, std::size_t s, const TUnits& r, TWrite w)
{
    const TUnitKind first = w.length > 0 ? r.units[0].kind : TUnitKind::CloseFirst;
    const TUnitKind last = w.close ? TUnitKind::CloseSecond : r.units[w.length - 1].kind;
    const std::size_t after = s + w.Units();
    return (first == TUnitKind::OpenFirst && s > 0 && t.units[s - 1].kind == TUnitKind::CloseSecond) ||
           (last == TUnitKind::CloseSecond && after < t.units.size() && t.units[after].kind == TUnitKind::OpenFirst);
}

}  // namespace

void mid_replace(std::string& text, std::size_t start, std::size_t count, std::string_view newText, bool diskMode)
{
    if (is_ascii(text) && is_ascii(newText)) {
        // One byte a unit on both sides: nothing to cut.
        if (start >= text.size()) return;
        const std::size_t k = std::min({count, newText.size(), text.size() - start});
        text.replace(start, k, newText.substr(0, k));
        return;
    }
    const TUnits t = units_of(text, diskMode);
    if (start >= t.units.size()) return;
    // The new text's units past the most that fit are never written, so its units are
    // taken only a little beyond them: a long new text costs no more than a short one.
    const std::size_t most = std::min(count, t.units.size() - start);
    const std::string_view wanted = newText.substr(0, jis_pos_to_utf8_pos(newText, most + 4, 2, diskMode));
    const TUnits r = units_of(wanted, diskMode);
    const std::size_t k = std::min(most, r.units.size());

    // What is written: the machine's k units when they read whole, else the longest
    // run of the new text's whole characters that fits, closed or not.
    std::vector<TWrite> writes{{k, false}};
    for (std::size_t e = k; e > 0; --e) {
        const TUnitKind last = r.units[e - 1].kind;
        if (last != TUnitKind::Single && last != TUnitKind::Trail) continue;
        writes.push_back({e, false});
        if (diskMode && last == TUnitKind::Trail && e + 2 <= k) writes.push_back({e, true});
    }
    for (const TWrite w : writes) {
        if (w.Units() == 0 || !reads_whole(t, start, r, w, diskMode)) continue;
        if (diskMode && joins_runs(t, start, r, w)) continue;
        std::string written;
        for (std::size_t i = 0; i < w.length; ++i) {
            if (r.units[i].bytes != 0) written.append(wanted.substr(r.units[i].from, r.units[i].bytes));
        }
        const std::size_t a = byte_at_unit(t, start, text.size());
        const std::size_t b = byte_at_unit(t, start + w.Units(), text.size());
        if (!edges_hold(t, start, text, a, b, written)) continue;
        text.replace(a, b - a, written);
        return;
    }
}

}  // namespace text_measure
