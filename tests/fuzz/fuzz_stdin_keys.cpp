// Feeds arbitrary bytes, cut in two pieces at a place the input chooses, to the keys of
// kivo-headless's typed input. The keys must give back every byte but the LF of a line
// end, with every line end a CR, each key one to four bytes, and be the same keys
// whatever the cut.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/headless/TypedInputKeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::size_t cut = data[0] % size;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t count = size - 1;
    const std::size_t first = std::min(cut, count);

    // The bytes with every line end a CR, the LF after a CR dropped.
    std::string expected(bytes, count);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\n' && i > 0 && bytes[i - 1] == '\r') continue;
        expected[kept++] = bytes[i] == '\n' ? '\r' : bytes[i];
    }
    expected.resize(kept);

    // The keys of the input cut in two, then of the input taken whole: each must be
    // the next one to four bytes of what is expected, and the cut must change none of
    // them (the ends of the keys are the same).
    struct TKeyEnds {
        std::vector<std::size_t> at;
        std::size_t count = 0;
    };
    const auto keys_of = [&expected](TTypedInputKeys& from, TKeyEnds& ends) {
        std::size_t at = ends.count == 0 ? 0 : ends.at[ends.count - 1];
        for (std::string key; from.Next(key);) {
            if (key.empty() || key.size() > 4 || key.size() > expected.size() - at ||
                std::memcmp(expected.data() + at, key.data(), key.size()) != 0)
                std::abort();
            at += key.size();
            ends.at[ends.count++] = at;
        }
    };
    // No more keys than bytes.
    TKeyEnds cutEnds{std::vector<std::size_t>(count)};
    TTypedInputKeys cutKeys;
    cutKeys.Take(bytes, first);
    keys_of(cutKeys, cutEnds);
    cutKeys.Take(bytes + first, count - first);
    keys_of(cutKeys, cutEnds);
    cutKeys.End();
    keys_of(cutKeys, cutEnds);
    if ((cutEnds.count == 0 ? 0 : cutEnds.at[cutEnds.count - 1]) != expected.size() || cutKeys.Waiting() != 0)
        std::abort();

    TKeyEnds wholeEnds{std::vector<std::size_t>(count)};
    TTypedInputKeys wholeKeys;
    wholeKeys.Take(bytes, count);
    wholeKeys.End();
    keys_of(wholeKeys, wholeEnds);
    if (cutEnds.at != wholeEnds.at) std::abort();
    return 0;
}
