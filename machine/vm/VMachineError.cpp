// Run-time errors: the exception, its alert text and the screen text.

#include <mutex>
#include <string>

#include "language/MidCode.h"
#include "machine/vm/VMachine.h"
#include "platform/Locale.h"

namespace {

// Builds run-time errors: each exception's text joins the catalogue string for its key, the raised
// detail, the line and the raised note, and the same call fills ErrStrDisplay for the screen. The
// Raised fields are shared state: RuntimeExceptionAbout, RuntimeExceptionNoting and
// RuntimeExceptionIn set them before MakeRuntimeException, which keeps RaisedKey and RaisedText so
// that AtFailingCode can tell its own exception and rebuild it for another line. RegisterTexts
// adds the English texts of this table to the catalogue.
const platform::CatalogueText MACHINE_TEXTS[] = {
    {"@Runtime_Err_Internal_Error@", "Internal error"},
    {"@Runtime_Err_Out_Of_Memory@", "Out of memory"},
    {"@Runtime_Err_Disk_IO_Error@", "Disk I/O error"},
    {"@Runtime_Err_Bad_File_Mode@", "Bad file mode"},
    {"@Runtime_Err_Rename_Across_Disks@", "Rename across disks"},
    {"@Runtime_Err_Device_IO_Error@", "Device I/O error"},
};

}  // namespace

void TVMachine::RegisterTexts()
{
    // call_once adds the table at most once in the process, however many times RegisterTexts is
    // called.
    static std::once_flag once;
    std::call_once(once, [] { platform::add_catalogue_texts(MACHINE_TEXTS); });
}

void TVMachine::GenerateErrStrDisplay(const char* key)
{
    // Cleared so that the detail of an earlier exception does not join this message.
    RaisedDetail.clear();
    GenerateErrStrDisplayIn(key, CurrentLine());
}

bool TVMachine::NamesLine(int32_t line) const
{
    // A nonzero line is always named; for 0, the line begin that PC is in must carry the number 0,
    // and a begin index of 0 means no line has begun.
    if (line != 0) return true;
    if (MidCode == nullptr || PC == nullptr) return false;
    const long begin = LineBeginAt(CodeIndex(PC));
    return begin != 0 && MidCode->Codes[static_cast<size_t>(begin)].Operand.Long == 0;
}

// Before its first line the run is in no line: the text names none. An error in a line
// numbered 0 names it ("Illegal function call in 0"), as the family does.
void TVMachine::GenerateErrStrDisplayIn(const char* key, int32_t line)
{
    ErrStrDisplay = ErrorMessage(key);
    if (NamesLine(line)) ErrStrDisplay += " in " + std::to_string(line);
}

std::string TVMachine::ErrorMessage(const char* key) const
{
    std::string message = platform::get_string(key);
    // With a detail "x", the Out of memory key gives "Out of memory: x".
    if (!RaisedDetail.empty()) message += ": " + RaisedDetail;
    return message;
}

TException TVMachine::RuntimeException2(const char* key)
{
    return RuntimeExceptionIn(key, CurrentLine());
}

TException TVMachine::RuntimeExceptionAbout(const char* key, const std::string& detail)
{
    RaisedInLine = 0;
    RaisedDetail = detail;
    RaisedNote.clear();
    return MakeRuntimeException(key, CurrentLine());
}

TException TVMachine::RuntimeExceptionNoting(const char* key, const std::string& note)
{
    RaisedInLine = 0;
    RaisedDetail.clear();
    RaisedNote = note;
    return MakeRuntimeException(key, CurrentLine());
}

TException TVMachine::RuntimeExceptionIn(const char* key, int32_t line)
{
    RaisedInLine = 0;
    RaisedDetail.clear();
    RaisedNote.clear();
    return MakeRuntimeException(key, line);
}

TException TVMachine::MakeRuntimeException(const char* key, int32_t line)
{
    GenerateErrStrDisplayIn(key, line);
    std::string text = platform::get_string("Runtime Error");
    text += "\n\n";
    text += ErrorMessage(key);
    text += ".\n\n";
    if (NamesLine(line)) {
        text += platform::replace_placeholder(platform::get_string("Line: %Num%"), "%Num%", std::to_string(line));
        text += "\n";
    }
    if (!RaisedNote.empty()) text += RaisedNote + "\n";
    // Kept so that AtFailingCode and CatchRunError know this exception by its text.
    RaisedKey = key;
    RaisedText = text;
    return TException(static_cast<uint32_t>(line), text);
}

TException TVMachine::AtFailingCode(const TException& e)
{
    // Any other exception is returned unchanged; one made here is rebuilt at RaisedInLine when
    // that is set, else at the current line.
    if (RaisedKey == nullptr || e.String() != RaisedText) return e;
    return MakeRuntimeException(RaisedKey, RaisedInLine != 0 ? RaisedInLine : CurrentLine());
}
