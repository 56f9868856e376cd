#pragma once
// The names a listing gives a value. Under the old-listings setting a crunched word
// (NSTEPSSTEP2, XEQVSCORE) is cut where the PC-98's reader cut it, with these names as
// the tie-breaker: a name the listing keeps a value in stays whole where a keyword
// would otherwise be found inside it (SCORE holds no OR once SCORE=5 stands anywhere).

#include <set>
#include <string>
#include <string_view>

// The names a listing stores into, upper case with their type marks.
struct TListingNames {
    // The target of an assignment (LET or none), the counter of a FOR, the items of
    // INPUT, LINE INPUT, READ, SWAP and DIM, and the parameters of DEF FN, in any line
    // and whether written spaced or crunched.
    std::set<std::string> Given;
    // A statement's first word that begins with a keyword which begins statements and
    // is stored into (PRINTER=1, FORM=1TO3, ENDX=2): that keyword and more, unless only
    // the name compiles.
    std::set<std::string> KeywordLed;
    // The user functions DEF FN defines, with their FN (FNORB of DEFFNORB(Z)=Z*2).
    std::set<std::string> Functions;
};

TListingNames names_given_a_value(std::string_view listing);
