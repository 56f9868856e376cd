// Fuzz target: a program of the shapes the run planner fuses, picked by the input,
// run with the dispatch loop's fast paths and without them. The screens, the errors
// with their lines and the exit statuses must be the same; a difference aborts with
// the program and both screens.
//
// Each five bytes of the input pick one statement: its shape, operator, constant,
// variable type and edge value (tests/machine/runplan/FusableShapes.h). The program
// gives each statement's variables their values, runs the statements in order and
// prints what they left.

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

constexpr size_t BYTES_A_STATEMENT = 5;
constexpr size_t MAX_STATEMENTS = 8;
constexpr std::chrono::milliseconds LIMIT{2000};

template <typename T, size_t N>
const T& pick(const T (&table)[N], uint8_t byte)
{
    return table[byte % N];
}

void print_run(const char* name, const TRunShown& run)
{
    std::fprintf(stderr, "--- %s: status %ld, error \"%s\"\n%s", name, run.status, run.error.c_str(),
                 run.screen.c_str());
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
    const size_t statements = std::min(size / BYTES_A_STATEMENT, MAX_STATEMENTS);
    if (statements == 0) return 0;
    std::string values;
    std::string body;
    std::string shown = "9000 PRINT S$";
    for (size_t s = 0; s < statements; ++s) {
        const uint8_t* b = data + s * BYTES_A_STATEMENT;
        const TCase c{pick(SHAPES, b[0]), pick(OPERATORS, b[1]), pick(CONSTANTS, b[2]), pick(TYPES, b[3]),
                      pick(EDGES, b[4])};
        const int n = static_cast<int>(s) + 1;
        values += values_of(c, n, n * 10);
        body += statement_of(c, n, 1000 + n * 10);
        shown += ";V" + std::to_string(n) + std::string(c.type);
    }
    const std::string program = values + body + shown + "\n";
    const TFusedAndPlain runs = run_fused_and_plain(program, LIMIT);
    if (!runs.Comparable() || runs.fused == runs.plain) return 0;
    std::fprintf(stderr, "The fused run differs from the plain one:\n%s", program.c_str());
    print_run("fused", runs.fused);
    print_run("plain", runs.plain);
    std::abort();
}
