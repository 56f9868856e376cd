/*
 * Reads a list file into text and turns each failure into an alert built from a small catalogue of
 * texts. read_list_file reads the bytes through the platform reader, refuses files that
 * foreign_file_kind marks as wide Unicode, decodes the rest with LoadListText, and reports a
 * binary-saved list that fails to decode, or a file that is not text. When the platform read
 * fails, read_error_of opens the file again to find an errno, list_read_failure sorts it into a
 * kind, and list_read_failure_alert fills in that kind's text. Every function here that fetches
 * these texts first calls register_list_texts, so their keys are known before get_string looks
 * them up.
 */
#include "document/ListFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "listfiles/ForeignListFile.h"
#include "platform/Locale.h"
#include "platform/SettingsFolder.h"

namespace {

// Each entry pairs a key with its English text. %FullPathName%, %Reason% and %What% are filled in
// by replace_placeholder after get_string has fetched the text.
const platform::CatalogueText kListTexts[] = {
    {"@Err_List_Not_Found %FullPathName%@", "The list %FullPathName% cannot be loaded: there is no such file."},
    {"@Err_List_Is_Folder %FullPathName%@", "The list %FullPathName% cannot be loaded: it is a folder."},
    {"@Err_List_No_Permission %FullPathName%@",
     "The list %FullPathName% cannot be loaded: you have no permission to read it."},
    {"@Err_List_Not_A_File %FullPathName%@",
     "The list %FullPathName% cannot be loaded: it is not a regular file (a device, a pipe or a socket)."},
    {"@Err_List_Unreadable %FullPathName% %Reason%@", "The list %FullPathName% cannot be loaded: %Reason%."},
    {"@Err_List_Wide_Unicode %FullPathName% %Reason%@",
     "The list %FullPathName% cannot be loaded: it is %Reason%. Lists are read in UTF-8, Shift-JIS and JIS: save "
     "it in one of these with another editor, then open it."},
    {"@Err_List_Bad_Bin_Save %FullPathName%@",
     "The list %FullPathName% cannot be loaded: it begins as a binary-saved list (the byte 0xFE), but its lines "
     "cannot be decoded."},
    {"@List_Not_Text %FullPathName% %What%@", "%FullPathName% does not look like a program list: it is %What%."},
};

void register_list_texts()
{
    // The static is initialised once, so the texts are added to the catalogue on the first call
    // only, however often this runs.
    static const bool registered = (platform::add_catalogue_texts(kListTexts), true);
    (void)registered;
}

// The error that opening and reading `path` as a list meets: 0 when it reads.
int read_error_of(const std::string& path)
{
    // O_NONBLOCK keeps the open of a FIFO with no writer from hanging.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (!S_ISREG(st.st_mode))
        error = ENODEV;
    ::close(fd);
    // This runs only after the platform read failed, so returning 0 would report no error. EIO
    // stands for a failure that neither open nor fstat shows.
    return error != 0 ? error : EIO;
}

}  // namespace

// The stat comes first, so a folder or device is named as such whatever the error was. For
// example, a pipe that read_error_of reported as ENODEV gives NotAFile. If stat fails, the errno
// decides: ENOENT and ENOTDIR give NotFound.
TListReadFailure list_read_failure(const std::string& path, int error)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return TListReadFailure::Folder;
        if (!S_ISREG(st.st_mode)) return TListReadFailure::NotAFile;
    }
    switch (error) {
    case ENOENT:
    case ENOTDIR: return TListReadFailure::NotFound;
    case EISDIR: return TListReadFailure::Folder;
    case EACCES:
    case EPERM: return TListReadFailure::NoPermission;
    default: return TListReadFailure::Unreadable;
    }
}

std::string list_read_failure_alert(const std::string& path, TListReadFailure failure, int error)
{
    register_list_texts();
    // Unreadable is the default key, and it is the only one whose text has %Reason%.
    const char* key = "@Err_List_Unreadable %FullPathName% %Reason%@";
    switch (failure) {
    case TListReadFailure::NotFound: key = "@Err_List_Not_Found %FullPathName%@"; break;
    case TListReadFailure::Folder: key = "@Err_List_Is_Folder %FullPathName%@"; break;
    case TListReadFailure::NoPermission: key = "@Err_List_No_Permission %FullPathName%@"; break;
    case TListReadFailure::NotAFile: key = "@Err_List_Not_A_File %FullPathName%@"; break;
    case TListReadFailure::Unreadable: break;
    }
    std::string alert = platform::replace_placeholder(platform::get_string(key), "%FullPathName%", path);
    if (failure == TListReadFailure::Unreadable)
        alert = platform::replace_placeholder(alert, "%Reason%", std::strerror(error != 0 ? error : EIO));
    return alert;
}

std::string not_text_reason(const std::string& path, const std::string& what)
{
    register_list_texts();
    const std::string text = platform::replace_placeholder(
        platform::get_string("@List_Not_Text %FullPathName% %What%@"), "%FullPathName%", path);
    return platform::replace_placeholder(text, "%What%", what);
}

TListFileRead read_list_file(const std::string& path, int32_t encoding, bool convertPc98, const TListPrepLimits& limits,
                             TRawListLines* rawLines)
{
    register_list_texts();

    TListFileRead result;
    std::string bytes;
    // The platform's reader opens without blocking and takes only a regular file, so
    // a name that turns into a FIFO cannot hang the load.
    const auto eachPiece = [&limits](size_t fileSize) { limits.Charge(fileSize); };
    // No size cap is given to the reader. The callback passes each piece's file size on to
    // limits.Charge.
    if (platform::read_file(path, SIZE_MAX, &bytes, eachPiece) != platform::kOk) {
        const int error = read_error_of(path);
        result.Alert = list_read_failure_alert(path, list_read_failure(path, error), error);
        return result;
    }
    const TForeignFile foreign = foreign_file_kind(bytes);
    const auto alert = [&path](const char* key) {
        return platform::replace_placeholder(platform::get_string(key), "%FullPathName%", path);
    };
    const auto refuseWideUnicode = [&] {
        result.Alert = platform::replace_placeholder(alert("@Err_List_Wide_Unicode %FullPathName% %Reason%@"),
                                                     "%Reason%", foreign.What);
        return result;
    };
    // UTF-16 big-endian's mark may open a binary-saved list: that is read first.
    if (foreign.Kind == TForeignKind::MarkedUnicode && !has_utf16_big_endian_mark(bytes)) return refuseWideUnicode();
    // The bytes are moved in and are not used after this line.
    result.List = LoadListText(std::move(bytes), encoding, convertPc98, limits, rawLines);
    if (result.List.BadBinSave) {
        // A file with the UTF-16 big-endian mark that does not decode as a binary-saved list gets
        // the wide-Unicode refusal, not the binary-save alert.
        if (foreign.Kind == TForeignKind::MarkedUnicode) return refuseWideUnicode();
        result.Alert = alert("@Err_List_Bad_Bin_Save %FullPathName%@");
        return result;
    }
    // A file that is not text still loads. NotText carries the description for the caller, while
    // Loaded stays false on every early return above.
    if (foreign.Kind == TForeignKind::NotText) result.NotText = foreign.What;
    result.Loaded = true;
    return result;
}
