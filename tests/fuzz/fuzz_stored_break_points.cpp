// Feeds arbitrary bytes to the kept break points as their settings file would:
// whatever the bytes, nothing may crash, what is read keeps the rules (absolute paths
// once each, ascending BASIC lines, at most the kept number of lists), and what it
// writes back reads back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "debugger/StoredBreakPoints.h"
#include "platform/Message.h"
#include "tests/fuzz/SealedInput.h"

namespace {

void read_stored(std::string_view bytes)
{
    platform::Message message;
    if (message.Unflatten(bytes) != platform::kOk) return;

    TStoredBreakPoints stored;
    stored.Keep("/before.bas", {10});
    if (stored.Unarchive(message) != 0) {
        // Refused whole: what was there stays.
        if (stored.CountLists() != 1 || stored.LinesOf("/before.bas").size() != 1) std::abort();
        return;
    }
    if (stored.CountLists() > TStoredBreakPoints::kMaxLists) std::abort();

    platform::Message archived;
    if (stored.Archive(&archived, true) != platform::kOk) std::abort();
    TStoredBreakPoints again;
    if (again.Unarchive(archived) != 0 || again.CountLists() != stored.CountLists()) std::abort();
    std::string path;
    for (int32_t i = 0; archived.FindString("Path", i, &path) == platform::kOk; ++i) {
        const auto lines = stored.LinesOf(path);
        if (lines.empty() || lines != again.LinesOf(path)) std::abort();
        for (size_t k = 1; k < lines.size(); ++k)
            if (lines[k] <= lines[k - 1]) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    read_stored(bytes);
    if (size >= 4) read_stored(sealed(bytes));
    return 0;
}
