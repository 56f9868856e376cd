// Sequential files: OPEN, CLOSE, EOF, PRINT #, PRINT # USING and WRITE #.

#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "language/OpenModes.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/files/BasicFileName.h"
#include "machine/vm/PrintText.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "machine/vm/VMachine.h"

namespace {

// FOR INPUT reads only, so read-only files can be read; the others read and write.
int open_flags_of_mode(int32_t mode)
{
    switch (mode) {
    case open_mode::ForInput: return O_RDONLY;
    case open_mode::ForOutput: return O_RDWR | O_CREAT | O_TRUNC;
    case open_mode::ForAppend: return O_RDWR | O_APPEND;
    case open_mode::NoFor: return O_RDWR | O_CREAT;
    default: return -1;
    }
}

// Whether a slot has the file `found` open in a way that a new handle of it, exclusive
// or not, would clash with. The file is known by its device and inode, so every name
// that reaches it counts: another drive mapped to the same folder, "./A", a link, or
// another case of the name on a file system that ignores case.
bool open_in_another_slot(const TKivoFile (&files)[TBasicRsrc::FILE_COUNT], const struct stat& found, bool exclusive)
{
    for (const TKivoFile& file : files) {
        if (!file.IsOpen() || (!exclusive && !file.Exclusive())) continue;
        struct stat st;
        if (::fstat(file.Descriptor(), &st) == 0 && st.st_dev == found.st_dev && st.st_ino == found.st_ino) {
            return true;
        }
    }
    return false;
}

}  // namespace

void TVMachine::InitFuncTableFiles(TFuncTable& t)
{
    using M = TVMachine;
    t.Set({
        {vcClose, &M::ExeBasicClose},
        {vcEof, &M::ExeBasicEof},
        {vcFiles, &M::ExeBasicFiles},
        {vcInputSh, &M::ExeBasicInputSh},
        {vcLineInputSh, &M::ExeBasicLineInputSh},
        {vcOpen, &M::ExeBasicOpen},
        {vcPrintSh, &M::ExeBasicPrintSh},
        {vcPrintShUsing, &M::ExeBasicPrintShUsing},
        {vcPrintShUsingItem, &M::ExeBasicPrintShUsingItem},
        {vcWriteSh, &M::ExeBasicWriteSh},
    });
}

TKivoFile& TVMachine::OpenFileOfNumber(int32_t n)
{
    if (n < 1 || n > TBasicRsrc::FILE_COUNT) throw RuntimeException2(RTE_BAD_FILE_NUMBER);
    TKivoFile& file = Rsrc->OpenFiles[n - 1];
    if (!file.IsOpen()) throw RuntimeException2(RTE_FILE_NOT_OPEN);
    return file;
}

// Under the old-listings setting, reading a file opened for writing only, or writing
// one opened FOR INPUT, is "Bad file mode", as on the PC-98; without it the host's
// answer stands.
TKivoFile& TVMachine::OpenFileToUse(int32_t n, bool writing)
{
    TKivoFile& file = OpenFileOfNumber(n);
    if (mOldListings && !(writing ? file.OpenedForWriting() : file.OpenedForReading()))
        throw RuntimeException2(RTE_BAD_FILE_MODE);
    return file;
}

void TVMachine::ExeBasicOpen(const TVMCode* code)
{
    const int32_t n = PopInt();
    std::string name;
    {
        const TStackData value = Pop();
        const char* text = value.CString();
        if (text == nullptr) throw RuntimeException2(RTE_TYPE_MISMATCH);
        name.assign(text, value.TextLength());  // a NUL inside stays, to be refused
    }
    int flags = open_flags_of_mode(code->Operand.Long);
    if (flags < 0) throw RuntimeException2(RTE_INTERNAL_ERROR);
    // Old listings append to a log that their first run makes: in the Microsoft family
    // APPEND makes a file that is not there, as OUTPUT does.
    if (mOldListings && code->Operand.Long == open_mode::ForAppend) flags |= O_CREAT;

    if (name.empty()) throw RuntimeException2(RTE_FILE_NOT_FOUND);
    if (n < 1 || n > TBasicRsrc::FILE_COUNT) throw RuntimeException2(RTE_BAD_FILE_NUMBER);
    TKivoFile& file = Rsrc->OpenFiles[n - 1];
    if (file.IsOpen()) throw RuntimeException2(RTE_FILE_ALREADY_OPEN);

    // A file that another slot holds is refused before OUTPUT empties it.
    const bool exclusive = code->Operand.Long == open_mode::ForOutput || code->Operand.Long == open_mode::ForAppend;
    const TResolvedName resolved = ResolveFileName(
        name,
        [&](int dirFd, const std::string& part) {
            return open_beneath(dirFd, part, flags, [&](const struct stat& found) {
                return open_in_another_slot(Rsrc->OpenFiles, found, exclusive);
            });
        },
        false);
    file.Adopt(resolved.Found.Fd);
    file.SetDrvIdx(resolved.Drive - 1);
    file.SetName(name);
    file.SetExclusive(exclusive);
    file.SetOpenedFor(!exclusive, code->Operand.Long != open_mode::ForInput);
    // Where the old-listings setting reaches the files: a file opened under it holds
    // Shift-JIS data and, read FOR INPUT, ends at its first Control-Z, as the Microsoft
    // family reads it; without the setting a Control-Z with data after it is data.
    using TEndMark = TKivoFile::TEndMark;
    file.SetEndMark(code->Operand.Long != open_mode::ForInput ? TEndMark::None
                    : mOldListings                            ? TEndMark::First
                                                              : TEndMark::ClosingRun);
    file.SetShiftJisData(mOldListings);
    // Old listings append as the family does, over the end mark that ends a read there.
    if (mOldListings && code->Operand.Long == open_mode::ForAppend) file.AppendOverEndMark();
    RandomFiles.Opened(n - 1, std::nullopt);
    Rsrc->SetFDDAccessLampByFileDesc(n);
}

void TVMachine::ExeBasicClose(const TVMCode* code)
{
    const int32_t count = code->Operand.Long;
    // What a file kept to write goes out before it closes; a file that refuses it is
    // closed all the same, and the error comes once every named file is closed.
    bool written = true;
    if (count == 0) {
        written = Rsrc->CloseAllFiles();
        for (int slot = 0; slot < TBasicRsrc::FILE_COUNT; ++slot) RandomFiles.Opened(slot, std::nullopt);
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t n = PopInt();
        if (n < 1 || n > TBasicRsrc::FILE_COUNT) throw RuntimeException2(RTE_ILL_FUNC_CALL);
        written = Rsrc->OpenFiles[n - 1].Close() && written;
        RandomFiles.Opened(n - 1, std::nullopt);
    }
    if (!written) throw RuntimeException2(RTE_DISK_IO_ERROR);
}

void TVMachine::ExeBasicEof(const TVMCode*)
{
    const int32_t n = PopInt();
    const TKivoFile& file = OpenFileOfNumber(n);
    Rsrc->SetFDDAccessLampByFileDesc(n);
    PushInt(file.Eof() ? -1 : 0);
}

void TVMachine::WriteItemToFile(const TVMCode* code, bool writeForm)
{
    std::string made;
    TStackData item;
    std::string_view text;
    bool zoneComma = false;
    if (OperandFlag(code)) {
        text = "\r\n";
    } else if (!writeForm && Top().type == sdString) {
        // A text goes out from where it lies, not copied first: it may be hundreds of
        // megabytes long.
        item = Pop();
        text = item.View();
    } else if (mOldListings) {
        // A comma pads to the next print zone of the file's line (below), as on the screen.
        zoneComma = !writeForm && Top().type == sdMarker;
        made = writeForm ? GetOldWriteStr(Top()) : GetOldPrintStr(Top(), 0);
        Pop();
        text = made;
    } else {
        // A comma goes to the file as one blank, not as the screen's print zones.
        made = writeForm ? GetFileWriteStr(Top()) : GetFilePrintStr(Top(), 1);
        Pop();
        text = made;
    }
    WriteTextToFile(PopInt(), text, zoneComma);
}

void TVMachine::WriteTextToFile(int32_t n, std::string_view text, bool zoneComma)
{
    TKivoFile& file = OpenFileToUse(n, true);
    if (RandomFiles.IsRandom(n - 1)) {
        PrintIntoRecord(n - 1, text, zoneComma);
        return;
    }
    Rsrc->SetFDDAccessLampByFileDesc(n);
    std::string made;
    if (zoneComma) {
        const auto zone = static_cast<std::size_t>(PRINT_ZONE);
        made.assign(zone - file.PrintColumn() % zone, ' ');
        text = made;
    }
    if (file.ShiftJisData()) {
        made = pc98_bytes_of_text(text, Pc98Form());
        text = made;
    }
    file.NotePrinted(text);
    const bool written = file.WriteInBlocks(text.data(), text.size(), [this] { return StopRequested(); });
    Rsrc->FileWrittenThrough(n);
    if (!written) throw RuntimeException2(RTE_DISK_IO_ERROR);
}

void TVMachine::ExeBasicPrintSh(const TVMCode* code)
{
    WriteItemToFile(code, false);
}

// The field is written at once; what came before a failing field is written too.
void TVMachine::ExeBasicPrintShUsingItem(const TVMCode*)
{
    if (ValueStack.size() < 4) throw RuntimeException2(RTE_INTERNAL_ERROR);
    const char* failure = nullptr;
    const std::string piece = PopUsingPiece(&failure);
    WriteTextToFile(StackInt(ValueStack.FromTop(2)), piece, false);
    if (failure != nullptr) throw RuntimeException2(failure);
}

void TVMachine::ExeBasicPrintShUsing(const TVMCode* code)
{
    PopUsingFormat();
    const int32_t n = PopInt();
    if (OperandFlag(code)) WriteTextToFile(n, "\r\n", false);
}

void TVMachine::ExeBasicWriteSh(const TVMCode* code)
{
    WriteItemToFile(code, true);
}
