#pragma once
// The text that tells the user which file lost printed bytes, and how many.

#include <string>

struct TLostBytes;

// "N bytes printed to NAME could not be written", in the user's language.
std::string lost_bytes_text(const TLostBytes& lost);
