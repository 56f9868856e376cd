#pragma once
// Renumber reads a list as the run with the old-listings setting as it stands reads it
// (see Renumber.h): the jumps of a line that does not compile so are left as they are.
// Where such a line would compile with the setting the other way and holds jumps
// there (IFA=1THEN40 without the setting), renumbering now would leave those jumps
// behind for the run with the other setting, so the user is asked first, with the
// lines and the setting named. Cancel, the default, leaves the list as it is;
// Renumber Anyway goes on with the setting as it stands.

#include <cstdint>
#include <string_view>
#include <vector>

#include "document/ListQuestions.h"

// The answers of the question, by the index of their buttons.
enum TOtherSettingAnswer : int32_t { OTHER_SETTING_CANCEL = 0, OTHER_SETTING_RENUMBER = 1 };

// The lines (from 0) of `text`, up to a Control-Z, that hold jumps the compile with
// the other setting reads and the compile with `oldListings` does not: lines that do
// not compile with it, or where an error stopped its compile.
std::vector<int32_t> lines_read_only_with_other_setting(std::string_view text, bool oldListings);

// The question that names those lines of `text` and the setting.
TListQuestion other_setting_question(std::string_view text, const std::vector<int32_t>& lines, bool oldListings);

// Asks when there are such lines: true to go on renumbering.
bool renumber_despite_other_setting(std::string_view text, bool oldListings, TListAsker& asker);
