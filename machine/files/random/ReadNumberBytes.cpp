#include "machine/files/random/ReadNumberBytes.h"

#include <bit>
#include <cstring>

#include "machine/files/random/BinaryNumbers.h"

namespace {

std::size_t slot_of(uint64_t bits)
{
    bits ^= bits >> 29;
    bits *= 0x9E3779B97F4A7C15u;
    return static_cast<std::size_t>(bits >> 52) % TReadNumberBytes::SLOTS;
}

}  // namespace

void TReadNumberBytes::Note(std::unique_ptr<TTable>& table, uint64_t bits, std::string_view bytes, bool lossy)
{
    if (!lossy) {
        // The value's own form is what this read gave: bytes a lossy read of the same
        // value noted before are not made for it any more.
        if (table && (*table)[slot_of(bits)].Bits == bits) (*table)[slot_of(bits)].Used = false;
        return;
    }
    if (!table) table = std::make_unique<TTable>();
    TEntry& entry = (*table)[slot_of(bits)];
    entry.Bits = bits;
    entry.Bytes = {};
    std::memcpy(entry.Bytes.data(), bytes.data(), bytes.size());
    entry.Used = true;
}

std::optional<std::string> TReadNumberBytes::Find(const std::unique_ptr<TTable>& table, uint64_t bits, std::size_t size)
{
    if (!table) return std::nullopt;
    const TEntry& entry = (*table)[slot_of(bits)];
    if (!entry.Used || entry.Bits != bits) return std::nullopt;
    return std::string(entry.Bytes.data(), size);
}

void TReadNumberBytes::NoteSingle(std::string_view bytes, float value)
{
    bytes = bytes.substr(0, 4);
    // A zero exponent is the number 0 whatever the rest: its bytes are made as zeros.
    if (bytes.size() < 4) return;
    Note(mSingles, std::bit_cast<uint32_t>(value), bytes, bytes[3] != 0 && binary_numbers::mks(value) != bytes);
}

void TReadNumberBytes::NoteDouble(std::string_view bytes, double value)
{
    bytes = bytes.substr(0, 8);
    if (bytes.size() < 8) return;
    Note(mDoubles, std::bit_cast<uint64_t>(value), bytes, bytes[7] != 0 && binary_numbers::mkd(value) != bytes);
}

std::optional<std::string> TReadNumberBytes::SingleBytes(float value) const
{
    return Find(mSingles, std::bit_cast<uint32_t>(value), 4);
}

std::optional<std::string> TReadNumberBytes::DoubleBytes(double value) const
{
    return Find(mDoubles, std::bit_cast<uint64_t>(value), 8);
}
