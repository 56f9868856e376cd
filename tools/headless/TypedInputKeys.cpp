#include "tools/headless/TypedInputKeys.h"

#include <algorithm>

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
    const std::size_t length = text_measure::utf8_sequence_length(mWaiting, mNext);
    const std::size_t left = mWaiting.size() - mNext;
    if (length > left && !mEnded) return false;
    key.assign(mWaiting, mNext, std::min(length, left));
    mNext += key.size();
    return true;
}
