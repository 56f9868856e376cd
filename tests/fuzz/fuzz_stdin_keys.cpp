// Feeds arbitrary bytes, cut in two pieces at a place the input chooses, to the keys of
// kivo-headless's typed input. The keys must give back every byte but the LF of a line
// end, with every line end a CR, each key one to four bytes, and be the same keys
// whatever the cut.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tools/headless/TypedInputKeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::size_t cut = data[0] % size;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t count = size - 1;
    const std::size_t first = std::min(cut, count);

    std::string expected;
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\n' && i > 0 && bytes[i - 1] == '\r') continue;
        expected += bytes[i] == '\n' ? '\r' : bytes[i];
    }

    TTypedInputKeys keys;
    std::string typed;
    std::string key;
    keys.Take(bytes, first);
    while (keys.Next(key)) typed += key;
    keys.Take(bytes + first, count - first);
    while (keys.Next(key)) {
        if (key.empty() || key.size() > 4) std::abort();
        typed += key;
    }
    keys.End();
    while (keys.Next(key)) typed += key;
    if (typed != expected || keys.Waiting() != 0) std::abort();

    // The cut changes none of the keys: they are those of the input taken whole.
    const auto split = [](TTypedInputKeys& from) {
        std::vector<std::string> list;
        for (std::string k; from.Next(k);) list.push_back(k);
        return list;
    };
    TTypedInputKeys cutKeys;
    cutKeys.Take(bytes, first);
    std::vector<std::string> cutList = split(cutKeys);
    cutKeys.Take(bytes + first, count - first);
    cutKeys.End();
    for (std::string& k : split(cutKeys)) cutList.push_back(std::move(k));
    TTypedInputKeys wholeKeys;
    wholeKeys.Take(bytes, count);
    wholeKeys.End();
    if (cutList != split(wholeKeys)) std::abort();
    return 0;
}
