#include "language/TwoWayReadings.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "language/JoinedKeywords.h"

namespace {

bool starts_number(std::string_view text)
{
    return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

// A part another reading may end with: nothing, a number, or a listed name.
bool reads_as_a_part(std::string_view rest, const std::function<bool(const std::string&)>& listed)
{
    return rest.empty() || starts_number(rest) || listed(std::string(rest));
}

std::string parted(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (const std::string_view part : parts) {
        if (part.empty()) continue;
        if (!out.empty()) out += ' ';
        out += part;
    }
    return out;
}

// The rest of a word after the part a reading took, a keyword it begins with parted
// from what follows (TO 3 of FACTORTO3 read FACTOR).
std::string parted_rest(std::string_view rest)
{
    const std::size_t keyword = keyword_prefix_length(rest);
    if (keyword == 0 || keyword == rest.size()) return std::string(rest);
    return parted({rest.substr(0, keyword), rest.substr(keyword)});
}

// A name read whole that is a keyword and a part (NOTE: NOT E, XOR1: XOR 1), or a
// shorter listed name, a keyword found after a value and a part (BAND: B AND).
std::optional<TTwoWayReading> other_reading_of_name(std::string_view name,
                                                    const std::function<bool(const std::string&)>& listed)
{
    // Only an operator word stands where a value does (NOTE, not FORM's FOR).
    std::size_t keyword = keyword_prefix_length(name);
    if (operand_keyword_prefix_length(name) != keyword && name.substr(0, keyword) != "NOT") keyword = 0;
    if (keyword > 0 && keyword < name.size() && reads_as_a_part(name.substr(keyword), listed))
        return TTwoWayReading{
            std::string(name), std::string(name), parted({name.substr(0, keyword), name.substr(keyword)}), {}};
    for (std::size_t at = 1; at < name.size(); ++at) {
        const std::size_t inside = operand_keyword_prefix_length(name.substr(at));
        if (inside == 0 || !listed(std::string(name.substr(0, at)))) continue;
        const std::string_view rest = name.substr(at + inside);
        if (!reads_as_a_part(rest, listed)) continue;
        return TTwoWayReading{
            std::string(name), std::string(name), parted({name.substr(0, at), name.substr(at, inside), rest}), {}};
    }
    return std::nullopt;
}

// A keyword taken where a listed name begins the word and is longer (TO of TOTAL where
// the statement sought TO), or where a shorter listed name stands before a keyword
// found after a value (XOR of XORH where X is listed: X OR).
std::optional<TTwoWayReading> other_reading_of_keyword(std::string_view word, std::size_t keyword,
                                                       const std::function<bool(const std::string&)>& listed)
{
    for (std::size_t size = word.size(); size > keyword; --size) {
        const std::string_view name = word.substr(0, size);
        if (!listed(std::string(name))) continue;
        return TTwoWayReading{
            std::string(name), parted({word.substr(0, keyword), name.substr(keyword)}), std::string(name), {}};
    }
    for (std::size_t at = 1; at < keyword; ++at) {
        const std::size_t inside = operand_keyword_prefix_length(word.substr(at));
        if (inside == 0 || !listed(std::string(word.substr(0, at)))) continue;
        const std::size_t end = std::max(keyword, at + inside);
        const std::string_view span = word.substr(0, end);
        return TTwoWayReading{std::string(span),
                              parted({span.substr(0, keyword), span.substr(keyword)}),
                              parted({span.substr(0, at), span.substr(at, inside), span.substr(at + inside)}),
                              {}};
    }
    return std::nullopt;
}

}  // namespace

std::optional<TTwoWayReading> other_reading(std::string_view word, std::size_t piece, bool keyword,
                                            const std::function<bool(const std::string&)>& listed)
{
    if (piece == 0 || piece > word.size()) return std::nullopt;
    if (keyword) return other_reading_of_keyword(word, piece, listed);
    // A listed name cut short where the statement needs a keyword (FACTOR of FACTORTO3).
    for (std::size_t size = word.size(); size > piece; --size) {
        const std::string_view longer = word.substr(0, size);
        if (listed(std::string(longer)))
            return TTwoWayReading{std::string(longer),
                                  parted({longer.substr(0, piece), parted_rest(longer.substr(piece))}),
                                  std::string(longer),
                                  {}};
    }
    const std::string_view name = word.substr(0, piece);
    if (!listed(std::string(name))) return std::nullopt;
    return other_reading_of_name(name, listed);
}

void widen_to_the_word(TTwoWayReading* reading, std::string_view word, std::size_t piece)
{
    if (reading->Span.size() >= word.size() || word.substr(0, reading->Span.size()) != reading->Span) return;
    const std::string rest(word.substr(reading->Span.size()));
    // Only digits are the word's own: a keyword after the span begins another reading.
    if (rest.find_first_not_of("0123456789") != std::string::npos) return;
    // A reading that took only `piece` of the span reads on into the rest (XOR 1 of
    // XOR1, then 2: XOR 12); one that took the span whole leaves the rest a part.
    const bool takenReadsOn = piece < reading->Span.size();
    reading->Taken += (takenReadsOn ? "" : " ") + rest;
    reading->Other += " " + rest;
    reading->Span = std::string(word);
}

std::string two_way_note(const std::vector<TTwoWayReading>& readings)
{
    std::set<std::tuple<std::string, std::string, std::string>> named;
    std::vector<const TTwoWayReading*> kept;
    for (const TTwoWayReading& reading : readings) {
        if (named.insert({reading.Span, reading.Taken, reading.Other}).second) kept.push_back(&reading);
    }
    std::string note;
    for (const TTwoWayReading* reading : kept) {
        const bool sameLine = std::any_of(kept.begin(), kept.end(), [reading](const TTwoWayReading* other) {
            return other != reading && other->Span == reading->Span && other->Line == reading->Line;
        });
        const std::string place =
            "line " + reading->Line + (sameLine ? ", column " + std::to_string(reading->Column) : std::string());
        note += note.empty() ? "Words read two ways: " : "; ";
        note += reading->Span + " (" + place + ") is read as " + reading->Taken + ", not " + reading->Other;
    }
    return note;
}
