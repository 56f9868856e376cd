#pragma once
// The music string's X command of old listings: "XA$;" (or "X=A$;") plays the music string held in
// the string variable A$ at that place. expand_mml_substrings gives the string with
// every X replaced by its variable's text, before the music compiler sees it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// How deep one variable's text may name another with X before the string counts as
// bad (a text that names itself would never end).
inline constexpr int kMaxMmlSubstringDepth = 16;
// How many X one music string may take in all, nested ones counted: texts that name
// each other many times over, each adding nothing, would otherwise take years.
inline constexpr int kMaxMmlSubstitutions = 4096;

// `variable` gives the text of a string variable by its name as written ("A$", in
// capitals), or nothing when the program has no such variable. Throws kBadMmlKey for
// an X without a string variable name and ";", an unknown variable, a chain of X
// deeper than kMaxMmlSubstringDepth, more than kMaxMmlSubstitutions X in all, or a
// result longer than `maxLength`.
// The forms of old listings' music strings in `mml` that only the old-listings setting
// plays, named in a list ("X", "X and N", "X, N and \"..\""): "X" a whole X command, "N"
// a note number, "\"..\"" a length with two dots; empty for none.
std::string old_listings_mml_forms(std::string_view mml);

std::string expand_mml_substrings(std::string_view mml,
                                  const std::function<std::optional<std::string>(const std::string&)>& variable,
                                  std::size_t maxLength);
