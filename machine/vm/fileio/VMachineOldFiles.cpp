// KILL, NAME, LOF, LOC and the PC-98's further forms of OPEN: the file statements of
// old listings. KILL and NAME work on a name directly inside its drive folder, found
// through the one file-name resolver, and never on a file a slot has open.

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "language/OpenModes.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/files/BasicFileName.h"
#include "machine/files/CaseBlindName.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "machine/vm/VMachine.h"

namespace {

// Whether a slot has open the entry `name` of the folder `dirFd` (the entry itself,
// not a link's target).
bool entry_is_open(const TKivoFile (&files)[TBasicRsrc::FILE_COUNT], int dirFd, const std::string& name)
{
    struct stat entry;
    if (::fstatat(dirFd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return false;
    for (const TKivoFile& file : files) {
        struct stat st;
        if (file.IsOpen() && ::fstat(file.Descriptor(), &st) == 0 && st.st_dev == entry.st_dev &&
            st.st_ino == entry.st_ino)
            return true;
    }
    return false;
}

// KILL and NAME take names of the drive folder itself: a file part that climbs into or
// out of a folder is refused, so unlinkat and renameat touch only the folder's entries.
bool is_plain_entry(const std::string& file)
{
    return file.find('/') == std::string::npos && file != "." && file != "..";
}

TBeneathOpen found(TBeneathResult result)
{
    TBeneathOpen out;
    out.Result = result;
    return out;
}

}  // namespace

void TVMachine::InitFuncTableOldListings(TFuncTable& t)
{
    using M = TVMachine;
    t.Set({
        {vcKill, &M::ExeBasicKill},
        {vcName, &M::ExeBasicName},
        {vcLof, &M::ExeBasicLof},
        {vcLoc, &M::ExeBasicLoc},
        {vcOpenRecords, &M::ExeBasicOpenRecords},
        {vcOpenLetter, &M::ExeBasicOpenLetter},
        {vcField, &M::ExeBasicField},
        {vcLset, &M::ExeBasicLset},
        {vcRset, &M::ExeBasicRset},
        {vcGet, &M::ExeBasicGet},
        {vcPut, &M::ExeBasicPut},
        {vcMkiDl, &M::ExeBasicMkiDl},
        {vcMksDl, &M::ExeBasicMksDl},
        {vcMkdDl, &M::ExeBasicMkdDl},
        {vcCvi, &M::ExeBasicCvi},
        {vcCvs, &M::ExeBasicCvs},
        {vcCvd, &M::ExeBasicCvd},
        {vcLprint, &M::ExeBasicLprint},
        {vcLprintUsing, &M::ExeBasicLprintUsing},
        {vcLprintUsingItem, &M::ExeBasicLprintUsingItem},
        {vcLlist, &M::ExeBasicLlist},
        {vcLpos, &M::ExeBasicLpos},
    });
}

void TVMachine::ExeBasicKill(const TVMCode*)
{
    const std::string name = std::string(Pop().View());
    bool removed = false;
    ResolveFileName(
        name,
        [&](int dirFd, const std::string& file) {
            if (!is_plain_entry(file)) return found(TBeneathResult::Escapes);
            const TBeneathOpen probe = probe_beneath(dirFd, file);
            if (probe.Result != TBeneathResult::Ok) return probe;
            if (entry_is_open(Rsrc->OpenFiles, dirFd, file)) return found(TBeneathResult::InUse);
            removed = ::unlinkat(dirFd, file.c_str(), 0) == 0;
            return probe;
        },
        false);
    Rsrc->SetFDDAccessLampByDriveIndex(DriveNumber(name) - 1);
    if (!removed) throw RuntimeException2(RTE_DISK_IO_ERROR);
}

void TVMachine::ExeBasicName(const TVMCode*)
{
    const std::string newName = std::string(Pop().View());
    const std::string oldName = std::string(Pop().View());
    if (newName.empty() || has_control_byte(newName)) throw RuntimeException2(RTE_BAD_FILE_NAME);
    const std::string newFile = basic_file_part(newName);
    if (newFile.empty() || !is_plain_entry(newFile)) throw RuntimeException2(RTE_BAD_FILE_NAME);
    if (!oldName.empty() && DriveNumber(oldName) != DriveNumber(newName))
        throw RuntimeException2(RTE_RENAME_ACROSS_DISKS);
    int renameError = 0;
    ResolveFileName(
        oldName,
        [&](int dirFd, const std::string& file) {
            if (!is_plain_entry(file)) return found(TBeneathResult::Escapes);
            const TBeneathOpen probe = probe_beneath(dirFd, file);
            if (probe.Result != TBeneathResult::Ok) return probe;
            if (entry_is_open(Rsrc->OpenFiles, dirFd, file)) return found(TBeneathResult::InUse);
            // Never over an existing entry, whatever it is; under the setting an entry
            // that differs from the new name only in case is one too (but the file's
            // own, whose case NAME may change).
            if (mOldListings) {
                for (const std::string& entry : entries_ignoring_case(dirFd, newFile)) {
                    if (entry != file) renameError = EEXIST;
                }
            }
            if (renameError == 0 && ::renameat2(dirFd, file.c_str(), dirFd, newFile.c_str(), RENAME_NOREPLACE) != 0)
                renameError = errno;
            return probe;
        },
        false);
    Rsrc->SetFDDAccessLampByDriveIndex(DriveNumber(oldName) - 1);
    if (renameError == EEXIST) throw RuntimeException2(RTE_FILE_ALREADY_EXISTS);
    if (renameError != 0) throw RuntimeException2(RTE_DISK_IO_ERROR);
}

void TVMachine::ExeBasicLof(const TVMCode*)
{
    const TKivoFile& file = OpenFileOfNumber(PopInt());
    struct stat st;
    if (!file.WriteOut() || ::fstat(file.Descriptor(), &st) != 0) throw RuntimeException2(RTE_DISK_IO_ERROR);
    PushDouble(static_cast<double>(st.st_size));
}

void TVMachine::ExeBasicLoc(const TVMCode*)
{
    const int32_t n = PopInt();
    const TKivoFile& file = OpenFileOfNumber(n);
    if (RandomFiles.IsRandom(n - 1)) {
        PushDouble(static_cast<double>(RandomFiles.LastRecord(n - 1)));
        return;
    }
    const off_t at = file.Position();
    PushDouble(at < 0 ? 0.0 : static_cast<double>(at));
}

void TVMachine::OpenForOldListings(int32_t mode, std::optional<int32_t> recordLength)
{
    const int32_t n = StackInt(Top());
    if (recordLength && (*recordLength < 1 || *recordLength > TRandomFiles::MAX_RECORD_LENGTH))
        throw RuntimeException2(RTE_ILL_FUNC_CALL);
    const TVMCode open = MakeCode(vcOpen, mode);
    ExeBasicOpen(&open);
    RandomFiles.Opened(n - 1, recordLength);
}

void TVMachine::ExeBasicOpenRecords(const TVMCode*)
{
    std::optional<int32_t> length = TRandomFiles::DEFAULT_RECORD_LENGTH;
    if (Top().type == sdOmitted)
        Pop();
    else
        length = PopInt();
    OpenForOldListings(open_mode::NoFor, length);
}

void TVMachine::ExeBasicOpenLetter(const TVMCode*)
{
    std::optional<int32_t> length = TRandomFiles::DEFAULT_RECORD_LENGTH;
    const bool lengthGiven = Top().type != sdOmitted;
    if (lengthGiven)
        length = PopInt();
    else
        Pop();
    TStackData name = Pop();
    const int32_t n = PopInt();
    const std::string letter = std::string(Pop().View());
    Push(std::move(name));
    PushInt(n);
    const char first = letter.empty() ? '\0' : static_cast<char>(letter[0] & ~0x20);
    switch (first) {
    case 'I': OpenForOldListings(open_mode::ForInput, std::nullopt); break;
    case 'O': OpenForOldListings(open_mode::ForOutput, std::nullopt); break;
    case 'A': OpenForOldListings(open_mode::ForAppend, std::nullopt); break;
    case 'R': OpenForOldListings(open_mode::NoFor, length); break;
    default: throw RuntimeException2(RTE_BAD_FILE_MODE);
    }
}
