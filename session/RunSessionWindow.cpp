// The run window's side of a session: keys, drive folders and the screen, so that the
// windows never reach the devices themselves.
#include <mutex>
#include <utility>

#include "session/BootBanner.h"
#include "session/RunScreen.h"
#include "session/RunSession.h"
#include "session/RunSessionDevices.h"

// Drive indexes are passed straight through to the folder table, so the session's drive count and
// the table's count must match at compile time.
static_assert(TRunSession::DRIVE_COUNT == TDriveFolders::COUNT);

void TRunSession::TypeKeys(const std::string& bytes)
{
    // An empty string pushes nothing. Otherwise all its bytes go to the key buffer in one push,
    // with the size cast to long.
    if (!bytes.empty()) mRsrc.PushToKeyBuf(bytes.data(), static_cast<long>(bytes.size()));
}

void TRunSession::TypeControlCode(char code)
{
    mRsrc.PushCodeToKeyBuf(code);
}

std::string TRunSession::DriveFolder(int index) const
{
    return mRsrc.DrvFolders.Get(index);
}

bool TRunSession::SetDriveFolder(int index, const std::string& folder)
{
    return mRsrc.DrvFolders.Set(index, folder);
}

bool TRunSession::EjectDriveFolder(int index)
{
    return mRsrc.DrvFolders.Eject(index);
}

void TRunSession::SetDriveFolderHint(std::function<std::string(int32_t drive)> hint)
{
    mRsrc.DrvFolders.SetHowToSet(std::move(hint));
}

void TRunSession::ShowBootBanner(const std::string& appName, const std::string& version, int64_t freeKBytes)
{
    print_boot_banner(mRsrc, appName, version, freeKBytes);
}

void TRunSession::SetFontHeight(const TRunFontHeight& height)
{
    set_font_height(mRsrc, height);
}

void TRunSession::RedrawWholeScreen()
{
    // Every cell is marked modified before the update, so the whole screen is drawn anew and not
    // just the cells changed since the last take.
    mRsrc.SetScrModifiedAll2();
    mRsrc.UpdateScreen();
}

TScreenRect TRunSession::TakeScreenChanges(int cursorDrawnAt)
{
    // The screen lock is held while the cursor cells are marked and the changes are taken, so no
    // other marking can fall between them and be lost.
    std::lock_guard<std::recursive_mutex> lock(mRsrc.ScrLock);
    const int cells = mRsrc.TxtRows * mRsrc.TxtCols;
    // `cursorDrawnAt` is where the window last drew the cursor. Marking that cell gets the old
    // cursor erased. A negative or out-of-range value, such as -1, marks nothing.
    if (cursorDrawnAt >= 0 && cursorDrawnAt < cells)
        mRsrc.SetScrModifiedByTxt2(static_cast<short>(cursorDrawnAt), static_cast<short>(cursorDrawnAt));
    if (mRsrc.CsrShown.load() && mRsrc.CsrIdx >= 0 && mRsrc.CsrIdx < cells) {
        short from = mRsrc.CsrIdx;
        // A cursor on the right half of a double-width cell also marks the cell before it, so the
        // whole character is redrawn: a cursor at 41 on a right half marks 40 to 41.
        if (from > 0 && mRsrc.CellIsRightHalf(from)) --from;
        mRsrc.SetScrModifiedByTxt2(from, mRsrc.CsrIdx);
    }
    // The rectangle returned covers everything marked modified, including the cursor cells marked
    // just above.
    return mRsrc.TakeScrModified();
}

TScreenSnapshot TRunSession::SnapshotScreen(const TScreenRect& area) const
{
    return mRsrc.SnapshotScreen(area);
}

TScreenSnapshot TRunSession::WholeScreen() const
{
    return whole_screen_snapshot(mRsrc);
}

std::vector<uint32_t> TRunSession::GraphicsPagePixels(int page) const
{
    return graphics_page_pixels(mRsrc, page);
}

bool TRunSession::BlinkCursor()
{
    // The blink bit is flipped with an xor. The answer is what CsrShown reads after the flip, not
    // the blink bit itself.
    mRsrc.CsrBlink.fetch_xor(1);
    return mRsrc.CsrShown.load() != 0;
}
