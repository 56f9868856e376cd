// Random-access files of old listings: FIELD, LSET, RSET, GET # and PUT #, and the
// binary forms of numbers MKI$, MKS$, MKD$, CVI, CVS and CVD. The records and their
// buffers are kept by TRandomFiles; these handlers take the operands, set the
// variables laid on a buffer and turn its failures into run-time errors.

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/VarInfo.h"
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
        for (const TRandomFiles::TFieldItem& item : items) item.Var->OnRecordBuffer = true;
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
    // A record holds the PC-98's bytes of the text, and LSET counts them.
    const std::string bytes = pc98_bytes_of_text(value.View(), Pc98Form());
    const std::optional<int> slot = RandomFiles.SetField(v, element, bytes, right);
    if (slot) {
        StoreFieldTexts(*slot);
        return;
    }
    // A variable on no buffer keeps its length, as on the PC-98.
    const TStackData old = ElementValue(v, element);
    const std::size_t width = pc98_bytes_of_text(old.View(), Pc98Form()).size();
    TStackData stored = TStackData::OwnedText(text_of_pc98_bytes(justified_text(bytes, width, right), Pc98Form()));
    StoreElement(v, element, stored);
}

void TVMachine::WriteFieldInPlace(TVarInfo* v, int32_t element)
{
    const std::string bytes = pc98_bytes_of_text(ElementValue(v, element).View(), Pc98Form());
    const std::optional<int> slot = RandomFiles.SetField(v, element, bytes, false);
    if (slot) StoreFieldTexts(*slot);
}

namespace {

// Sets TVMachine::mKeepingRecordPlaces for a scope.
class TKeepingRecordPlaces {
public:
    explicit TKeepingRecordPlaces(bool& flag) : mFlag(flag) { mFlag = true; }
    ~TKeepingRecordPlaces() { mFlag = false; }
    TKeepingRecordPlaces(const TKeepingRecordPlaces&) = delete;
    TKeepingRecordPlaces& operator=(const TKeepingRecordPlaces&) = delete;

private:
    bool& mFlag;
};

}  // namespace

// The variables laid on the buffer of `slot`, each set to its part: two FIELD
// statements may lay parts over the same bytes.
void TVMachine::StoreFieldTexts(int slot)
{
    const TKeepingRecordPlaces keeping(mKeepingRecordPlaces);
    for (const TRandomFiles::TField& f : RandomFiles.Fields(slot)) {
        TStackData text = TStackData::OwnedText(text_of_pc98_bytes(RandomFiles.FieldText(slot, f), Pc98Form()));
        StoreElement(f.Var, f.Element, text);
    }
}

void TVMachine::LeaveRecordBuffer(TVarInfo* v, int32_t element)
{
    if (mKeepingRecordPlaces) return;
    v->OnRecordBuffer = RandomFiles.Release(v, element);
}

void TVMachine::SwapOnRecordBuffers(TVarInfo* a, int32_t elementA, TStackData& valueA, TVarInfo* b, int32_t elementB,
                                    TStackData& valueB)
{
    {
        const TKeepingRecordPlaces keeping(mKeepingRecordPlaces);
        StoreElement(b, elementB, valueA);
        StoreElement(a, elementA, valueB);
    }
    RandomFiles.Exchange(a, elementA, b, elementB);
    a->OnRecordBuffer = RandomFiles.Laid(a);
    b->OnRecordBuffer = RandomFiles.Laid(b);
}

// PRINT # and WRITE # to a file opened for records write into its buffer.
void TVMachine::PrintIntoRecord(int slot, std::string_view text, bool zoneComma)
{
    std::string bytes;
    if (zoneComma) {
        const auto width = static_cast<std::size_t>(PRINT_ZONE);
        bytes.assign(width - RandomFiles.Printed(slot) % width, ' ');
    } else {
        bytes = pc98_bytes_of_text(text, Pc98Form());
    }
    text = bytes;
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

// MKI$, MKS$ and MKD$ give a text of the PC-98's bytes of the number, which CVI, CVS and
// CVD read back; a value CVS or CVD gave is made again from the bytes it was read from.
void TVMachine::PushBinaryNumber(const std::string& bytes)
{
    PushOwnedString(mOldListings ? text_of_pc98_bytes(bytes, Pc98Form()) : bytes);
}

std::string TVMachine::BinaryNumberBytes(const TStackData& text) const
{
    return mOldListings ? pc98_bytes_of_text(text.View(), Pc98Form()) : std::string(text.View());
}

void TVMachine::ExeBasicMkiDl(const TVMCode*)
{
    const std::optional<std::string> bytes = binary_numbers::mki(PopInt());
    if (!bytes) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    PushBinaryNumber(*bytes);
}

void TVMachine::ExeBasicMksDl(const TVMCode*)
{
    const float value = PopFloat();
    std::optional<std::string> bytes = mReadNumberBytes.SingleBytes(value);
    if (!bytes) bytes = binary_numbers::mks(value);
    if (!bytes) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    PushBinaryNumber(*bytes);
}

void TVMachine::ExeBasicMkdDl(const TVMCode*)
{
    const double value = PopDouble();
    std::optional<std::string> bytes = mReadNumberBytes.DoubleBytes(value);
    if (!bytes) bytes = binary_numbers::mkd(value);
    if (!bytes) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    PushBinaryNumber(*bytes);
}

void TVMachine::ExeBasicCvi(const TVMCode*)
{
    const std::optional<int32_t> value = binary_numbers::cvi(BinaryNumberBytes(Pop()));
    if (!value) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    PushInt(*value);
}

void TVMachine::ExeBasicCvs(const TVMCode*)
{
    const std::string bytes = BinaryNumberBytes(Pop());
    const std::optional<float> value = binary_numbers::cvs(bytes);
    if (!value) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    mReadNumberBytes.NoteSingle(bytes, *value);
    PushFloat(*value);
}

void TVMachine::ExeBasicCvd(const TVMCode*)
{
    const std::string bytes = BinaryNumberBytes(Pop());
    const std::optional<double> value = binary_numbers::cvd(bytes);
    if (!value) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    mReadNumberBytes.NoteDouble(bytes, *value);
    PushDouble(*value);
}
