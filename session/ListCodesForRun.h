#pragma once
// The text a run under the old-listings setting reads from a list as the editor holds
// it, for the run window and for kivo-headless (RunListCodes.h) alike: every line the
// user did not touch as the codes its file holds, whatever the look-alike preference
// "Cv98" shows in the editor.

#include <string>
#include <string_view>

class TListOrigin;

// The text a run reads from the editor's list `editorText` (as the editor holds it),
// which was read from (or last written as) `origin`: a line the user did not touch,
// found by its text wherever it now stands, as the codes of the bytes it was read from;
// a line the user edited or typed as the codes a save would write for it in the list's
// encoding, or as its characters where that encoding lacks one of them. A UTF-8 list,
// or one read from no text file, runs as the editor holds it.
std::string list_codes_for_run(std::string_view editorText, const TListOrigin& origin);
