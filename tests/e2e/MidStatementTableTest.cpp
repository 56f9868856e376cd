// The MID$ statement over a generated table of texts of ASCII, kana and kanji, checked
// against a model of the emulated machine: the text as it holds it (a kanji two units,
// another character one, and in DISK mode a shift code of two units into and out of each
// run of kanji), the new text's units written over it in place. Where that leaves whole
// characters the result is exactly the model's. Where it would not, no character outside
// the replaced span changes, the length never grows, no character is cut, and what
// changed is the new text cut back to whole characters, the text keeping its own for the
// rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/GeneratedTexts.h"

namespace {

using namespace generated_texts;

struct TCase {
    TChars text;
    int start;
    std::optional<int> length;
    TChars newText;
    bool element;  // written into an array element rather than a plain variable
};

enum class TUnit { Single, Lead, Trail, OpenFirst, OpenSecond, CloseFirst, CloseSecond };

struct TOwnedUnit {
    TUnit unit;
    int owner;  // which character (of which text) it belongs to; -1 for a shift code
};

std::vector<TOwnedUnit> units_of(const TChars& chars, int textId, bool disk)
{
    std::vector<TOwnedUnit> units;
    bool run = false;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const bool kanji = chars[i].kind == TKind::Kanji;
        if (disk && kanji && !run) units.insert(units.end(), {{TUnit::OpenFirst, -1}, {TUnit::OpenSecond, -1}});
        if (disk && !kanji && run) units.insert(units.end(), {{TUnit::CloseFirst, -1}, {TUnit::CloseSecond, -1}});
        run = kanji;
        const int owner = textId * 1000 + static_cast<int>(i);
        if (kanji)
            units.insert(units.end(), {{TUnit::Lead, owner}, {TUnit::Trail, owner}});
        else
            units.push_back({TUnit::Single, owner});
    }
    if (disk && run) units.insert(units.end(), {{TUnit::CloseFirst, -1}, {TUnit::CloseSecond, -1}});
    return units;
}

// The characters the machine reads from the units, when every unit stands where it may:
// the halves of a kanji together, kanji only inside a run and other characters only
// outside one, no empty run, and every run closed.
std::optional<TChars> read_whole(const std::vector<TOwnedUnit>& units, const TChars& text, const TChars& newText,
                                 bool disk)
{
    TChars chars;
    bool run = false;
    const auto char_of = [&](int owner) { return owner >= 1000 ? newText[owner - 1000] : text[owner]; };
    for (std::size_t i = 0; i < units.size(); ++i) {
        const TOwnedUnit u = units[i];
        const bool hasNext = i + 1 < units.size();
        switch (u.unit) {
        case TUnit::Single:
            if (run) return std::nullopt;
            chars.push_back(char_of(u.owner));
            break;
        case TUnit::Lead:
            if ((disk && !run) || !hasNext || units[i + 1].unit != TUnit::Trail || units[i + 1].owner != u.owner)
                return std::nullopt;
            chars.push_back(char_of(u.owner));
            ++i;
            break;
        case TUnit::OpenFirst:
            if (run || i + 2 >= units.size() || units[i + 1].unit != TUnit::OpenSecond ||
                units[i + 2].unit != TUnit::Lead)
                return std::nullopt;
            run = true;
            ++i;
            break;
        case TUnit::CloseFirst:
            if (!run || !hasNext || units[i + 1].unit != TUnit::CloseSecond) return std::nullopt;
            run = false;
            ++i;
            break;
        default: return std::nullopt;
        }
    }
    if (run) return std::nullopt;
    return chars;
}

// The number of the text's characters that lie wholly before unit u.
std::size_t chars_before(const std::vector<TOwnedUnit>& units, std::size_t u)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < units.size() && i < u; ++i) {
        const bool last = units[i].unit == TUnit::Single || units[i].unit == TUnit::Trail;
        if (last && units[i].owner >= 0) n = static_cast<std::size_t>(units[i].owner) + 1;
    }
    return n;
}

// The index of the first of the text's characters that lies wholly from unit u on.
std::size_t first_char_from(const std::vector<TOwnedUnit>& units, std::size_t u, std::size_t count)
{
    for (std::size_t i = u; i < units.size(); ++i) {
        if (units[i].unit == TUnit::Single || units[i].unit == TUnit::Lead)
            return static_cast<std::size_t>(units[i].owner);
    }
    return count;
}

std::string describe(const TCase& c)
{
    std::ostringstream out;
    out << "T$=\"" << join(c.text) << "\":MID$(T$," << c.start;
    if (c.length) out << "," << *c.length;
    out << ")=\"" << join(c.newText) << "\"";
    return out.str();
}

void check(const TCase& c, const std::string& shown, bool disk)
{
    SCOPED_TRACE(describe(c) + " gave \"" + shown + "\"");
    TChars result;
    ASSERT_TRUE(split(shown, result)) << "a character is cut";
    const std::vector<TOwnedUnit> t = units_of(c.text, 0, disk);
    const std::vector<TOwnedUnit> r = units_of(c.newText, 1, disk);
    const std::size_t s = static_cast<std::size_t>(c.start - 1);
    if (s >= t.size()) {
        EXPECT_EQ(result, c.text) << "a start past the end changes nothing";
        return;
    }
    const std::size_t k = std::min({static_cast<std::size_t>(c.length.value_or(255)), r.size(), t.size() - s});
    std::vector<TOwnedUnit> written(t.begin(), t.begin() + static_cast<long>(s));
    written.insert(written.end(), r.begin(), r.begin() + static_cast<long>(k));
    written.insert(written.end(), t.begin() + static_cast<long>(s + k), t.end());
    if (const auto whole = read_whole(written, c.text, c.newText, disk)) {
        EXPECT_EQ(result, *whole) << "the machine's result, expected " << join(*whole);
        return;
    }
    EXPECT_LE(basic_length(result, disk), basic_length(c.text, disk)) << "the length grew";
    const std::size_t before = chars_before(t, s);
    const std::size_t after = first_char_from(t, s + k, c.text.size());
    ASSERT_GE(result.size(), before + (c.text.size() - after)) << "characters outside the span were lost";
    EXPECT_TRUE(std::equal(c.text.begin(), c.text.begin() + static_cast<long>(before), result.begin()))
        << "a character before the span changed";
    EXPECT_TRUE(std::equal(c.text.begin() + static_cast<long>(after), c.text.end(),
                           result.end() - static_cast<long>(c.text.size() - after)))
        << "a character after the span changed";
    // Between them: the new text's first characters, then the text's own.
    const TChars middle(result.begin() + static_cast<long>(before), result.end());
    bool cutBack = false;
    for (std::size_t p = 0; p <= c.newText.size() && p <= middle.size() && !cutBack; ++p) {
        if (!std::equal(c.newText.begin(), c.newText.begin() + static_cast<long>(p), middle.begin())) break;
        const std::size_t own = middle.size() - p;
        cutBack = own <= c.text.size() - before && std::equal(middle.begin() + static_cast<long>(p), middle.end(),
                                                              c.text.end() - static_cast<long>(own));
    }
    EXPECT_TRUE(cutBack) << "the span holds more than the new text cut back and the text's own characters";
}

std::vector<TCase> generated_cases()
{
    std::mt19937 rng(20261212);
    std::vector<TCase> cases;
    for (int i = 0; i < 300; ++i) {
        TCase c;
        c.text = random_chars(rng, 8);
        c.newText = random_chars(rng, 4);
        const int room = static_cast<int>(basic_length(c.text, true)) + 2;
        c.start = std::uniform_int_distribution<int>(1, room)(rng);
        if (std::uniform_int_distribution<int>(0, 3)(rng) != 0)
            c.length = std::uniform_int_distribution<int>(0, static_cast<int>(basic_length(c.newText, true)) + 2)(rng);
        c.element = i % 2 == 1;
        cases.push_back(c);
    }
    return cases;
}

std::string program_of(const std::vector<TCase>& cases)
{
    std::ostringstream program;
    program << "10 DIM E$(1):OPEN \"OUT.TXT\" FOR OUTPUT AS #1\n";
    int line = 100;
    for (const TCase& c : cases) {
        const std::string target = c.element ? "E$(1)" : "T$";
        program << line++ << " " << target << "=\"" << join(c.text) << "\":MID$(" << target << "," << c.start;
        if (c.length) program << "," << *c.length;
        program << ")=\"" << join(c.newText) << "\":PRINT #1,\"[\";" << target << ";\"]\"\n";
    }
    program << line << " CLOSE #1\n";
    return program.str();
}

class MidStatementTable : public ::testing::TestWithParam<TRunWay> {};

TEST_P(MidStatementTable, KeepsWholeCharactersAndTheLengthAndIsTheMachinesWhereItCan)
{
    const TRunWay way = GetParam();
    const std::vector<TCase> cases = generated_cases();
    const std::vector<std::string> lines = run_for_lines(program_of(cases), way);
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string& line = lines[i];
        ASSERT_TRUE(line.size() >= 2 && line.front() == '[' && line.back() == ']') << line;
        check(cases[i], line.substr(1, line.size() - 2), way.Disk());
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, MidStatementTable, ::testing::ValuesIn(RUN_WAYS), [](const auto& row) {
    return std::string(row.param.mode) + (row.param.fusion ? "" : "_NoFusion");
});

}  // namespace
