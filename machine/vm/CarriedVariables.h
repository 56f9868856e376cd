#pragma once
// The variables that CHAIN passes to the program it starts under the old-listings
// setting: copies of their records, values and array shapes and all, taken when the
// run ends and laid into the next program's variables of the same names before its
// first line.

#include <vector>

#include "language/VarInfo.h"

struct TCarriedVariables {
    std::vector<TVarInfo> Vars;
};
