// The drive lamps and file slots of the devices.

#include "machine/devices/BasicRsrc.h"

#include <utility>

void TBasicRsrc::SetFDDAccessLampByDriveIndex(long drive)
{
    DrvLamps.Request(drive, Owner().Lamps);
}

void TBasicRsrc::SetFDDAccessLampByFileDesc(long n)
{
    // File numbers count from 1, so slot n - 1 holds file n. A number outside 1 to FILE_COUNT, or
    // a closed slot, lights no lamp.
    if (n < 1 || n > FILE_COUNT || !OpenFiles[n - 1].IsOpen()) return;
    SetFDDAccessLampByDriveIndex(OpenFiles[n - 1].DrvIdx());
}

bool TBasicRsrc::CloseAllFiles()
{
    bool written = true;
    // Close comes before the &&, so every slot is closed even after an earlier failure; the result
    // is false if any close failed.
    for (TKivoFile& file : OpenFiles) written = file.Close() && written;
    return written;
}

bool TBasicRsrc::WriteOutKeptBytes()
{
    // Each slot's WriteOut lets go of its bytes, written or not.
    mFilesMayHoldUnwritten = false;
    bool written = true;
    for (const TKivoFile& file : OpenFiles) {
        // The write comes first in the &&, so each slot is written even after an earlier failure.
        if (file.HoldsUnwritten() || file.HoldsUntoldRefusal()) written = file.WriteOut() && written;
    }
    return written;
}

void TBasicRsrc::WriteOutFilesToTellLater()
{
    // Skips the scan when no write-through since the last write-out has flagged unwritten bytes.
    if (!mFilesMayHoldUnwritten) return;
    bool untold = false;
    for (const TKivoFile& file : OpenFiles) {
        if (file.HoldsUnwritten()) file.WriteOutToTellLater();
        untold = untold || file.HoldsUntoldRefusal();
    }
    // The flag stays set while any slot holds a refusal not yet told, so the next call looks
    // again.
    mFilesMayHoldUnwritten = untold;
}

std::vector<TLostBytes> TBasicRsrc::TakeLostBytes()
{
    std::vector<TLostBytes> all;
    for (TKivoFile& file : OpenFiles) {
        for (TLostBytes& lost : file.TakeLosses()) all.push_back(std::move(lost));
    }
    return all;
}

void TBasicRsrc::FileWrittenThrough(long n)
{
    if (n < 1 || n > FILE_COUNT) return;
    const TKivoFile& written = OpenFiles[n - 1];
    // Sets the flag that WriteOutFilesToTellLater checks before it scans.
    if (written.HoldsUnwritten()) mFilesMayHoldUnwritten = true;
    written.DropReadAhead();
    // No other slot has a file open that one slot writes to exclusively.
    if (written.Exclusive()) return;
    for (const TKivoFile& file : OpenFiles) {
        // Other open slots on the same file drop their read-ahead as well.
        if (&file != &written && file.IsOpen() && file.SameFileAs(written)) file.DropReadAhead();
    }
}
