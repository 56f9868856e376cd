// LPRINT, LPRINT USING, LLIST and LPOS of old listings: they print into the run's
// printer file (TPrinterFile), never to a device. Items are laid out as PRINT lays
// them out on the screen, with the printer's own column.

#include <string>
#include <string_view>

#include "machine/vm/PrintText.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "machine/vm/VMachine.h"

namespace {

// The printer's print zones are as wide as the screen's.
constexpr int PRINTER_ZONE = 14;

}  // namespace

void TVMachine::PrintToPrinter(std::string_view text)
{
    if (!Printer.Print(text)) throw RuntimeException2(RTE_DEVICE_IO_ERROR);
}

void TVMachine::EndPrinterLine()
{
    if (!Printer.NewLine()) throw RuntimeException2(RTE_DEVICE_IO_ERROR);
}

void TVMachine::ExeBasicLprint(const TVMCode* code)
{
    if (OperandFlag(code)) {
        EndPrinterLine();
        return;
    }
    const int spaces = PRINTER_ZONE - Printer.Column() % PRINTER_ZONE;
    const std::string text = mOldListings ? GetOldPrintStr(Top(), spaces) : GetPrintStr(Top(), spaces);
    Pop();
    PrintToPrinter(text);
}

void TVMachine::ExeBasicLprintUsingItem(const TVMCode*)
{
    const char* failure = nullptr;
    PrintToPrinter(PopUsingPiece(&failure));
    if (failure != nullptr) throw RuntimeException2(failure);
}

void TVMachine::ExeBasicLprintUsing(const TVMCode* code)
{
    PopUsingFormat();
    if (OperandFlag(code)) EndPrinterLine();
}

void TVMachine::ExeBasicLlist(const TVMCode* code)
{
    std::string_view lines = code->Operand.Text != nullptr ? code->Operand.Text : "";
    while (!lines.empty()) {
        const size_t end = lines.find('\n');
        PrintToPrinter(lines.substr(0, end));
        EndPrinterLine();
        if (end == std::string_view::npos) break;
        lines.remove_prefix(end + 1);
    }
}

void TVMachine::ExeBasicLpos(const TVMCode*)
{
    PopInt();  // the printer's number: there is one printer
    PushInt(Printer.Column());
}
