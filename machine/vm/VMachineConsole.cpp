// Console output: PRINT, WRITE, PRINT USING, TAB, SPC, POS, CSRLIN, CLS, LOCATE,
// CONSOLE and WIDTH.

#include <algorithm>
#include <string>

#include "machine/devices/BasicRsrc.h"
#include "machine/devices/OldScreenCodes.h"
#include "machine/text/TextMeasure.h"
#include "machine/text/UsingFormat.h"
#include "machine/vm/PrintText.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "machine/vm/VMachine.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// What PRINT, WRITE and PRINT USING show: under the old-listings setting with the
// PC-98's screen codes.
void print_program_text(TBasicRsrc& rsrc, const std::string& text, bool oldListings)
{
    if (oldListings)
        print_with_old_screen_codes(rsrc, text);
    else
        rsrc.Print(text);
}

}  // namespace

// In DOS-BASIC mode two one-byte codes that make a Shift-JIS pair show as its
// character, as the PC-98 shows the bytes CHR$(&H88)+CHR$(&H9F).
std::string TVMachine::Pc98Shown(const std::string& text) const
{
    if (DiskBasicMode() || text_measure::is_ascii(text)) return text;
    return text_of_pc98_bytes(pc98_bytes_of_text(text, TPc98Form::ShiftJis), TPc98Form::ShiftJis);
}

int TVMachine::CurrentColumn() const
{
    Lock lock(Rsrc->ScrLock);
    return Rsrc->CsrIdx % Rsrc->TxtCols;
}

void TVMachine::ExeBasicPrint(const TVMCode* code)
{
    if (OperandFlag(code)) {
        Rsrc->DoCRLF();
        return;
    }
    const int column = CurrentColumn();
    const int spaces = PRINT_ZONE - column % PRINT_ZONE;
    // The setting is tested once: PRINT is the statement most programs spend their
    // output in.
    if (mOldListings) {
        const bool comma = Top().type == sdMarker;
        const std::string text = GetOldPrintStr(Top(), spaces);
        Pop();
        const bool newLine = OldPrintStartsLine(column, comma, text);
        if (newLine) Rsrc->DoCRLF();
        if (!(comma && newLine)) print_with_old_screen_codes(*Rsrc, Pc98Shown(text));
        return;
    }
    const std::string text = GetPrintStr(Top(), spaces);
    Pop();
    Rsrc->Print(text);
}

// Where PRINT of old listings goes to the next line first, as in the Microsoft family:
// a comma with no whole zone left on the line, or an item that does not fit in the
// rest of the line (unless it begins the line), so that no number is cut in two.
bool TVMachine::OldPrintStartsLine(int column, bool comma, std::string_view text) const
{
    const int columns = Rsrc->TxtCols;
    if (comma) return columns >= PRINT_ZONE && column / PRINT_ZONE + 1 >= columns / PRINT_ZONE;
    if (column == 0) return false;
    const std::size_t firstLine = std::min(text.size(), text.find_first_of("\r\n"));
    const auto width = static_cast<int>(Utf8PosToJisPos(text, firstLine));
    return column + width > columns;
}

void TVMachine::ExeBasicWrite(const TVMCode* code)
{
    if (OperandFlag(code)) {
        PrintOldWriteLine();
        Rsrc->DoCRLF();
        return;
    }
    if (mOldListings) {
        mOldWriteLine += GetOldWriteStr(Top());
        Pop();
        return;
    }
    const std::string text = GetWriteStr(Top());
    Pop();
    Rsrc->Print(text);
}

// The family prints WRITE's whole line as one item: a line that does not fit in the
// rest of the row starts on the next row, as a PRINT item does.
void TVMachine::PrintOldWriteLine()
{
    if (mOldWriteLine.empty()) return;
    if (OldPrintStartsLine(CurrentColumn(), false, mOldWriteLine)) Rsrc->DoCRLF();
    print_with_old_screen_codes(*Rsrc, Pc98Shown(mOldWriteLine));
    mOldWriteLine.clear();
}

void TVMachine::ExeBasicPrintUsingItem(const TVMCode*)
{
    const char* failure = nullptr;
    const std::string piece = PopUsingPiece(&failure);
    print_program_text(*Rsrc, mOldListings ? Pc98Shown(piece) : piece, mOldListings);
    if (failure != nullptr) {
        Rsrc->UpdateScreen();
        throw RuntimeException2(failure);
    }
}

void TVMachine::ExeBasicPrintUsing(const TVMCode* code)
{
    PopUsingFormat();
    if (OperandFlag(code)) Rsrc->DoCRLF();
    Rsrc->UpdateScreen();
}

std::string TVMachine::PopUsingPiece(const char** failure)
{
    if (ValueStack.size() < 3 || ValueStack.FromTop(1).type != sdLong) throw RuntimeException2(RTE_INTERNAL_ERROR);
    const TStackData item = Pop();
    TStackData& place = Top();
    const std::string_view format = ValueStack.FromTop(1).View();
    auto position = static_cast<std::size_t>(place.value.l);
    if (position > format.size()) throw RuntimeException2(RTE_INTERNAL_ERROR);
    std::string piece =
        mOldListings ? OldUsingPiece(format, &position, item, failure) : HashUsingPiece(format, &position, item);
    place.value.l = static_cast<int32_t>(position);
    return piece;
}

void TVMachine::PopUsingFormat()
{
    if (ValueStack.size() < 2) throw RuntimeException2(RTE_INTERNAL_ERROR);
    Pop();
    Pop();
}

// Without the setting a format knows only runs of "#", each a field as wide as the run
// for a whole number; a value past the last field is not printed.
std::string TVMachine::HashUsingPiece(std::string_view format, std::size_t* position, const TStackData& item)
{
    std::string piece;
    std::size_t p = *position;
    auto literals = [&] {
        while (p < format.size() && format[p] != '#') piece += format[p++];
    };
    literals();
    *position = p;
    if (p == format.size()) return piece;
    int width = 0;
    for (; p < format.size() && format[p] == '#'; ++p) ++width;
    const std::string digits = std::to_string(StackInt(item));
    if (static_cast<int>(digits.size()) < width) piece.append(static_cast<size_t>(width) - digits.size(), ' ');
    piece += digits;
    literals();
    *position = p;
    return piece;
}

// The whole format language of the PC-98's BASIC (old listings).
std::string TVMachine::OldUsingPiece(std::string_view format, std::size_t* position, const TStackData& item,
                                     const char** failure)
{
    TUsingValue value;
    switch (item.type) {
    case sdLong: value = TUsingValue::Of(item.value.l, TNumberKind::Integer); break;
    case sdSingle: value = TUsingValue::Of(item.value.f, TNumberKind::Single); break;
    case sdDouble: value = TUsingValue::Of(item.value.d, TNumberKind::Double); break;
    case sdString: value = TUsingValue::Of(item.View()); break;
    default: break;
    }
    std::string piece;
    switch (format_using_value(format, position, value, &piece)) {
    case TUsingError::None: break;
    case TUsingError::TypeMismatch: *failure = RTE_TYPE_MISMATCH; break;
    case TUsingError::IllegalFunction: *failure = RTE_ILL_FUNC_CALL; break;
    }
    return piece;
}

void TVMachine::ExeBasicTab(const TVMCode*)
{
    const int cols = Rsrc->TxtCols;
    int32_t n = PopInt();
    if (n < 0) n = 0;
    n %= cols;
    const int c = CurrentColumn();
    PushOwnedString(n > c ? std::string(static_cast<size_t>(n - c), ' ') : std::string());
}

void TVMachine::ExeBasicSpc(const TVMCode*)
{
    int32_t n = PopInt();
    if (n < 0) n = 0;
    n %= Rsrc->TxtCols;
    PushOwnedString(std::string(static_cast<size_t>(n), ' '));
}

void TVMachine::ExeBasicPos(const TVMCode*)
{
    Pop();
    PushInt(CurrentColumn());
}

void TVMachine::ExeBasicCsrlin(const TVMCode*)
{
    Lock lock(Rsrc->ScrLock);
    PushInt(Rsrc->CsrIdx / Rsrc->TxtCols);
}

void TVMachine::ExeBasicCls(const TVMCode* code)
{
    const int32_t mode = code->Operand.Long != 0 ? PopInt() : 1;
    if (mode == 1 || mode == 3) Rsrc->ClearTxtBuf(Rsrc->ConsoleTop, Rsrc->ConsoleBottom);
    if (mode == 2 || mode == 3) Rsrc->ClearGrphBuf();
    Rsrc->UpdateScreen();
}

void TVMachine::ExeBasicLocate(const TVMCode* code)
{
    const int32_t count = code->Operand.Long;
    if (count < 1 || count > 3) throw RuntimeException2(RTE_INTERNAL_ERROR);
    if (count >= 3) Pop();  // the cursor switch has no effect here
    TStackData y = count >= 2 ? Pop() : TStackData::Omitted();
    TStackData x = Pop();
    Lock lock(Rsrc->ScrLock);
    const int cols = Rsrc->TxtCols;
    const int rows = Rsrc->TxtRows;
    int32_t col = x.type == sdOmitted ? Rsrc->CsrIdx % cols : StackInt(x);
    int32_t row = y.type == sdOmitted ? Rsrc->CsrIdx / cols : StackInt(y);
    col = std::clamp<int32_t>(col, 0, cols - 1);
    row = std::clamp<int32_t>(row, 0, rows - 1);
    Rsrc->CsrIdx = static_cast<int16_t>(row * cols + col);
}

void TVMachine::ExeBasicConsole(const TVMCode* code)
{
    const int32_t count = code->Operand.Long;
    if (count < 1 || count > 5) throw RuntimeException2(RTE_INTERNAL_ERROR);
    for (int32_t i = count; i > 2; --i) Pop();  // the function-key and colour switches
    const TStackData rowsArg = count >= 2 ? Pop() : TStackData::Omitted();
    const TStackData topArg = Pop();
    const int32_t rows = rowsArg.type == sdOmitted ? -1 : StackInt(rowsArg);
    const int32_t top = topArg.type == sdOmitted ? -1 : StackInt(topArg);
    if (top < -1 || top > 24 || rows < -1 || rows > 25) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    Lock lock(Rsrc->ScrLock);
    if (top != -1) Rsrc->ConsoleTop = static_cast<int8_t>(top);
    if (rows != -1)
        Rsrc->ConsoleBottom = static_cast<int8_t>(std::min<int32_t>(rows + Rsrc->ConsoleTop, Rsrc->TxtRows));
}

void TVMachine::ExeBasicWidthProc1(const TVMCode* code)
{
    if (OperandFlag(code)) {
        const int32_t rows = PopInt();
        if (rows != 20 && rows != 25) throw RuntimeException2(RTE_ILL_FUNC_CALL);
        Lock lock(Rsrc->ScrLock);
        Rsrc->TxtRows = static_cast<int8_t>(rows);
    }
    const int32_t cols = PopInt();
    if (cols != 40 && cols != 80) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    {
        Lock lock(Rsrc->ScrLock);
        Rsrc->TxtCols = static_cast<int8_t>(cols);
        Rsrc->CalcTxtSize();
        Rsrc->ConsoleTop = 0;
        Rsrc->ConsoleBottom = Rsrc->TxtRows;
        Rsrc->ClearTxtBuf(0, 25);
    }
    Rsrc->UpdateScreen();
}
