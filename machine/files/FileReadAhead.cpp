/*
 * Lends a reader the file's read-ahead bytes, and gives back to the file the ones taken before
 * each new read and when the reader goes.
 */
#include "machine/files/FileReadAhead.h"

#include <utility>

#include "machine/files/KivoFile.h"

TFileReadAhead::TFileReadAhead(TKivoFile& file, TStopCheck stopped)
    : mFile(file), mStopped(std::move(stopped)), mBytes(file.BytesAhead())
{}

TFileReadAhead::~TFileReadAhead()
{
    mFile.TakeAhead(mNext);
}

bool TFileReadAhead::Fill()
{
    if (mFilled) {
        if (mStopped && mStopped()) {
            mStoppedReading = true;
            return false;
        }
    }
    mFilled = true;
    // Taken bytes go back first, so ReadAhead reads on from behind them.
    mFile.TakeAhead(mNext);
    mNext = 0;
    mBytes = mFile.ReadAhead();
    return !mBytes.empty();
}
