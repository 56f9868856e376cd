#include "machine/files/random/BinaryNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace binary_numbers {

namespace {

// An MBF number is 0.1m x 2^(E - 128), that is 1.m x 2^(E - 129).
constexpr int MBF_BIAS = 129;

unsigned char byte_at(std::string_view bytes, size_t i)
{
    return static_cast<unsigned char>(bytes[i]);
}

}  // namespace

std::optional<std::string> mki(int32_t value)
{
    if (value < -32768 || value > 32767) return std::nullopt;
    const auto bits = static_cast<uint16_t>(value);
    return std::string{static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

// frexp gives value = m x 2^e with 0.5 <= m < 1, which is MBF's own form: the exponent
// byte is e + 128 and the mantissa is m's bits after its leading 1. Singles too small
// for IEEE's normal range still have MBF forms.
std::optional<std::string> mks(float value)
{
    if (!std::isfinite(value)) return std::nullopt;
    if (value == 0.0f) return std::string(4, '\0');
    int exponent = 0;
    const float m = std::frexp(std::fabs(value), &exponent);
    const int mbfExponent = exponent + 128;
    if (mbfExponent > 255) return std::nullopt;
    if (mbfExponent < 1) return std::string(4, '\0');
    const auto mantissa = static_cast<uint32_t>(std::ldexp(m, 24)) & 0x7FFFFF;
    const uint32_t sign = std::signbit(value) ? 1 : 0;
    return std::string{static_cast<char>(mantissa & 0xFF), static_cast<char>((mantissa >> 8) & 0xFF),
                       static_cast<char>(((mantissa >> 16) & 0x7F) | (sign << 7)), static_cast<char>(mbfExponent)};
}

std::optional<std::string> mkd(double value)
{
    if (!std::isfinite(value)) return std::nullopt;
    if (value == 0.0) return std::string(8, '\0');
    int exponent = 0;
    const double m = std::frexp(std::fabs(value), &exponent);
    const int mbfExponent = exponent + 128;
    if (mbfExponent > 255) return std::nullopt;
    if (mbfExponent < 1) return std::string(8, '\0');
    // 56 bits with the leading 1: a double's 53 fit exactly.
    const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(m, 56)) & ((uint64_t{1} << 55) - 1);
    const uint64_t sign = std::signbit(value) ? 1 : 0;
    std::string out(8, '\0');
    for (int i = 0; i < 6; ++i) out[static_cast<size_t>(i)] = static_cast<char>((mantissa >> (8 * i)) & 0xFF);
    out[6] = static_cast<char>(((mantissa >> 48) & 0x7F) | (sign << 7));
    out[7] = static_cast<char>(mbfExponent);
    return out;
}

std::optional<int32_t> cvi(std::string_view bytes)
{
    if (bytes.size() < 2) return std::nullopt;
    return static_cast<int16_t>(byte_at(bytes, 0) | (byte_at(bytes, 1) << 8));
}

std::optional<float> cvs(std::string_view bytes)
{
    if (bytes.size() < 4) return std::nullopt;
    const int exponent = byte_at(bytes, 3);
    if (exponent == 0) return 0.0f;
    const uint32_t mantissa = byte_at(bytes, 0) | (byte_at(bytes, 1) << 8) | ((byte_at(bytes, 2) & 0x7Fu) << 16);
    const float magnitude = std::ldexp(static_cast<float>(mantissa | 0x800000), exponent - MBF_BIAS - 23);
    return (byte_at(bytes, 2) & 0x80) != 0 ? -magnitude : magnitude;
}

std::optional<double> cvd(std::string_view bytes)
{
    if (bytes.size() < 8) return std::nullopt;
    const int exponent = byte_at(bytes, 7);
    if (exponent == 0) return 0.0;
    uint64_t mantissa = (byte_at(bytes, 6) & 0x7Fu) | 0x80u;
    for (int i = 5; i >= 0; --i) mantissa = (mantissa << 8) | byte_at(bytes, static_cast<size_t>(i));
    // A double holds 53 of the 56 bits: the conversion rounds to the nearest, as the
    // family reads it. At the top of the range that would give 2^127, which no MBF form
    // holds, so that MKD$ could not write back what CVD read: there the value is the
    // largest double below it.
    const double largest = std::nextafter(std::ldexp(1.0, 127), 0.0);
    const double magnitude = std::min(std::ldexp(static_cast<double>(mantissa), exponent - MBF_BIAS - 55), largest);
    return (byte_at(bytes, 6) & 0x80) != 0 ? -magnitude : magnitude;
}

}  // namespace binary_numbers
