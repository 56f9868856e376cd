#include "ui/appdialogs/logic/BasicListType.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "BasicListMimePackage.h"

namespace {

constexpr std::string_view kDefaultSection = "[Default Applications]";

// The lines of `text` without their line feeds; a line ended by CR LF keeps its CR,
// so that the line is written back with its own end (bare_line gives it without).
std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

std::string_view bare_line(std::string_view line)
{
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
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
    return kBasicListMimePackage;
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
        {6055, 0x97fa56d151178f1bULL},   // text/x-basic for every "*.bas"
        {10195, 0x191e7ca805ac2f9eULL},  // "*.bas" given to text/plain, over every other type
        {9686, 0x479551de18bc27b8ULL},
        {14287, 0xcec6b5cc4096f1fbULL},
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
    // Lines added end as the file's first line does (a one-line file without its line
    // feed: as it would with one): a list written with CR LF stays so.
    const size_t firstEnd = std::min(list.find('\n'), list.size());
    const std::string cr = firstEnd > 0 && list[firstEnd - 1] == '\r' ? "\r" : "";
    const std::string line = type + "=" + desktopId + ";" + cr;
    std::vector<std::string> lines = split_lines(list);
    // A last line without its line end gets the file's.
    if (!list.empty() && list.back() != '\n' && !cr.empty() && lines.back().back() != '\r') lines.back() += cr;
    size_t section = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (bare_line(lines[i]) == kDefaultSection) section = i;

    if (section == lines.size()) {
        if (!lines.empty() && !bare_line(lines.back()).empty()) lines.push_back(cr);
        lines.push_back(std::string(kDefaultSection) + cr);
        lines.push_back(line);
    } else {
        size_t end = section + 1;
        while (end < lines.size() && !is_section_header(lines[end])) ++end;
        // The first entry of the type takes the new value; a second one would be
        // ignored by the desktops anyway and goes.
        bool replaced = false;
        for (size_t i = section + 1; i < end;) {
            if (key_of(bare_line(lines[i])) != type) {
                ++i;
            } else if (!replaced) {
                lines[i++] = line;
                replaced = true;
            } else {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
                --end;
            }
        }
        if (!replaced) {
            // After the section's last entry, before the blank lines that end it.
            size_t at = end;
            while (at > section + 1 && bare_line(lines[at - 1]).empty()) --at;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
        }
    }
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

std::string default_application_of(const std::string& list, const std::string& type)
{
    std::string found;
    bool inDefaults = false;
    for (const std::string& full : split_lines(list)) {
        const std::string_view line = bare_line(full);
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
