// Random-access files of old listings: FIELD, LSET, RSET, GET # and PUT #, and the
// binary forms of numbers MKI$, MKS$, MKD$, CVI, CVS and CVD. The records and their
// buffers are kept by TRandomFiles; these handlers take the operands, set the
// variables laid on a buffer and turn its failures into run-time errors.

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/devices/BasicRsrc.h"
#include "machine/files/random/BinaryNumbers.h"
#include "machine/vm/PrintText.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "machine/vm/VMachine.h"

TException TVMachine::RandomFileException(const TRandomFileError& error)
{
    switch (error.Kind) {
    case TRandomFileError::BadRecordNumber: return RuntimeException2(RTE_BAD_RECORD_NUMBER);
    case TRandomFileError::FieldOverflow: return RuntimeException2(RTE_FIELD_OVERFLOW);
    case TRandomFileError::BadFileMode: return RuntimeException2(RTE_BAD_FILE_MODE);
    case TRandomFileError::IllegalFunctionCall: break;
    }
    return RuntimeException2(RTE_ILL_FUNC_CALL);
}

void TVMachine::ExeBasicField(const TVMCode* code)
{
    const int32_t count = code->Operand.Long;
    std::vector<TRandomFiles::TFieldItem> items(static_cast<size_t>(count > 0 ? count : 0));
    for (int32_t i = count - 1; i >= 0; --i) {
        std::vector<int32_t> subscripts;
        TVarInfo* v = PopVarRef(&subscripts);
        const int32_t element = ElementNumber(v, subscripts);
        items[static_cast<size_t>(i)] = {PopInt(), v, element};
    }
    const int32_t n = PopInt();
    OpenFileOfNumber(n);
    try {
        RandomFiles.Field(n - 1, items);
        StoreFieldTexts(n - 1);
    } catch (const TRandomFileError& error) {
        throw RandomFileException(error);
    }
}

void TVMachine::SetFieldVariable(bool right)
{
    TStackData value = Pop();
    std::vector<int32_t> subscripts;
    TVarInfo* v = PopVarRef(&subscripts);
    const int32_t element = ElementNumber(v, subscripts);
    const std::optional<int> slot = RandomFiles.SetField(v, element, value.View(), right);
    if (slot) {
        StoreFieldTexts(*slot);
        return;
    }
    // A variable on no buffer keeps its length, as on the PC-98.
    const TStackData old = ElementValue(v, element);
    TStackData stored = TStackData::OwnedText(justified_text(value.View(), old.View().size(), right));
    StoreElement(v, element, stored);
}

// The variables laid on the buffer of `slot`, each set to its part: two FIELD
// statements may lay parts over the same bytes.
void TVMachine::StoreFieldTexts(int slot)
{
    for (const TRandomFiles::TField& f : RandomFiles.Fields(slot)) {
        TStackData text = TStackData::OwnedText(RandomFiles.FieldText(slot, f));
        StoreElement(f.Var, f.Element, text);
    }
}

// PRINT # and WRITE # to a file opened for records write into its buffer.
void TVMachine::PrintIntoRecord(int slot, std::string_view text, bool zoneComma)
{
    std::string zone;
    if (zoneComma) {
        const auto width = static_cast<std::size_t>(PRINT_ZONE);
        zone.assign(width - RandomFiles.Printed(slot) % width, ' ');
        text = zone;
    }
    try {
        RandomFiles.Print(slot, text);
    } catch (const TRandomFileError& error) {
        // What fitted is in the buffer all the same.
        StoreFieldTexts(slot);
        throw RandomFileException(error);
    }
    StoreFieldTexts(slot);
}

void TVMachine::ExeBasicLset(const TVMCode*)
{
    SetFieldVariable(false);
}

void TVMachine::ExeBasicRset(const TVMCode*)
{
    SetFieldVariable(true);
}

int64_t TVMachine::PopRecordNumber()
{
    // Rounded as an integer operand is; anything out of range, NaN too, is refused.
    const double number = std::floor(PopDouble() + 0.5);
    if (!(number >= 1 && number <= static_cast<double>(TRandomFiles::MAX_RECORD)))
        throw RuntimeException2(RTE_BAD_RECORD_NUMBER);
    return static_cast<int64_t>(number);
}

void TVMachine::ExeBasicGet(const TVMCode* code)
{
    std::optional<int64_t> record;
    if (OperandFlag(code)) record = PopRecordNumber();
    const int32_t n = PopInt();
    const TKivoFile& file = OpenFileOfNumber(n);
    Rsrc->SetFDDAccessLampByFileDesc(n);
    try {
        RandomFiles.Get(n - 1, file.Descriptor(), record);
        StoreFieldTexts(n - 1);
    } catch (const TRandomFileError& error) {
        throw RandomFileException(error);
    }
}

void TVMachine::ExeBasicPut(const TVMCode* code)
{
    std::optional<int64_t> record;
    if (OperandFlag(code)) record = PopRecordNumber();
    const int32_t n = PopInt();
    const TKivoFile& file = OpenFileOfNumber(n);
    Rsrc->SetFDDAccessLampByFileDesc(n);
    bool written = false;
    try {
        written = RandomFiles.Put(n - 1, file.Descriptor(), record);
    } catch (const TRandomFileError& error) {
        throw RandomFileException(error);
    }
    Rsrc->FileWrittenThrough(n);
    if (!written) {
        // The record is lost whole; the run's end names the file, as it does for PRINT #.
        file.NoteLoss(RandomFiles.RecordLength(n - 1));
        throw RuntimeException2(RTE_DISK_IO_ERROR);
    }
}

void TVMachine::ExeBasicMkiDl(const TVMCode*)
{
    const std::optional<std::string> bytes = binary_numbers::mki(PopInt());
    if (!bytes) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    PushOwnedString(*bytes);
}

void TVMachine::ExeBasicMksDl(const TVMCode*)
{
    const std::optional<std::string> bytes = binary_numbers::mks(PopFloat());
    if (!bytes) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    PushOwnedString(*bytes);
}

void TVMachine::ExeBasicMkdDl(const TVMCode*)
{
    const std::optional<std::string> bytes = binary_numbers::mkd(PopDouble());
    if (!bytes) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    PushOwnedString(*bytes);
}

void TVMachine::ExeBasicCvi(const TVMCode*)
{
    const std::optional<int32_t> value = binary_numbers::cvi(Pop().View());
    if (!value) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    PushInt(*value);
}

void TVMachine::ExeBasicCvs(const TVMCode*)
{
    const std::optional<float> value = binary_numbers::cvs(Pop().View());
    if (!value) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    PushFloat(*value);
}

void TVMachine::ExeBasicCvd(const TVMCode*)
{
    const std::optional<double> value = binary_numbers::cvd(Pop().View());
    if (!value) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    PushDouble(*value);
}
