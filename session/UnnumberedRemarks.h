#pragma once
// Remarks without a line number in an old listing. A listing kept as text may hold
// a title or a comment on a line of its own, with no number (REM, or an apostrophe),
// which the PC-98 never stored; under the old-listings setting such a line is passed
// over and named in the note before the run, and the listing runs. Without the setting
// it stays the compile error it was.

#include <string>
#include <string_view>
#include <vector>

#include "session/LineOrder.h"

// Whether the line is a remark with no number before it.
bool is_unnumbered_remark(std::string_view line);

// The list without its unnumbered remarks, with where each kept line was (line k of
// the result is line SourceLine[k] of `text`); each remark passed over is added to
// `passedOver` as written. Empty, and nothing added, when the list holds none.
TOrderedLines without_unnumbered_remarks(std::string_view text, std::vector<std::string>* passedOver);

// The note's entry on the remarks passed over ("Line "REM HAMURABI" has no number; it
// is passed over as a remark"); empty for none.
std::string unnumbered_remarks_note(const std::vector<std::string>& passedOver);
