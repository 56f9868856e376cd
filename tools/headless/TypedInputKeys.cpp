#include "tools/headless/TypedInputKeys.h"

#include <cstring>

#include "foundation/CharColor.h"
#include "machine/text/TextMeasure.h"

void TTypedInputKeys::Take(const char* bytes, std::size_t count)
{
    // What was taken as keys is dropped before more comes.
    mWaiting.erase(0, mNext);
    mNext = 0;
    // The bytes go in runs between line feeds.
    for (std::size_t i = 0; i < count;) {
        const void* found = std::memchr(bytes + i, '\n', count - i);
        const std::size_t lf =
            found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes) : count;
        mWaiting.append(bytes + i, lf - i);
        if (lf > i) mAfterCr = bytes[lf - 1] == '\r';
        if (lf == count) break;
        // A LF alone is a line end, the same as a CR; after a CR it ends the same line.
        if (!mAfterCr) mWaiting += '\r';
        mAfterCr = false;
        i = lf + 1;
    }
}

bool TTypedInputKeys::Next(std::string& key)
{
    if (mNext >= mWaiting.size()) return false;
    const std::size_t left = mWaiting.size() - mNext;
    // A character whose lead and continuation bytes so far came, but not all of them,
    // waits for the rest (or for the end of the input).
    if (!mEnded && static_cast<std::size_t>(char_bytes(mWaiting[mNext])) > left) {
        bool continued = true;
        for (std::size_t k = mNext + 1; k < mWaiting.size(); ++k)
            continued = continued && (static_cast<unsigned char>(mWaiting[k]) & 0xC0) == 0x80;
        if (continued) return false;
    }
    key.assign(mWaiting, mNext, text_measure::utf8_sequence_length(mWaiting, mNext));
    mNext += key.size();
    return true;
}
