#include "session/FormatSource.h"

#include <algorithm>
#include <string_view>

#include "foundation/ByteOrderMark.h"
#include "foundation/DecimalText.h"
#include "language/CompileErrorKeys.h"
#include "language/ErrorLineText.h"
#include "platform/Locale.h"
#include "session/Renumber.h"

namespace {

const platform::CatalogueText kFormatTexts[] = {
    {"@Compile_Err_Line_Too_Long@", "Line too long"},
};

constexpr size_t MAX_LINE_BYTES = 500;

// Lines looked at between two questions to the stop check.
constexpr size_t LINES_A_PIECE = 16384;

// What numbering a list holds beside the list and its new copy, for each line: its
// place, twice over while the table of lines grows, and its new number.
constexpr size_t NUMBERING_BYTES_A_LINE = 112;

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}
bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}
bool is_blank_or_line_feed(char c)
{
    return is_blank(c) || c == '\n';
}

std::string_view digits_after_blanks(std::string_view line)
{
    size_t from = 0;
    while (from < line.size() && is_blank(line[from])) ++from;
    size_t to = from;
    while (to < line.size() && is_digit(line[to])) ++to;
    return line.substr(from, to - from);
}

template <typename Visit>
void for_each_line(std::string_view text, const TListPrepLimits& limits, Visit visit)
{
    size_t from = 0;
    for (size_t lines = 0; from <= text.size(); ++lines) {
        if (lines % LINES_A_PIECE == 0) limits.Poll();
        size_t end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        if (!visit(text.substr(from, end - from))) return;
        from = end + 1;
    }
}

bool counts_as_numbered(std::string_view text, const TListPrepLimits& limits)
{
    bool numbered = false;
    bool firstSeen = false;
    for_each_line(text, limits, [&](std::string_view line) {
        const std::string_view digits = digits_after_blanks(line);
        const bool blankLine = line.find_first_not_of(" \t\v\f") == std::string_view::npos;
        if (!firstSeen && !blankLine) {
            firstSeen = true;
            if (!digits.empty()) numbered = true;
        }
        // A leading 0 is no line number: such a line keeps it in a numbered copy.
        if (!digits.empty() && leading_decimal_integer(digits) >= 1) numbered = true;
        return !numbered;
    });
    return numbered;
}

// Takes out the byte-order mark at the start of each line, in place: a mark opens no
// line, so the compiler reads each line's number right at its start.
void drop_line_marks(std::string& text, const TListPrepLimits& limits)
{
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    constexpr size_t POLL_BYTES = size_t{1} << 20;
    size_t out = 0;
    size_t nextPoll = 0;
    bool lineStart = true;
    for (size_t in = 0; in < text.size();) {
        if (in >= nextPoll) {
            limits.Poll();
            nextPoll = in + POLL_BYTES;
        }
        if (lineStart && std::string_view(text).substr(in, mark.size()) == mark) {
            in += mark.size();
            lineStart = false;
            continue;
        }
        lineStart = text[in] == '\n';
        text[out++] = text[in++];
    }
    text.resize(out);
}

// A line's number, or, for a line without one, its text.
std::string line_name(std::string_view line)
{
    const std::string_view digits = digits_after_blanks(line);
    return digits.empty() ? error_line_text(line) : std::string(digits);
}

// The compile error for the first line longer than the limit, or empty; `index`: that
// line's, counted from 0.
std::string long_line_error(std::string_view text, const TListPrepLimits& limits, int32_t* index)
{
    std::string error;
    int32_t at = -1;
    for_each_line(text, limits, [&](std::string_view line) {
        ++at;
        if (line.size() <= MAX_LINE_BYTES) return true;
        *index = at;
        std::string message = platform::get_string("Compile Error");
        message += "\n\n";
        message += platform::get_string("@Compile_Err_Line_Too_Long@");
        message += "\n\n";
        message += platform::replace_placeholder(platform::get_string("Line: %Num%"), "%Num%", line_name(line));
        message += "\n";
        error = std::move(message);
        return false;
    });
    return error;
}

}  // namespace

TFormattedSource format_source_for_compiler(const std::string& text, const TListPrepLimits& limits)
{
    static const bool registered = (platform::add_catalogue_texts(kFormatTexts), true);
    (void)registered;

    TFormattedSource source;
    const std::string_view whole(text);
    // A Control-Z ends the list, as it ends the part that Renumber renumbers.
    const std::string_view copied =
        after_byte_order_mark(whole.substr(0, std::min(whole.find('\0'), whole.find('\x1a'))));
    limits.Charge(text.size() + copied.size());
    source.Text.reserve(copied.size());
    limits.InPieces(copied.size(), [&](size_t from, size_t to) {
        source.Text.append(copied, from, to - from);
        for (size_t at = from; at < to; ++at) {
            char& c = source.Text[at];
            if (c == '\r') c = '\n';
        }
    });
    drop_line_marks(source.Text, limits);
    // The compiler reads a first line that is empty or blank as a line of its own
    // without a number, and the line after it as a statement: such lines go.
    size_t firstLine = 0;
    for (size_t at = 0; at < source.Text.size() && is_blank_or_line_feed(source.Text[at]); ++at)
        if (source.Text[at] == '\n') firstLine = at + 1;
    source.FirstLine = static_cast<int32_t>(
        std::count(source.Text.begin(), source.Text.begin() + static_cast<std::ptrdiff_t>(firstLine), '\n'));
    source.Text.erase(0, firstLine);
    if (!counts_as_numbered(source.Text, limits)) {
        const size_t lines = static_cast<size_t>(std::count(source.Text.begin(), source.Text.end(), '\n')) + 1;
        limits.Charge(text.size() + 2 * source.Text.size() + lines * NUMBERING_BYTES_A_LINE);
        Renumber(source.Text, 1, 1, 1, true);
        limits.Poll();
    }
    source.Error = long_line_error(source.Text, limits, &source.ErrorLine);
    return source;
}

std::string list_too_large_alert()
{
    return platform::get_string("Compile Error") + "\n\n" + platform::get_string(CE_LIST_TOO_LARGE) + "\n";
}
