#pragma once
// Making text that should be UTF-8 hold only well-formed UTF-8, so that the editor
// can keep it and a save writes back what the editor shows.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Replaces every byte that does not begin or continue a well-formed UTF-8 sequence
// (overlong forms, surrogates and code points beyond U+10FFFF included) by U+FFFD,
// one replacement per byte. Returns how many bytes were replaced. The repaired text
// is a new copy: `beforeCopy`, when given, is called once before it is begun, and
// what it throws leaves the text as it was.
int64_t repair_utf8(std::string& text, const std::function<void()>& beforeCopy = {});

// The length of the well-formed UTF-8 sequence at `at`, or 0 when none begins there.
size_t well_formed_utf8_length(std::string_view text, size_t at);

// The code point of `character`, one well-formed UTF-8 sequence.
uint32_t utf8_code_point(std::string_view character);
