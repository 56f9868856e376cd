#include "ui/appdialogs/logic/BasicListType.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "BasicListMimePackage.h"

namespace {

constexpr std::string_view kDefaultSection = "[Default Applications]";

// A line of a mimeapps.list and the end it had: "\n", "\r\n", a lone "\r", or none
// (the last line, without one).
struct TListLine {
    std::string Text;
    std::string End;
};

std::vector<TListLine> split_lines(const std::string& text)
{
    std::vector<TListLine> lines;
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", from), text.size());
        size_t next = end;
        if (end < text.size()) next += text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({text.substr(from, end - from), text.substr(end, next - end)});
        from = next;
    }
    return lines;
}

// The line end a list is written with: the one its first line has. The desktops read
// no lone CR as a line end (a list written so is one long line to them, and ignored),
// so those become CR LF, which keeps each CR.
std::string written_end(const std::string& end)
{
    return end == "\r" ? "\r\n" : end;
}

bool is_section_header(std::string_view line)
{
    return !line.empty() && line[0] == '[';
}

// The key of a "key=value" line, blanks around it dropped.
std::string_view key_of(std::string_view line)
{
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return {};
    std::string_view key = line.substr(0, equals);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
    while (!key.empty() && (key.front() == ' ' || key.front() == '\t')) key.remove_prefix(1);
    return key;
}

}  // namespace

std::string basic_list_mime_package()
{
    std::string package;
    for (const char* part : kBasicListMimePackageParts) package += part;
    return package;
}

bool is_old_build_mime_package(const std::string& contents)
{
    return contents == "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"text/x-BASIC-source-code\">\n"
                       "    <comment>BASIC Source Code</comment>\n"
                       "    <sub-class-of type=\"text/plain\"/>\n"
                       "    <glob pattern=\"*.bas\"/>\n"
                       "    <glob pattern=\"*.BAS\" case-sensitive=\"true\"/>\n"
                       "  </mime-type>\n"
                       "</mime-info>\n";
}

bool is_earlier_build_mime_package(const std::string& contents)
{
    // Each text an earlier version wrote is known by its length and its 64-bit FNV-1a
    // hash: no file of the user's own has both.
    struct TKnownText {
        size_t Length;
        uint64_t Hash;
    };
    static constexpr TKnownText kEarlier[] = {
        {6055, 0x97fa56d151178f1bULL},    // text/x-basic for every "*.bas"
        {10195, 0x191e7ca805ac2f9eULL},   // "*.bas" given to text/plain, over every other type
        {9686, 0x479551de18bc27b8ULL},    // lists told by content, by earlier rules:
        {14287, 0xcec6b5cc4096f1fbULL},   // a number, a blank and a capital or a statement
        {17711, 0x30ccad837b748255ULL},   // anywhere in the first 256 bytes, the last one
        {75470, 0x8091b29bb1bc07c9ULL},   // a word that a statement only begins too
        {328048, 0x22cd8a1a41929336ULL},  // a number and a whole statement on the first line
    };
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : contents) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return std::any_of(std::begin(kEarlier), std::end(kEarlier),
                       [&](const TKnownText& known) { return known.Length == contents.size() && known.Hash == hash; });
}

bool is_old_build_desktop_entry(const std::string& contents)
{
    constexpr std::string_view kHead =
        "[Desktop Entry]\nType=Application\nName=Kivo-BASIC\nComment=BASIC Source Code\nExec=";
    constexpr std::string_view kTail = " %F\nMimeType=text/x-BASIC-source-code;\nTerminal=false\nNoDisplay=true\n";
    if (!contents.starts_with(kHead) || !contents.ends_with(kTail)) return false;
    // The Exec value is one line.
    const std::string_view exec(contents.data() + kHead.size(), contents.size() - kHead.size() - kTail.size());
    return exec.find('\n') == std::string_view::npos;
}

std::string desktop_exec_argument(const std::string& path)
{
    // The Exec key's reserved characters make quoting necessary; inside quotes a
    // backslash escapes '"', '`', '$' and '\'. A '%' is doubled either way. The value
    // is a string of the entry file too, so each backslash is written twice.
    static constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    bool quote = path.empty();
    for (char c : path)
        if (kReserved.find(c) != std::string_view::npos) quote = true;
    std::string argument;
    if (quote) argument += '"';
    for (char c : path) {
        if (c == '%') {
            argument += "%%";
        } else if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) {
            argument += "\\\\";
            argument += c == '\\' ? "\\\\" : std::string(1, c);
        } else if (c == '\n') {
            argument += "\\n";
        } else {
            argument += c;
        }
    }
    if (quote) argument += '"';
    return argument;
}

std::string basic_list_desktop_entry(const std::string& executable, const std::string& appName)
{
    std::string entry;
    entry += "[Desktop Entry]\n";
    entry += "Type=Application\n";
    // Named apart from the installed application in the desktop's "Open With" lists.
    entry += "Name=" + appName + " (build folder)\n";
    entry += "Comment=Edit, run and debug N88-BASIC programs\n";
    entry += "Exec=" + desktop_exec_argument(executable) + " %F\n";
    entry += "Icon=" + std::string(kBuildIconName) + "\n";
    entry += "MimeType=" + std::string(kBasicListType) + ";\n";
    entry += "Terminal=false\n";
    entry += "NoDisplay=true\n";
    return entry;
}

std::string with_default_application(const std::string& list, const std::string& type, const std::string& desktopId)
{
    std::vector<TListLine> lines = split_lines(list);
    const std::string fileEnd = lines.empty() || lines.front().End.empty() ? "\n" : written_end(lines.front().End);
    for (TListLine& line : lines) line.End = line.End.empty() ? fileEnd : written_end(line.End);
    const auto at = [](size_t i) { return static_cast<std::ptrdiff_t>(i); };
    const auto is_defaults = [](const TListLine& line) { return line.Text == kDefaultSection; };
    // The end of the group whose header is at `header`: the next header, or the end.
    const auto group_end = [&](size_t header) {
        size_t end = header + 1;
        while (end < lines.size() && !is_section_header(lines[end].Text)) ++end;
        return end;
    };
    const auto first = std::find_if(lines.begin(), lines.end(), is_defaults);
    if (first == lines.end()) {
        if (!lines.empty() && !lines.back().Text.empty()) lines.push_back({"", fileEnd});
        lines.push_back({std::string(kDefaultSection), fileEnd});
        lines.push_back({type + "=" + desktopId + ";", fileEnd});
    } else {
        const size_t section = static_cast<size_t>(first - lines.begin());
        // The desktops read every [Default Applications] group as one, a later line of
        // a type over an earlier one: the later groups' lines join the first group.
        std::vector<TListLine> moved;
        for (size_t i = group_end(section); i < lines.size();) {
            if (!is_defaults(lines[i])) {
                ++i;
                continue;
            }
            const size_t end = group_end(i);
            for (size_t j = i + 1; j < end; ++j)
                if (!lines[j].Text.empty()) moved.push_back(lines[j]);
            lines.erase(lines.begin() + at(i), lines.begin() + at(end));
            if (i == lines.size())
                while (!lines.empty() && lines.back().Text.empty()) lines.pop_back();
        }
        moved.push_back({type + "=" + desktopId + ";", fileEnd});
        for (const TListLine& line : moved) {
            const std::string_view key = key_of(line.Text);
            size_t end = group_end(section);
            // The first line of the key takes the new value; any other goes.
            bool replaced = false;
            for (size_t i = section + 1; i < end;) {
                if (key.empty() || key_of(lines[i].Text) != key) {
                    ++i;
                } else if (!replaced) {
                    lines[i++] = line;
                    replaced = true;
                } else {
                    lines.erase(lines.begin() + at(i));
                    --end;
                }
            }
            if (!replaced) {
                // After the group's last line, before the blank lines that end it.
                while (end > section + 1 && lines[end - 1].Text.empty()) --end;
                lines.insert(lines.begin() + at(end), line);
            }
        }
    }
    std::string out;
    for (const TListLine& line : lines) out += line.Text + line.End;
    return out;
}

std::string default_application_of(const std::string& list, const std::string& type)
{
    std::string found;
    bool inDefaults = false;
    for (const TListLine& listLine : split_lines(list)) {
        const std::string_view line = listLine.Text;
        if (is_section_header(line)) {
            inDefaults = line == kDefaultSection;
        } else if (inDefaults && key_of(line) == type) {
            std::string_view value = line.substr(line.find('=') + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
            found = std::string(value.substr(0, value.find(';')));
        }
    }
    return found;
}
