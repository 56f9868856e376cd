// The everyday idioms of a search: for each match P=INSTR(S$,T$),
// MID$(S$,P,LEN(T$)) is T$ and MID$(S$,P+LEN(T$)) is the rest of S$ after the match;
// KINSTR, KMID$ and KLEN likewise. Generated texts of ASCII, kana and kanji, every match
// found by searching from each position, in both modes, fused and not.
//
// In DISK mode a match that begins or ends inside a run of kanji of S$ (T$="漢" in
// "漢字") lacks the shift codes that T$ counts on its own; the machine finds no such
// match, so there the idiom is not asked of it.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/GeneratedTexts.h"

namespace {

using namespace generated_texts;

struct TCase {
    TChars text;
    TChars search;
};

std::vector<TCase> generated_cases()
{
    std::mt19937 rng(5812);
    std::vector<TCase> cases;
    while (cases.size() < 200) {
        TCase c;
        c.text = random_chars(rng, 8);
        if (c.text.empty()) continue;
        // Mostly a part of the text, so that it matches at least once.
        if (cases.size() % 4 == 3) {
            c.search = random_chars(rng, 2);
        } else {
            std::uniform_int_distribution<std::size_t> from(0, c.text.size() - 1);
            const std::size_t a = from(rng);
            const std::size_t n =
                std::uniform_int_distribution<std::size_t>(1, std::min<std::size_t>(3, c.text.size() - a))(rng);
            c.search.assign(c.text.begin() + static_cast<long>(a), c.text.begin() + static_cast<long>(a + n));
        }
        if (c.search.empty()) continue;
        cases.push_back(c);
    }
    return cases;
}

// Each case writes one line for each match of each search: "I P [the match's MID$][the rest]",
// where I is 1 for INSTR and 2 for KINSTR, and a line "-" after the case.
std::string program_of(const std::vector<TCase>& cases)
{
    std::ostringstream program;
    program << "10 OPEN \"OUT.TXT\" FOR OUTPUT AS #1\n";
    int line = 100;
    for (const TCase& c : cases)
        program << line++ << " S$=\"" << join(c.text) << "\":T$=\"" << join(c.search) << "\":GOSUB 1000\n";
    program << line << " CLOSE #1:END\n";
    program << "1000 L=0:FOR Q=1 TO LEN(S$)+1:P=INSTR(Q,S$,T$)\n"
               "1010 IF P>L THEN PRINT #1,\"1\";P;\"[\";MID$(S$,P,LEN(T$));\"][\";MID$(S$,P+LEN(T$));\"]\":L=P\n"
               "1020 NEXT\n"
               "1030 L=0:FOR Q=1 TO KLEN(S$)+1:P=KINSTR(Q,S$,T$)\n"
               "1040 IF P>L THEN PRINT #1,\"2\";P;\"[\";KMID$(S$,P,KLEN(T$));\"][\";KMID$(S$,P+KLEN(T$));\"]\":L=P\n"
               "1050 NEXT:PRINT #1,\"-\":RETURN\n";
    return program.str();
}

// The character indexes where the search stands in the text, in order.
std::vector<std::size_t> matches(const TCase& c)
{
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i + c.search.size() <= c.text.size(); ++i) {
        if (std::equal(c.search.begin(), c.search.end(), c.text.begin() + static_cast<long>(i))) at.push_back(i);
    }
    return at;
}

bool inside_a_run(const TCase& c, std::size_t at)
{
    const std::size_t end = at + c.search.size();
    const bool opens = c.search.front().kind == TKind::Kanji && at > 0 && c.text[at - 1].kind == TKind::Kanji;
    const bool closes = c.search.back().kind == TKind::Kanji && end < c.text.size() && c.text[end].kind == TKind::Kanji;
    return opens || closes;
}

class SearchIdioms : public ::testing::TestWithParam<TRunWay> {};

TEST_P(SearchIdioms, TheMatchAndTheRestAreWhatMidCutsAtThePositionFound)
{
    const TRunWay way = GetParam();
    const std::vector<TCase> cases = generated_cases();
    const std::vector<std::string> lines = run_for_lines(program_of(cases), way);
    std::size_t next = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE("S$=\"" + join(c.text) + "\" T$=\"" + join(c.search) + "\"");
        const std::vector<std::size_t> at = matches(c);
        for (const char* search : {"1", "2"}) {
            SCOPED_TRACE(std::string(search) == "1" ? "INSTR, MID$ and LEN" : "KINSTR, KMID$ and KLEN");
            for (const std::size_t match : at) {
                ASSERT_LT(next, lines.size());
                const std::string& line = lines[next++];
                ASSERT_EQ(line.substr(0, 1), search) << "a match was not found: " << line;
                if (way.Disk() && inside_a_run(c, match)) continue;
                const std::size_t open = line.find('[');
                ASSERT_NE(open, std::string::npos) << line;
                const std::string expected = "[" + join(c.search) + "][" + join(c.text, match + c.search.size()) + "]";
                EXPECT_EQ(line.substr(open), expected) << "for the match at character " << match;
            }
        }
        ASSERT_LT(next, lines.size());
        EXPECT_EQ(lines[next++], "-") << "more matches found than the text holds";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, SearchIdioms, ::testing::ValuesIn(RUN_WAYS), [](const auto& row) {
    return std::string(row.param.mode) + (row.param.fusion ? "" : "_NoFusion");
});

}  // namespace
