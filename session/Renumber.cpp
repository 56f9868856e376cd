#include "session/Renumber.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "foundation/ByteOrderMark.h"
#include "foundation/DecimalText.h"
#include "platform/Locale.h"
#include "session/ControlZReading.h"
#include "session/ListReading.h"

namespace {

const platform::CatalogueText kRenumberTexts[] = {
    {"@Err_Renumber_Breaks_Order@",
     "The new numbers would put the lines out of order or give a line the number of another. "
     "The list is left as it was."},
    {"@Err_Renumber_Past_Largest@",
     "The new numbers would pass 2147483647, the largest line number. The list is left as it was."},
    {"@Note_Unread_Targets %Targets%@", "Jump targets that are no line number, left as they are: %Targets%."},
    {"@Note_Missing_Targets %Targets%@", "Jumps to lines the list lacks, left as they are: %Targets%."},
    {"@Note_More_Targets %Count%@", "and %Count% more"},
    {"@Note_Faulty_Lines %Targets%@", "Lines that do not compile, their jumps left as they are: %Targets%."},
    {"@Note_Compile_Stopped %Line% %Error% %Lines%@",
     "The compile stopped at line %Line% (%Error%), so the jumps of %Lines% were not read and are left as they "
     "are."},
    {"@Note_Unread_Line %Line%@", "line %Line%"},
    {"@Note_Unread_Lines %First% %Last%@", "lines %First% to %Last%"},
};

// The targets a note names at the most: a list with thousands of them would otherwise
// make a status line of megabytes.
constexpr std::size_t NAMED_TARGETS = 10;

constexpr int64_t LARGEST_LINE_NUMBER = std::numeric_limits<int32_t>::max();

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Where the number of `line` begins, as the compiler reads it: after a byte-order
// mark, and after blanks when digits follow them; `digits` is set to its length (0
// for a line without a number, whose new number goes right after the mark). So a
// number is never taken for statement text and put behind a new one.
size_t read_line_number(std::string_view line, size_t& digits)
{
    const size_t mark = leading_byte_order_mark(line);
    size_t head = mark;
    while (head < line.size() && is_blank(line[head])) ++head;
    digits = 0;
    while (head + digits < line.size() && is_digit(line[head + digits])) ++digits;
    return digits > 0 ? head : mark;
}

// One text line of the part that is renumbered.
struct TListLine {
    size_t Start = 0;
    size_t Length = 0;
    size_t Head = 0;        // the bytes before its number: a byte-order mark, and blanks before digits
    size_t Digits = 0;      // the digit run at its head
    int32_t OldNumber = 0;  // its value, when there is one
    bool Renumbered = false;
    int64_t NewNumber = 0;
    bool HasNumber() const { return Digits > 0; }
    // Empty, or a byte-order mark alone: a mark opens no line.
    bool IsEmpty() const { return Digits == 0 && Head == Length; }
    int64_t FinalNumber() const { return Renumbered ? NewNumber : OldNumber; }
};

std::vector<TListLine> split_lines(std::string_view part)
{
    std::vector<TListLine> lines;
    size_t from = 0;
    while (from < part.size()) {
        size_t end = part.find('\n', from);
        if (end == std::string_view::npos) end = part.size();
        TListLine line;
        line.Start = from;
        line.Length = end - from;
        line.Head = read_line_number(part.substr(from, line.Length), line.Digits);
        if (line.HasNumber()) line.OldNumber = leading_decimal_integer(part.substr(from + line.Head, line.Digits));
        lines.push_back(line);
        from = end + 1;
    }
    return lines;
}

// Why the new numbers cannot stand, or empty.
std::string check_new_numbers(const std::vector<TListLine>& lines)
{
    std::set<int64_t> kept;
    for (const TListLine& line : lines)
        if (line.HasNumber() && !line.Renumbered) kept.insert(line.OldNumber);
    const TListLine* previous = nullptr;
    for (const TListLine& line : lines) {
        if (line.IsEmpty() || (!line.Renumbered && !line.HasNumber())) continue;
        if (line.Renumbered) {
            if (line.NewNumber > LARGEST_LINE_NUMBER) return platform::get_string("@Err_Renumber_Past_Largest@");
            if (line.NewNumber < 1 || kept.count(line.NewNumber) > 0)
                return platform::get_string("@Err_Renumber_Breaks_Order@");
        }
        // Lines that keep their numbers may stand as they stood; a renumbered line
        // must come after the line before it.
        if (previous != nullptr && (previous->Renumbered || line.Renumbered) &&
            previous->FinalNumber() >= line.FinalNumber())
            return platform::get_string("@Err_Renumber_Breaks_Order@");
        previous = &line;
    }
    return std::string();
}

// A target as the note names it: its text, cut short when long, and its line.
std::string named_target(const std::string& target, int64_t line)
{
    constexpr size_t LONGEST = 32;
    std::string shown = target;
    if (shown.size() > LONGEST) {
        size_t cut = LONGEST;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;  // a whole character
        shown = shown.substr(0, cut) + "...";
    }
    return shown + " (line " + std::to_string(line) + ")";
}

// The targets that a renumbering leaves as they are, each named with its line.
struct TTargetsLeft {
    std::vector<std::string> Unread;   // no plain line number: GOTO A*10
    std::vector<std::string> Missing;  // a line the list lacks
};

// The edits that send the jumps of a line (`jumps`, in their order) to renumbered lines;
// the targets it leaves, but a jump to a line that keeps its number or to 0 (ON ERROR
// GOTO 0, RESUME 0), are added to `left`.
void add_jump_edits(std::string_view part, const std::vector<TJumpAt>& jumps, const std::map<int32_t, int64_t>& moved,
                    const std::set<int32_t>& kept, int64_t line, TTargetsLeft& left, std::vector<TReadEdit>& edits)
{
    for (const TJumpAt& jump : jumps) {
        const std::string written(part.substr(jump.Offset, static_cast<size_t>(jump.Operand.Length)));
        if (!jump.Operand.Literal) {
            left.Unread.push_back(named_target(jump.Operand.Keyword + " " + written, line));
            continue;
        }
        // Past the 32-bit range, the largest value.
        const int32_t number = leading_decimal_integer(written);
        const auto target = moved.find(number);
        if (target == moved.end()) {
            if (number != 0 && kept.count(number) == 0)
                left.Missing.push_back(named_target(jump.Operand.Keyword + " " + written, line));
            continue;
        }
        edits.push_back({jump.Offset, written.size(), std::to_string(target->second)});
    }
}

// "Jump targets ...: GOTO A*10 (line 100), RUN N (line 110)."
std::string note_of(const char* key, const std::vector<std::string>& targets)
{
    if (targets.empty()) return std::string();
    std::string named;
    const std::size_t shown = std::min(targets.size(), NAMED_TARGETS);
    for (std::size_t i = 0; i < shown; ++i) named += (named.empty() ? "" : ", ") + targets[i];
    if (targets.size() > shown)
        named += ", " + platform::replace_placeholder(platform::get_string("@Note_More_Targets %Count%@"), "%Count%",
                                                      std::to_string(targets.size() - shown));
    return platform::replace_placeholder(platform::get_string(key), "%Targets%", named);
}

// A line as a note names it: its number now, or its text when it has none.
std::string named_line(const TListLine& line, std::string_view part)
{
    if (line.Renumbered || line.HasNumber()) return std::to_string(line.FinalNumber());
    return std::string(part.substr(line.Start + line.Head, line.Length - line.Head));
}

// "The compile stopped at line 120 (...), so the jumps of lines 120 to 150 were not
// read ...", or empty when the compile read every line.
std::string stopped_note(const TListReading& reading, const std::vector<TListLine>& lines, std::string_view part)
{
    if (!reading.StoppedEarly()) return std::string();
    const TListLine* first = nullptr;
    const TListLine* last = nullptr;
    for (size_t i = static_cast<size_t>(reading.StoppedAtLine); i < lines.size(); ++i) {
        if (lines[i].IsEmpty()) continue;
        if (!first) first = &lines[i];
        last = &lines[i];
    }
    if (!first) return std::string();
    const std::string unread =
        first == last ? platform::replace_placeholder(platform::get_string("@Note_Unread_Line %Line%@"), "%Line%",
                                                      named_line(*first, part))
                      : platform::replace_placeholder(
                            platform::replace_placeholder(platform::get_string("@Note_Unread_Lines %First% %Last%@"),
                                                          "%First%", named_line(*first, part)),
                            "%Last%", named_line(*last, part));
    std::string note = platform::get_string("@Note_Compile_Stopped %Line% %Error% %Lines%@");
    note = platform::replace_placeholder(note, "%Line%", named_line(*first, part));
    note = platform::replace_placeholder(note, "%Error%", reading.StopError);
    return platform::replace_placeholder(note, "%Lines%", unread);
}

}  // namespace

TRenumbered Renumber(std::string& text, int32_t newLine, int32_t oldLine, int32_t step, bool onlyIfUnnumbered,
                     bool oldListings)
{
    static const bool registered = (platform::add_catalogue_texts(kRenumberTexts), true);
    (void)registered;

    TRenumbered result;
    // A byte-order mark stays where it is, before its line's number.
    const size_t mark = leading_byte_order_mark(text);
    if (onlyIfUnnumbered && text.size() > mark && is_digit(text[mark])) return result;

    // The part is read as the run reads it at a Control-Z; a pasted one ends it, and it
    // and what follows stay.
    const TControlZReading reading(text);
    const std::string_view part = reading.Text();
    std::vector<TListLine> lines = split_lines(part);

    int64_t next = newLine;
    std::map<int32_t, int64_t> moved;  // old number -> new; the last line of a number is the one jumps reach
    std::set<int32_t> kept;            // the numbers of the lines below the lowest old number
    for (TListLine& line : lines) {
        if (line.HasNumber() && line.OldNumber < oldLine) kept.insert(line.OldNumber);
        if (line.IsEmpty() || (line.HasNumber() && line.OldNumber < oldLine)) continue;
        line.Renumbered = true;
        line.NewNumber = next;
        next += step;
        if (line.HasNumber()) moved[line.OldNumber] = line.NewNumber;
    }

    const bool rewriteJumps = !onlyIfUnnumbered;
    TListReading compiled;
    if (rewriteJumps) {
        result.Refusal = check_new_numbers(lines);
        if (!result.Refusal.empty()) return result;
        compiled = read_list_as_compiled(part, oldListings);
    }

    // The new numbers and jumps are edits of the reading, put back into the text with
    // its Control-Z stand-ins kept.
    std::vector<TReadEdit> edits;
    TTargetsLeft left;
    auto jump = compiled.Jumps.begin();
    for (const TListLine& line : lines) {
        const auto lineJumps = jump;
        while (jump != compiled.Jumps.end() && jump->Offset < line.Start + line.Length) ++jump;
        if (line.Renumbered) {
            const size_t numberEnd = line.Start + line.Head + line.Digits;
            const bool blankFollows = numberEnd < line.Start + line.Length && part[numberEnd] == ' ';
            edits.push_back(
                {line.Start + line.Head, line.Digits, std::to_string(line.NewNumber) + (blankFollows ? "" : " ")});
        }
        if (rewriteJumps)
            add_jump_edits(part, std::vector<TJumpAt>(lineJumps, jump), moved, kept, line.FinalNumber(), left, edits);
    }
    text = reading.Apply(edits) + text.substr(reading.PartEnd());

    std::vector<std::string> faulty;
    for (const std::string& number : compiled.FaultyLines) {
        const auto line = moved.find(leading_decimal_integer(number));
        faulty.push_back(line == moved.end() || number.empty() ? number : std::to_string(line->second));
    }
    std::string note;
    for (const std::string& said :
         {stopped_note(compiled, lines, part), note_of("@Note_Faulty_Lines %Targets%@", faulty),
          note_of("@Note_Unread_Targets %Targets%@", left.Unread),
          note_of("@Note_Missing_Targets %Targets%@", left.Missing)})
        note += (note.empty() || said.empty() ? "" : " ") + said;
    result.Note = note;
    result.Done = true;
    return result;
}

int64_t OffsetFromLineNum(std::string_view text, int64_t lineNum)
{
    text = text.substr(0, text.find('\0'));
    const std::string digits = std::to_string(lineNum);
    for (size_t at = text.find(digits); at != std::string_view::npos; at = text.find(digits, at + 1)) {
        // A byte-order mark may stand between the line's start and its number.
        size_t lineStart = at;
        if (at >= kByteOrderMark.size() &&
            text.substr(at - kByteOrderMark.size(), kByteOrderMark.size()) == kByteOrderMark)
            lineStart -= kByteOrderMark.size();
        const bool atLineStart = lineStart == 0 || text[lineStart - 1] == '\n';
        const size_t after = at + digits.size();
        const bool wholeNumber = after == text.size() || !is_digit(text[after]);
        if (atLineStart && wholeNumber) return static_cast<int64_t>(at);
    }
    return -1;
}
