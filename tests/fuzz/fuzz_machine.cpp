// Fuzz target: a program list compiled and run on the machine. Every program that
// compiles runs for at most a few milliseconds on a machine thread and is then
// stopped; nothing it does may crash the process or leave the thread running. A list
// whose first byte is odd ("1", "3"...) compiles and runs with the old-listings setting
// on, so that error trapping and the rest are reached too.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "language/Compiler.h"
#include "language/MidCode.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/vm/VMachine.h"
#include "platform/Locale.h"

namespace {

// As long as the inputs its options file lets the fuzzer make.
constexpr size_t MAX_LIST_BYTES = 100000;
constexpr int RUN_MILLISECONDS = 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool catalogueOff = [] {
        platform::use_key_identity_catalogue(true);
        return true;
    }();
    (void)catalogueOff;
    if (size == 0 || size > MAX_LIST_BYTES) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));

    TMidCode mid;
    int32_t mode = 0;
    const bool oldListings = (data[0] & 1) != 0;
    {
        TCompiler compiler(&mid, nullptr, 0);
        compiler.SetOldListings(oldListings);
        if (!compiler.Compile(text.c_str(), &mode)) return 0;
    }
    // The devices outlive the runs, as they outlive the runs of the application.
    static TBasicRsrc rsrc;
    TVMachine machine("Virtual Machine", &mid, &rsrc, nullptr, nullptr, nullptr);
    machine.SetRuntimeCompatiMode(mode);
    machine.SetOldListings(oldListings);
    if (!machine.SetStartPos(TRunRequest{})) return 0;
    machine.Resume();
    for (int waited = 0; waited < RUN_MILLISECONDS && !machine.IsTerminated(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    machine.Terminate();
    rsrc.PushToKeyBuf("\n", 1);
    machine.Wait(nullptr);
    return 0;
}
