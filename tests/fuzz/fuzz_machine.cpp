// Fuzz target: a program list compiled and run on the machine. Every program that
// compiles runs until it ends or has begun STEP_LIMIT statements, and is then stopped;
// nothing it does may crash the process. A list whose first byte is odd ("1", "3"...)
// compiles and runs with the old-listings setting on, so that error trapping and the
// rest are reached too.
//
// The run is the same every time, however loaded the machine: the machine's body runs
// on this thread, and its time is a clock of its own that moves only when the program
// looks at it or waits. Speed control makes the machine wait on that clock before each
// statement, so the count of waits bounds every run, endless loops included. (With
// speed control on, the jumps that read the interrupt word take their slow way: the
// fused-plain target runs their fast ones.)

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "foundation/Common.h"
#include "language/Compiler.h"
#include "language/MidCode.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/host/HostClock.h"
#include "machine/vm/InterruptRequests.h"
#include "machine/vm/VMachine.h"
#include "platform/Locale.h"

namespace {

// As long as the inputs its options file lets the fuzzer make.
constexpr size_t MAX_LIST_BYTES = 100000;
// Waits (one before each statement, one each time a read polls for a key and each
// slice of a timed wait) before the run is stopped.
constexpr int STEP_LIMIT = 3000;
// The run's memory: a few doublings of a text reach it, where the default limit would
// let them copy hundreds of megabytes, for seconds, in one statement.
constexpr size_t MEMORY_LIMIT = 16 << 20;

// Time as the run sees it: each look at the clock takes a microsecond (so that a busy
// wait ends) and a sleep moves it on by its length. The last wait stops the machine.
class TStepClock : public THostClock {
public:
    explicit TStepClock(TVMachine& machine) : mMachine(machine) {}

    int64_t NowMicros() const override { return ++mNow; }
    void SleepMicros(int64_t micros) const override
    {
        mNow += micros > 0 ? micros : 1;
        if (++mSleeps == STEP_LIMIT) mMachine.Terminate();
    }
    std::tm LocalTime() const override
    {
        // 1 January 2000 at noon, then the run's own time.
        const std::time_t now = 946728000 + static_cast<std::time_t>(mNow / 1000000);
        std::tm utc{};
        gmtime_r(&now, &utc);
        return utc;
    }

private:
    TVMachine& mMachine;
    mutable int64_t mNow = 0;
    mutable int mSleeps = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool setUp = [] {
        platform::use_key_identity_catalogue(true);
        gPrefs.SpeedControlInterval.store(20000);  // a sleep, not a busy wait
        return true;
    }();
    (void)setUp;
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
    // The devices outlive the runs, as they outlive the runs of the application; the
    // keys one run left unread do not reach the next.
    static TBasicRsrc rsrc;
    rsrc.KeyBuffer.Clear();
    TVMachine machine("Virtual Machine", &mid, &rsrc, nullptr, nullptr, nullptr);
    TStepClock clock(machine);
    machine.SetClock(&clock);
    machine.SetMemoryLimit(MEMORY_LIMIT);
    machine.SetRuntimeCompatiMode(mode);
    machine.SetOldListings(oldListings);
    if (!machine.SetStartPos(TRunRequest{})) return 0;
    machine.HappenInterrupt(IR_SPEED_CONTROL);
    // The thread body, run on this thread; the machine's own thread never starts.
    machine.Execute();
    return 0;
}
