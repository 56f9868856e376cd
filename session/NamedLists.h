#pragma once
// The lists named at start (the command line, the desktop's "open with"). The editor
// holds one list: the first named opens in place of this instance's list when that is
// an empty new list, and every other one opens in an instance of its own. Each list so
// opens as itself, never into another list. More than kListsOpenedWithoutAsking at
// once is asked about first, saying how many instances would start.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/ListQuestions.h"

// As many lists as open at once without a question: a window each.
inline constexpr std::size_t kListsOpenedWithoutAsking = 5;

enum class TNamedListsChoice {
    None,   // Cancel: nothing opens, the editor keeps its list
    First,  // only the first named list opens
    All,    // every named list opens
};

// The question for `named`, more than kListsOpenedWithoutAsking lists, whose first
// opens here (`firstHere`) or in an instance of its own.
TListQuestion named_lists_question(const std::vector<std::string>& named, bool firstHere);

// The choice of the button `index` of named_lists_question.
TNamedListsChoice named_lists_choice(int32_t index);

// The lists to open of `named` under `choice`.
std::vector<std::string> named_lists_to_open(const std::vector<std::string>& named, TNamedListsChoice choice);
