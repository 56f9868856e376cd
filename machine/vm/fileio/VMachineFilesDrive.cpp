// Drive numbers, host paths of BASIC file names, and FILES.

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "machine/devices/BasicRsrc.h"
#include "machine/files/BasicFileName.h"
#include "machine/files/CaseBlindName.h"
#include "machine/files/FilesListing.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "machine/vm/VMachine.h"

namespace {

constexpr int32_t DRIVE_COUNT = TDriveFolders::COUNT;

struct TDirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

int32_t TVMachine::DriveNumber(const std::string& name)
{
    const int32_t drive = basic_drive_number(name);
    if (drive < 1 || drive > DRIVE_COUNT) throw RuntimeException2(RTE_BAD_DRIVE_NUMBER);
    return drive;
}

// Every use of a file by its name comes here first: what the open files keep to write
// goes out before the name is looked at, so that FILES, KILL, NAME, LOAD and the like
// find each file as the program wrote it.
std::string TVMachine::DriveFolderPath(int32_t drive)
{
    if (!Rsrc->WriteOutFiles()) throw RuntimeException2(RTE_DISK_IO_ERROR);
    std::string folder = Rsrc->DrvFolders.Get(drive - 1);
    if (folder.empty()) {
        // The error the program sees stays the same; the user is told which drive lacks
        // a folder and where one is given.
        const std::string howToSet = Rsrc->DrvFolders.HowToSet(drive);
        throw RuntimeExceptionAbout(RTE_DISK_OFFLINE, "drive " + std::to_string(drive) + " has no folder" +
                                                          (howToSet.empty() ? "" : " (" + howToSet + ")"));
    }
    return folder;
}

TVMachine::TResolvedName TVMachine::ResolveFileName(const std::string& name, const TLookBeneath& look,
                                                    bool missingAllowed)
{
    if (name.empty()) throw RuntimeException2(RTE_FILE_NOT_FOUND);
    const int32_t drive = DriveNumber(name);
    const std::string folder = DriveFolderPath(drive);
    // The whole name: the drive number is read up to its first non-digit, so a
    // control byte before the ':' would otherwise be passed over.
    if (has_control_byte(name)) throw RuntimeException2(RTE_CANNOT_OPEN_FILE);
    std::string file = basic_file_part(name);
    // "1:" names no file, as "" names none.
    if (file.empty()) throw RuntimeException2(RTE_FILE_NOT_FOUND);

    // The name is looked up relative to the drive folder and never leaves it.
    const int dirFd = open_drive_folder(folder);
    if (dirFd < 0) {
        if (errno != ENOENT) throw RuntimeException2(RTE_CANNOT_OPEN_FILE);
        throw RuntimeExceptionNoting(RTE_FILE_NOT_FOUND, "The folder " + folder + " of drive " + std::to_string(drive) +
                                                             " does not exist.");
    }
    if (mOldListings && file.find('/') == std::string::npos) {
        // As the PC-98 compared names: the entry whatever the case of its letters; a
        // name found nowhere stays as the program wrote it, for a file to be made.
        const std::vector<std::string> entries = entries_ignoring_case(dirFd, file);
        if (entries.size() > 1) {
            ::close(dirFd);
            throw RuntimeExceptionAbout(RTE_BAD_FILE_NAME, entries[0] + " and " + entries[1] + " differ only in case");
        }
        if (entries.size() == 1) file = entries[0];
    }
    const TBeneathOpen found = look(dirFd, file);
    ::close(dirFd);
    switch (found.Result) {
    case TBeneathResult::Ok: break;
    case TBeneathResult::NotFound:
        if (!missingAllowed)
            throw RuntimeExceptionNoting(RTE_FILE_NOT_FOUND, "There is no " + file + " in " + folder + " (drive " +
                                                                 std::to_string(drive) + ").");
        break;
    case TBeneathResult::InUse: throw RuntimeException2(RTE_FILE_ALREADY_OPEN);
    default: throw RuntimeException2(RTE_CANNOT_OPEN_FILE);
    }
    return {drive, folder + "/" + file, found};
}

std::string TVMachine::FullPathFName(const std::string& name, bool mustExist)
{
    // The path goes to a loader that opens it by name, so the entry is only probed.
    const auto probe = [](int dirFd, const std::string& file) { return probe_beneath(dirFd, file); };
    // A program named without an extension is its .BAS file, as on the PC-98, unless a
    // file of the name as written is there.
    const std::string file = basic_file_part(name);
    if (mustExist && file.find('.', file.rfind('/') + 1) == std::string::npos) {
        for (const char* extension : {"", ".BAS", ".bas"}) {
            TResolvedName resolved = ResolveFileName(name + extension, probe, true);
            if (resolved.Found.Result != TBeneathResult::NotFound) return std::move(resolved.Path);
        }
    }
    return ResolveFileName(name, probe, !mustExist).Path;
}

std::string TVMachine::FilesField(const std::string& text, long width) const
{
    // Cut as LEFT$ cuts, then padded to `width` columns, a two-column character
    // counting two; a field that already fills its columns gets nothing.
    std::string field = LeftDl(text.c_str(), width);
    const long columns = Klen(field, 1) + 2 * Klen(field, 2);
    if (columns < width) field.append(static_cast<size_t>(width - columns), ' ');
    return field;
}

void TVMachine::ExeBasicFiles(const TVMCode* code)
{
    int32_t drive = 1;
    if (OperandFlag(code)) {
        drive = PopInt();
        if (drive < 1 || drive > DRIVE_COUNT) throw RuntimeException2(RTE_BAD_DRIVE_NUMBER);
    }
    const std::string folder = DriveFolderPath(drive);
    Rsrc->SetFDDAccessLampByDriveIndex(drive - 1);

    // A folder that cannot be opened lists nothing.
    int dirFd;
    do {
        dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (dirFd < 0 && errno == EINTR);
    std::unique_ptr<DIR, TDirCloser> dir(dirFd >= 0 ? ::fdopendir(dirFd) : nullptr);
    if (!dir && dirFd >= 0) ::close(dirFd);

    while (dir) {
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) break;
        const std::string hostName = entry->d_name;
        if (hostName == "." || hostName == "..") continue;

        // Sizes as the entry itself reports them, links not followed; an entry that
        // cannot be asked shows 0.
        struct stat st;
        int64_t bytes = 0;
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) bytes = st.st_size;

        int col;
        int cols;
        {
            std::lock_guard<std::recursive_mutex> lock(Rsrc->ScrLock);
            cols = Rsrc->TxtCols;
            col = Rsrc->CsrIdx % cols;
        }
        if (col + 15 >= cols) Rsrc->DoCRLF();
        std::string body;
        std::string ext;
        split_host_name(printable_host_name(hostName), body, ext);
        const std::string text = FilesField(body, 6) + "." + FilesField(ext, 3) + files_size_field(bytes);
        Rsrc->Print(text.c_str());
    }
    Rsrc->DoCRLF();
    Rsrc->UpdateScreen();
}
