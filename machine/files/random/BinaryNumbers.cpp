#include "machine/files/random/BinaryNumbers.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace binary_numbers {

namespace {

// IEEE's exponent bias, less MBF's: an IEEE value 1.m x 2^(e - bias) is MBF's
// 0.1m x 2^(E - 128), so E = e - bias + 129.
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

std::optional<std::string> mks(float value)
{
    if (!std::isfinite(value)) return std::nullopt;
    const auto bits = std::bit_cast<uint32_t>(value);
    const int exponent = static_cast<int>((bits >> 23) & 0xFF);
    if (exponent == 0) return std::string(4, '\0');  // zero, and numbers below MBF's range
    const int mbfExponent = exponent - 127 + MBF_BIAS;
    if (mbfExponent > 255) return std::nullopt;
    const uint32_t mantissa = bits & 0x7FFFFF;
    const uint32_t sign = bits >> 31;
    return std::string{static_cast<char>(mantissa & 0xFF), static_cast<char>((mantissa >> 8) & 0xFF),
                       static_cast<char>(((mantissa >> 16) & 0x7F) | (sign << 7)), static_cast<char>(mbfExponent)};
}

std::optional<std::string> mkd(double value)
{
    if (!std::isfinite(value)) return std::nullopt;
    const auto bits = std::bit_cast<uint64_t>(value);
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const int mbfExponent = exponent - 1023 + MBF_BIAS;
    if (exponent == 0 || mbfExponent < 1) return std::string(8, '\0');
    if (mbfExponent > 255) return std::nullopt;
    // MBF keeps 55 bits of mantissa, IEEE 52: the last three are 0.
    const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) << 3;
    const uint64_t sign = bits >> 63;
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
    uint64_t mantissa = byte_at(bytes, 6) & 0x7Fu;
    for (int i = 5; i >= 0; --i) mantissa = (mantissa << 8) | byte_at(bytes, static_cast<size_t>(i));
    const double magnitude = std::ldexp(static_cast<double>(mantissa | (uint64_t{1} << 55)), exponent - MBF_BIAS - 55);
    return (byte_at(bytes, 6) & 0x80) != 0 ? -magnitude : magnitude;
}

}  // namespace binary_numbers
