// Random-access files of old listings: FIELD, LSET, RSET, GET # and PUT #, and the
// binary forms of numbers MKI$, MKS$, MKD$, CVI, CVS and CVD. The records and their
// buffers are kept by TRandomFiles; these handlers take the operands, set the
// variables laid on a buffer and turn its failures into run-time errors.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "machine/devices/BasicRsrc.h"
#include "machine/files/random/BinaryNumbers.h"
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
        const std::vector<TRandomFiles::TField>& fields = RandomFiles.Field(n - 1, items);
        for (const TRandomFiles::TField& f : fields) {
            TStackData text = TStackData::OwnedText(RandomFiles.FieldText(n - 1, f));
            StoreElement(f.Var, f.Element, text);
        }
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
    std::optional<std::string> text = RandomFiles.SetField(v, element, value.View(), right);
    if (!text) {
        // A variable on no buffer keeps its length, as on the PC-98.
        const TStackData old = ElementValue(v, element);
        text = justified_text(value.View(), old.View().size(), right);
    }
    TStackData stored = TStackData::OwnedText(std::move(*text));
    StoreElement(v, element, stored);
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
        const std::vector<TRandomFiles::TField>& fields = RandomFiles.Get(n - 1, file.Descriptor(), record);
        for (const TRandomFiles::TField& f : fields) {
            TStackData text = TStackData::OwnedText(RandomFiles.FieldText(n - 1, f));
            StoreElement(f.Var, f.Element, text);
        }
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
    if (!written) throw RuntimeException2(RTE_DISK_IO_ERROR);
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
