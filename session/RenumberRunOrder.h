#pragma once
// Renumber where a list's numbers repeat or stand out of order: it never changes what
// the list runs without the user's choice.
//
// Without the old-listings setting every line runs where it is written, and a jump to
// a number written more than once reaches the last line of it; Renumber gives each of
// those lines a number of its own and sends the jumps to the last, so the run stays
// as it was. Its note names each such number with the numbers its lines have now.
//
// Under the setting the run takes the lines in the order of their numbers, the last
// line of a number in place of the others. When renumbering the lines where they
// stand would change that run, the user is asked first, with the numbers and the lines
// named: Keep the Run puts the lines in the order they run and leaves out the lines
// replaced, then renumbers (the run stays as it was); Keep Every Line renumbers every
// line where it stands (the run changes, and the note says how); Cancel leaves the
// list as it is.

#include <cstdint>
#include <string>

#include "session/Renumber.h"

class TListAsker;

// The answers of the question, by the index of their buttons.
enum TRunOrderAnswer : int32_t { RUN_ORDER_CANCEL = 0, RUN_ORDER_KEEP_EVERY_LINE = 1, RUN_ORDER_KEEP_THE_RUN = 2 };

// Renumber (see Renumber.h) with the old-listings setting `oldListings`; `asker` asks
// the question, and before it the one of RenumberOtherSetting.h. Cancelled, the text
// is as it was, Done is false and Refusal empty.
TRenumbered renumber_keeping_run(std::string& text, int32_t newLine, int32_t oldLine, int32_t step, bool oldListings,
                                 TListAsker& asker);
