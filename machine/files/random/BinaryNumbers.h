#pragma once
// The PC-98's binary forms of numbers, as MKI$, MKS$ and MKD$ make them and CVI, CVS
// and CVD read them: an integer as two bytes, low byte first; single and double
// precision in the Microsoft binary format (MBF): the exponent in the last byte, biased
// by 128 with the point before the leading 1 (0 means the number 0), the sign in the top
// bit of the byte before it, then the mantissa without its leading 1, most significant
// bits first from that byte down to the first. Singles have 4 bytes (23 mantissa bits),
// doubles 8 (55 mantissa bits).

#include <optional>
#include <string>
#include <string_view>

namespace binary_numbers {

// False (nothing made) for a value the form cannot hold: an integer outside -32768 to
// 32767, a single or double too large for MBF, infinities and NaN. Values too small
// for MBF become 0.
std::optional<std::string> mki(int32_t value);
std::optional<std::string> mks(float value);
std::optional<std::string> mkd(double value);

// Nothing when the text is shorter than the form; longer texts are read from their start.
// A double's mantissa is rounded to the nearest of the 53 bits a double holds.
std::optional<int32_t> cvi(std::string_view bytes);
std::optional<float> cvs(std::string_view bytes);
std::optional<double> cvd(std::string_view bytes);

}  // namespace binary_numbers
