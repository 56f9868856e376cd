#pragma once
// The bytes of the binary numbers CVS and CVD read that the value they give cannot hold
// whole: a double has three mantissa bits fewer than the PC-98's eight-byte form, and a
// single below 2^-126 fewer than its four-byte form. MKS$ and MKD$ of the same value,
// unchanged, make the bytes of the value's last read again, so that a record read and
// written back keeps every bit. Each form keeps the bytes of up to SLOTS values (a later
// one may take the slot of an earlier); a value no read gave is made as the form makes it.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TReadNumberBytes {
public:
    static constexpr std::size_t SLOTS = 4096;

    // Notes the bytes a read gave `value` from, when the form alone would not make them.
    void NoteSingle(std::string_view bytes, float value);
    void NoteDouble(std::string_view bytes, double value);
    // The bytes noted for this very value, nothing when none were.
    std::optional<std::string> SingleBytes(float value) const;
    std::optional<std::string> DoubleBytes(double value) const;

private:
    struct TEntry {
        uint64_t Bits = 0;
        std::array<char, 8> Bytes{};
        bool Used = false;
    };
    using TTable = std::array<TEntry, SLOTS>;
    static void Note(std::unique_ptr<TTable>& table, uint64_t bits, std::string_view bytes, bool lossy);
    static std::optional<std::string> Find(const std::unique_ptr<TTable>& table, uint64_t bits, std::size_t size);

    // Made at the first lossy read: most programs read none.
    std::unique_ptr<TTable> mSingles;
    std::unique_ptr<TTable> mDoubles;
};
