#include "tools/headless/TypedInputKeys.h"

#include "foundation/CharColor.h"
#include "machine/text/TextMeasure.h"

void TTypedInputKeys::Take(const char* bytes, std::size_t count)
{
    // What was taken as keys is dropped before more comes.
    mWaiting.erase(0, mNext);
    mNext = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char byte = bytes[i];
        if (byte == '\n' && mAfterCr) {
            mAfterCr = false;
            continue;
        }
        mAfterCr = byte == '\r';
        mWaiting += byte == '\n' ? '\r' : byte;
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
