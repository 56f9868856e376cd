#pragma once
// The part of the note before a run that names the PRINT USING formats which hold
// more than "#" fields: without the old-listings setting only the "#" fields work,
// so such a format prints otherwise than the listing's author saw it.

#include <string>
#include <vector>

#include "language/IdleStatements.h"

// "PRINT USING "###.##" (line 10) knows only "#" fields here; the old-listings
// setting reads the whole format", added to `note` after "; " (or as the whole note
// when it is empty): each such format once, with the line of its first use, the first
// eight by name. The note stays as it is under the setting and when no format holds
// more than "#" fields.
std::string with_using_note(const std::string& note, const std::vector<TUsingFormatUse>& formats, bool oldListings);
