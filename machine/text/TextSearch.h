#pragma once
// The search of INSTR and KINSTR: the two-way string matching of Crochemore and
// Perrin, which finds a pattern of m bytes in a text of n bytes with at most 2n
// comparisons after an O(m) look at the pattern, in constant extra memory. A plain
// search costs n times m on texts such as "XXX...X" and "XX...XY".

#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace text_search {

// The question "has the run been stopped?", borrowed from the caller for one search.
// It refers to the callable and never copies it, so that a search as short as most
// INSTRs are pays nothing to set it up.
class TStopCheck {
public:
    TStopCheck() = default;
    template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TStopCheck>)
        TStopCheck(const F& callable)  // NOLINT(google-explicit-constructor): lambdas pass as they are
        : mCallable(&callable), mCall([](const void* c) { return static_cast<bool>((*static_cast<const F*>(c))()); })
    {}
    explicit operator bool() const { return mCall != nullptr; }
    bool operator()() const { return mCall(mCallable); }

private:
    const void* mCallable = nullptr;
    bool (*mCall)(const void*) = nullptr;
};

// Compared bytes between two questions to the stop check.
inline constexpr std::size_t POLL_INTERVAL = std::size_t{1} << 20;

// The parts of find_text below that run out of line: a pattern of one or two bytes
// from p on, `work` bytes having been looked at since the stop check was last asked,
// and a longer pattern.
std::size_t find_short_from(std::string_view text, std::string_view pattern, const char* p, std::size_t work,
                            const TStopCheck& stopped);
std::size_t find_long(std::string_view text, std::string_view pattern, std::size_t from, const TStopCheck& stopped);

// The first position at or after `from` where `pattern` occurs in `text`, or npos.
// An empty pattern occurs at `from` when `from` is within the text or at its end.
// `stopped` (when given) is asked after every million or so compared bytes; once it
// answers true the search gives up and returns npos.
//
// A pattern of one or two bytes is looked for with memchr, each candidate for its
// first byte in turn. The first candidate is sought here, inline: most INSTRs end
// with it.
inline std::size_t find_text(std::string_view text, std::string_view pattern, std::size_t from,
                             const TStopCheck& stopped = {})
{
    if (from > text.size() || pattern.size() > text.size() - from) return std::string_view::npos;
    if (pattern.empty()) return from;
    if (pattern.size() > 2) return find_long(text, pattern, from, stopped);
    const char* p = text.data() + from;
    const std::size_t starts = text.size() - pattern.size() - from + 1;
    const std::size_t span = starts < POLL_INTERVAL ? starts : POLL_INTERVAL;
    const void* hit = std::memchr(p, pattern[0], span);
    if (hit == nullptr) {
        if (span < POLL_INTERVAL) return std::string_view::npos;  // the last start was looked at
        return find_short_from(text, pattern, p + span, span, stopped);
    }
    const char* at = static_cast<const char*>(hit);
    if (pattern.size() == 1 || at[1] == pattern[1]) return static_cast<std::size_t>(at - text.data());
    return find_short_from(text, pattern, at + 1, static_cast<std::size_t>(at - p) + 1, stopped);
}

}  // namespace text_search
