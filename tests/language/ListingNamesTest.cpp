// The names a listing stores into, which a crunched word keeps whole under the
// old-listings setting: spaced and crunched statements alike, and no keyword that
// begins a statement taken for a name.

#include <gtest/gtest.h>

#include "language/ListingNames.h"

namespace {

struct TNamesCase {
    const char* listing;
    std::set<std::string> given;
    std::set<std::string> keywordLed;
};

// clang-format off
const TNamesCase NAMES_CASES[] = {
    {"10 SCORE=5:LET BAND=1:LETQ=2\n", {"SCORE", "BAND", "Q"}, {"LETQ"}},
    {"10 FORI=1TO3:FOR J=1 TO 2:NEXT:NEXT\n", {"I", "J"}, {"FORI"}},
    {"10 INPUT \"N\";NSTEPS,A$:INPUTB:LINEINPUT C$:LINE INPUT #1,D$\n", {"NSTEPS", "A$", "B", "C$", "D$"}, {}},
    {"10 READX,Y(2):DIM VECTOR(3),M%(2,2):SWAP P,Q\n", {"X", "Y", "VECTOR", "M%", "P", "Q"}, {}},
    {"10 DEFFNF(X,Y)=X*Y:DEF FNG(Z)=Z\n", {"X", "Y", "Z"}, {}},
    {"10 A(3)=1:IFA=1THENB=2ELSEC=3\n", {"A", "B", "C"}, {"IFA"}},
    // Keywords that begin no statement may begin a name; the others are the keyword.
    {"10 TOTAL=5:NOTE=1:ANDY=2\n", {"TOTAL", "NOTE", "ANDY"}, {}},
    {"10 PRINTER=1:ENDX=2:COLORS=3\n", {}, {"PRINTER", "ENDX", "COLORS"}},
    // No value: a comparison, "=" with nothing after it, strings, remarks and DATA.
    {"10 IF X=1 THEN 20\n20 TOTAL=\n30 PRINT \"Y=2\":DATA Z=3\n40 REM W=4\n50 ' V=5\n", {}, {}},
};
// clang-format on

TEST(ListingNames, TheNamesAListingStoresInto)
{
    for (const TNamesCase& c : NAMES_CASES) {
        const TListingNames names = names_given_a_value(c.listing);
        EXPECT_EQ(names.Given, c.given) << c.listing;
        EXPECT_EQ(names.KeywordLed, c.keywordLed) << c.listing;
    }
}

}  // namespace
