// Fuzz target: a program of the shapes the run planner fuses, written from the input by
// a small grammar (FusedProgramWriter.h), run with the dispatch loop's fast paths and
// without them (kivo-headless --no-fusion). The screens, the errors with their lines,
// the exit statuses and the variables left must be the same; a difference aborts with
// the program and both runs. The input's last byte picks the old-listings setting (its
// top bit), under which whole numbers past the range stop with Overflow.
//
// Both runs take place on the calling thread and end by themselves, so that what the
// target covers, and so the inputs the fixed seed tries, does not hang on time.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Locale.h"
#include "tests/fuzz/FusedProgramWriter.h"
#include "tests/machine/runplan/FusedPlainRun.h"

namespace {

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
    if (size == 0) return 0;
    fused_program::TRandomBytes in(data, size);
    const std::string program = fused_program::TProgramWriter(in).Write();
    const bool oldListings = (data[size - 1] & 0x80) != 0;
    const TFusedAndPlain runs = run_fused_and_plain_here(program, oldListings, TContainer::Fresh);
    if (runs.fused == runs.plain && !runs.fused.SpentBudget()) return 0;
    std::fprintf(stderr,
                 "The fused run differs from the plain one, or one did not end (kivo-headless%s FILE, and with "
                 "--no-fusion):\n%s",
                 oldListings ? " --old-listings" : "", program.c_str());
    print_run("fused", runs.fused);
    print_run("plain", runs.plain);
    std::abort();
}
