// The music string's X of old listings: each "Xname$;" becomes its variable's text,
// nested ones too, and anything malformed is a bad music string.

#include <gtest/gtest.h>

#include <map>

#include "machine/music/MmlSubstrings.h"
#include "machine/music/MmlToken.h"

namespace {

const std::map<std::string, std::string> kVariables = {
    {"A$", "CDE"}, {"B$", "XA$;G"}, {"LOOP$", "XLOOP$;"}, {"AB1.X$", "F"}, {"E$", ""},
};

std::optional<std::string> variable(const std::string& name)
{
    const auto found = kVariables.find(name);
    if (found == kVariables.end()) return std::nullopt;
    return found->second;
}

std::string expanded(const std::string& mml, std::size_t maxLength = 1000)
{
    try {
        return expand_mml_substrings(mml, variable, maxLength);
    } catch (const char* key) {
        return std::string("error ") + key;
    }
}

TEST(MmlSubstrings, EachXTakesItsVariablesText)
{
    struct TCase {
        const char* mml;
        const char* expected;
    };
    const TCase cases[] = {
        {"T120XA$;R", "T120CDER"}, {"xa$;", "CDE"},      {"X A$ ;B", "CDEB"}, {"XB$;", "CDEG"},
        {"XAB1.X$;", "F"},         {"C XE$; D", "C  D"}, {"O4CDE", "O4CDE"},
    };
    for (const TCase& c : cases) EXPECT_EQ(expanded(c.mml), c.expected) << c.mml;
}

TEST(MmlSubstrings, MalformedOrEndlessIsABadMusicString)
{
    const std::string bad = std::string("error ") + kBadMmlKey;
    for (const char* mml : {"X", "XA$", "XA;", "X1$;", "XNONE$;", "XLOOP$;", "CX;"})
        EXPECT_EQ(expanded(mml), bad) << mml;
    EXPECT_EQ(expanded("XA$;XA$;", 5), bad) << "longer than the limit";
}

// Sixteen texts each naming the next sixty times, the last one empty: the result is
// empty, but reaching it would take 60^15 substitutions.
TEST(MmlSubstrings, ManySubstitutionsOfNothingEndAsABadMusicString)
{
    std::map<std::string, std::string> texts;
    for (int level = 0; level < 16; ++level) {
        std::string text;
        for (int k = 0; k < 60; ++k) text += "XV" + std::to_string(level + 1) + "$;";
        texts["V" + std::to_string(level) + "$"] = text;
    }
    texts["V16$"] = "";
    const auto lookup = [&](const std::string& name) -> std::optional<std::string> {
        const auto found = texts.find(name);
        if (found == texts.end()) return std::nullopt;
        return found->second;
    };
    EXPECT_THROW(expand_mml_substrings("XV0$;", lookup, 255), const char*);
    // Sixty substitutions of nothing are still fine.
    EXPECT_EQ(expand_mml_substrings("XV15$;", lookup, 255), "");
}

// Without the setting a rejected string names the forms in it that the setting plays.
TEST(MmlSubstrings, NamesTheFormsOnlyOldListingsPlay)
{
    // clang-format off
    const std::pair<const char*, const char*> rows[] = {
        {"CDE",             ""},
        {"XA$;",            "X"},
        {"X",               ""},       // no X command: no variable name and ";"
        {"N40",             "N"},
        {"n 96",            "N"},
        {"CN",              ""},       // no note number
        {"R4..",            "\"..\""},
        {"XA$;N40",         "X and N"},
        {"N40XA$;C4..",     "X, N and \"..\""},
        {"X=A$;R1..",       "X and \"..\""},
    };
    // clang-format on
    for (const auto& [mml, forms] : rows) EXPECT_EQ(old_listings_mml_forms(mml), forms) << mml;
}

}  // namespace
