/*
 * Compiles a copy of the list text with every line read, then gathers what the compile found: each
 * jump operand with its offset, the numbers of the lines that fail, and, when the compile left an
 * error text, the line it stopped at and that error's words.
 */
#include "session/ListReading.h"

#include "language/MidCode.h"

namespace {

// The words of a compile error's alert: what stands between its title and the line
// it names.
std::string error_words(const std::string& alert)
{
    // The words lie between the first blank line and the next; with no blank line the whole alert
    // is kept, and with no second one everything after the first.
    const size_t from = alert.find("\n\n");
    if (from == std::string::npos) return alert;
    const size_t to = alert.find("\n\n", from + 2);
    return alert.substr(from + 2, to == std::string::npos ? std::string::npos : to - from - 2);
}

}  // namespace

TListReading read_list_as_compiled(std::string_view text, bool oldListings)
{
    // The copy ends in a NUL, so the compile reads the text up to its first NUL.
    const std::string copy(text);
    TMidCode code;
    TCompiler compiler(&code);
    compiler.SetOldListings(oldListings);
    compiler.SetReadEveryLine(true);
    compiler.Compile(copy.c_str(), nullptr);
    TListReading reading;
    for (const auto& [offset, operand] : compiler.JumpOperands())
        reading.Jumps.push_back({static_cast<size_t>(offset), operand});
    for (const TFailedLine& line : compiler.FailedLines())
        if (reading.FaultyLines.empty() || reading.FaultyLines.back() != line.Line)
            reading.FaultyLines.push_back(line.Line);
    if (!compiler.LastErrorText().empty()) {
        reading.StoppedAtLine = compiler.LastErrorLine();
        reading.StopError = error_words(compiler.LastErrorText());
    }
    return reading;
}
