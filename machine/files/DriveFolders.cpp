// The drive folders.

#include "machine/files/DriveFolders.h"

#include <utility>

bool TDriveFolders::Set(long drvFolderIdx, const std::string& folderPath)
{
    if (drvFolderIdx < 0 || drvFolderIdx >= COUNT) return false;
    // Copied before the lock and swapped in under it, so the allocation, and the freeing of the
    // old path as `copy` goes after the lock, stay outside DrvFolderLock.
    std::string copy = folderPath;
    std::lock_guard<std::mutex> lock(DrvFolderLock);
    mFolders[drvFolderIdx].swap(copy);
    return true;
}

std::string TDriveFolders::Get(long drvFolderIdx) const
{
    if (drvFolderIdx < 0 || drvFolderIdx >= COUNT) return std::string();
    std::lock_guard<std::mutex> lock(DrvFolderLock);
    return mFolders[drvFolderIdx];
}

void TDriveFolders::SetHowToSet(THowToSet howToSet)
{
    std::lock_guard<std::mutex> lock(DrvFolderLock);
    mHowToSet = std::move(howToSet);
}

std::string TDriveFolders::HowToSet(int32_t drive) const
{
    THowToSet howToSet;
    {
        std::lock_guard<std::mutex> lock(DrvFolderLock);
        howToSet = mHowToSet;
    }
    // Called on a copy outside the lock, so the front end's function may take its own locks
    // without holding DrvFolderLock.
    return howToSet ? howToSet(drive) : std::string();
}
