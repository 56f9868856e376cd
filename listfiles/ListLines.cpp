/*
 * Splits a list into lines, each with its own line end, after moving trailing Control-Z marks into
 * EndMark. For example, "10 A\r\n20 B\x1A" gives "10 A" with "\r\n", then "20 B" with an empty
 * end, and EndMark "\x1A".
 */
#include "listfiles/ListLines.h"

TRawListLines split_raw_list_lines(std::string_view bytes)
{
    TRawListLines result;
    const std::size_t markStart = bytes.find_last_not_of('\x1A') + 1;  // npos + 1 is 0: all marks
    result.EndMark = std::string(bytes.substr(markStart));
    bytes = bytes.substr(0, markStart);

    std::size_t start = 0;
    for (;;) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) break;
        // A CR that is the last byte is a one-byte end.
        const std::size_t endLength = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
        result.Lines.push_back(
            {std::string(bytes.substr(start, end - start)), std::string(bytes.substr(end, endLength))});
        start = end + endLength;
    }
    // The piece after the last end is always added, empty when the bytes end with a line end.
    result.Lines.push_back({std::string(bytes.substr(start)), std::string()});
    return result;
}

const char* line_end_name(std::string_view end)
{
    if (end == "\n") return "LF";
    if (end == "\r\n") return "CR LF";
    if (end == "\r") return "CR";
    return "";
}
