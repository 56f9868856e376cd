// Fuzz target: a random program of the shapes the run planner fuses, run with the
// dispatch loop's fast paths and without them. The screens, the errors with their lines,
// the exit statuses and the variables left must be the same; a difference aborts with
// the program and both runs.
//
// The input is the random source. Each statement takes a shape of
// tests/machine/runplan/FusableShapes.h and an operator, and the input writes its
// constant, its variables' type and their value: whole numbers of any size, decimals with
// or without a type mark, numbers with an exponent, of either sign. The program gives
// each statement's variables their values, runs the statements in order and prints what
// they left.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Locale.h"
#include "tests/machine/runplan/FusableShapes.h"
#include "tests/machine/runplan/FusedPlainRun.h"

namespace {

constexpr size_t MAX_STATEMENTS = 8;
constexpr std::chrono::milliseconds LIMIT{2000};

// The input read as random bytes; zeros once it is used up.
class TRandomBytes {
public:
    TRandomBytes(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    bool Left() const { return mAt < mSize; }
    uint8_t Byte() { return mAt < mSize ? mData[mAt++] : 0; }
    uint32_t Word(int bytes)
    {
        uint32_t word = 0;
        for (int b = 0; b < bytes; ++b) word = word << 8 | Byte();
        return word;
    }
    template <typename T, size_t N>
    const T& Pick(const T (&table)[N])
    {
        return table[Byte() % N];
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mAt = 0;
};

// A number as a program writes it.
std::string random_number(TRandomBytes& in)
{
    const uint8_t form = in.Byte();
    const bool negative = (form & 0x80) != 0;
    std::string text;
    switch (form % 6) {
    case 0: text = std::to_string(in.Byte()); break;   // small whole numbers
    case 1: text = std::to_string(in.Word(2)); break;  // about the 16-bit edges
    case 2: text = std::to_string(in.Word(4)); break;  // any 32-bit magnitude
    case 3:
    case 4: {
        // A decimal, with a type mark or none.
        const std::string digits = std::to_string(in.Word(3));
        const size_t point = in.Byte() % (digits.size() + 1);
        text = digits.substr(0, point) + "." + digits.substr(point);
        if (text == ".") text = "0.";
        const char mark = "  !#"[in.Byte() % 4];
        if (mark != ' ') text += mark;
        break;
    }
    default: {
        // Mantissa and exponent, single or double.
        const std::string mantissa = std::to_string(in.Byte() % 10) + "." + std::to_string(in.Word(2));
        const int exponent = static_cast<int>(in.Byte() % 80) - 40;
        text = mantissa + ((in.Byte() & 1) != 0 ? "D" : "E") + (exponent < 0 ? "-" : "+") +
               std::to_string(std::abs(exponent));
        break;
    }
    }
    return negative ? "-" + text : text;
}

void print_run(const char* name, const TRunShown& run)
{
    std::fprintf(stderr, "--- %s: status %ld, error \"%s\"\n%s--- variables\n%s", name, run.status, run.error.c_str(),
                 run.screen.c_str(), run.variables.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool catalogueOff = [] {
        platform::use_key_identity_catalogue(true);
        return true;
    }();
    (void)catalogueOff;
    using namespace fusable;
    TRandomBytes in(data, size);
    std::string values;
    std::string body;
    std::string shown = "9000 PRINT S$";
    for (size_t s = 0; s < MAX_STATEMENTS && in.Left(); ++s) {
        const TShape shape = in.Pick(SHAPES);
        const std::string_view op = in.Pick(OPERATORS);
        const std::string_view type = in.Pick(TYPES);
        const std::string constant = random_number(in);
        const std::string value = random_number(in);
        const TCase c{shape, op, constant, type, value};
        const int n = static_cast<int>(s) + 1;
        values += values_of(c, n, n * 10);
        body += statement_of(c, n, 1000 + n * 10);
        shown += ";V" + std::to_string(n) + std::string(type);
    }
    if (body.empty()) return 0;
    const std::string program = values + body + shown + "\n";
    const TFusedAndPlain runs = run_fused_and_plain(program, LIMIT);
    if (!runs.Comparable() || runs.fused == runs.plain) return 0;
    std::fprintf(stderr, "The fused run differs from the plain one:\n%s", program.c_str());
    print_run("fused", runs.fused);
    print_run("plain", runs.plain);
    std::abort();
}
