#pragma once
// A line of the list as an alert quotes it, and a character as an alert names it: a
// control character has no glyph of its own, and a NUL would end the alert's text
// where it stands.

#include <string>
#include <string_view>

// "NUL", "TAB", "DEL" and the like for a control character of ASCII; empty for any
// other character.
std::string control_character_name(char32_t c);

// `text` with each control character of ASCII but the tab as its name in brackets
// ("[NUL]"): many fonts have no glyph for the signs of Unicode's Control Pictures.
std::string with_control_names(std::string_view text);
