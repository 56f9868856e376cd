#pragma once
// The part of the note before a run that names the DEFINT, DEFSNG, DEFDBL and DEFSTR
// statements whose types may follow the text rather than the run: the compiler gives
// each name its type where the text has it, while the Microsoft family types a name
// when its line runs. A DEF that retypes a letter an earlier line of the text used
// without a suffix is where the two orders may part (a GOSUB or GOTO back across it).

#include <string>
#include <vector>

#include "language/JoinedKeywords.h"

// "DEFSNG (line 30) retypes a letter that lines before it used: the types follow the
// text's order, not the run's", each DEF once, the first eight by line. Empty when
// there is none.
std::string def_type_note(const std::vector<TJoinedKeywordUse>& defs);
