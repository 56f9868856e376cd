/*
 * Repeats the desktop's own checks on a menu entry, reading only files and the environment.
 * desktop_data_folders gives the folders in the order the desktop searches them.
 * check_desktop_entry reads the first entry of the id found there, takes its program through
 * entry_value and first_argument, and tests that program and any TryExec against the PATH.
 * list_naming_another_default reads each current desktop's own mimeapps.list in the configuration
 * folder and reports the first one that names a different default application.
 */
#include "ui/appdialogs/logic/DesktopEntryCheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/SettingsFolder.h"
#include "ui/appdialogs/logic/BasicListType.h"
#include "ui/appdialogs/logic/DocumentTypeFiles.h"

namespace {

// No menu entry or list of preferred applications is larger.
constexpr size_t kLargestDesktopFile = 1024 * 1024;

// Empty parts are kept and at least one part is always returned: "a::b" gives "a", "", "b", and an
// empty text gives one empty part. Callers decide what an empty part means: desktop_data_folders
// skips it, program_can_start takes it as the current folder.
std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t end = text.find(separator, from);
        parts.emplace_back(text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        if (end == std::string_view::npos) return parts;
        from = end + 1;
    }
}

// Blanks and tabs go from both ends, a carriage return only from the end, so a file with CRLF line
// ends reads like one with LF.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// The value of `key` in the [Desktop Entry] group, its escapes (\s \n \t \r \\) undone;
// empty when the key is not there.
std::string entry_value(const std::string& entryText, std::string_view key)
{
    // Only lines after a [Desktop Entry] header count; any other group header turns them off again
    // until the next [Desktop Entry].
    bool inEntry = false;
    std::string value;
    for (const std::string& line : split(entryText, '\n')) {
        const std::string_view text = trimmed(line);
        if (!text.empty() && text.front() == '[') {
            inEntry = text == "[Desktop Entry]";
            continue;
        }
        const size_t equals = text.find('=');
        if (!inEntry || equals == std::string_view::npos || trimmed(text.substr(0, equals)) != key) continue;
        const std::string_view raw = trimmed(text.substr(equals + 1));
        // A later line with the same key replaces the earlier value, so the last one counts.
        value.clear();
        for (size_t i = 0; i < raw.size(); ++i) {
            // A lone backslash at the very end is kept as it stands, and an unknown escape such as
            // \x keeps both characters.
            if (raw[i] != '\\' || i + 1 == raw.size()) {
                value += raw[i];
                continue;
            }
            switch (raw[++i]) {
            case 's': value += ' '; break;
            case 'n': value += '\n'; break;
            case 't': value += '\t'; break;
            case 'r': value += '\r'; break;
            case '\\': value += '\\'; break;
            default: value += '\\'; value += raw[i];
            }
        }
    }
    return value;
}

// The first argument of a command line as the desktop splits it: blanks, tabs and
// line ends between arguments, "..." in which a backslash escapes '"', '`', '$' and '\', '...' taken as
// it stands, and "%%" for '%'.
std::string first_argument(std::string_view command)
{
    const auto separates = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    size_t i = 0;
    while (i < command.size() && separates(command[i])) ++i;
    std::string argument;
    while (i < command.size() && !separates(command[i])) {
        const char c = command[i++];
        if (c == '"') {
            while (i < command.size() && command[i] != '"') {
                // Inside double quotes a backslash is dropped only before one of the four
                // characters it escapes, and "%%" becomes one '%': the quoted text a\"b%%c gives
                // a"b%c.
                if ((command[i] == '\\' && i + 1 < command.size() &&
                     std::string_view("\"`$\\").find(command[i + 1]) != std::string_view::npos) ||
                    (command[i] == '%' && i + 1 < command.size() && command[i + 1] == '%'))
                    ++i;
                argument += command[i++];
            }
            ++i;  // the closing quote
        } else if (c == '\'') {
            while (i < command.size() && command[i] != '\'') argument += command[i++];
            ++i;
        } else if (c == '\\' && i < command.size()) {
            argument += command[i++];
        } else if (c == '%' && i < command.size() && command[i] == '%') {
            argument += '%';
            ++i;
        } else {
            argument += c;
        }
    }
    return argument;
}

bool is_executable_file(const std::string& path)
{
    struct stat st;
    // Both a regular file and execute permission are needed, so a folder with its x bit set does
    // not count; stat follows symbolic links, so a link to an executable does count.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::vector<std::string> desktop_data_folders()
{
    std::vector<std::string> folders;
    std::string home;
    // The user's own folder comes first so its entries hide the system's; when it cannot be found,
    // only the XDG_DATA_DIRS folders are searched.
    if (user_data_directory(&home) == platform::kOk) folders.push_back(home);
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    // An unset or empty XDG_DATA_DIRS falls back to the standard pair, and relative entries are
    // dropped.
    for (const std::string& dir : split(dirs && dirs[0] ? dirs : "/usr/local/share:/usr/share", ':'))
        if (!dir.empty() && dir[0] == '/') folders.push_back(dir);
    return folders;
}

std::string desktop_entry_program(const std::string& entryText)
{
    return first_argument(entry_value(entryText, "Exec"));
}

bool program_can_start(const std::string& program, const std::string& searchPath)
{
    // A name with a slash is checked as a path, relative to the current folder unless it starts
    // with '/'; a bare name is looked for in each search folder in turn.
    if (program.empty()) return false;
    if (program.find('/') != std::string::npos) return is_executable_file(program);
    for (const std::string& dir : split(searchPath, ':'))
        if (is_executable_file((dir.empty() ? "." : dir) + "/" + program)) return true;
    return false;
}

TEntryCheck check_desktop_entry(const std::string& entryId)
{
    TEntryCheck check;
    // The check stays NotFound, with no path or program, when no folder yields a readable entry.
    check.Problem = TEntryProblem::NotFound;
    for (const std::string& folder : desktop_data_folders()) {
        const std::string path = folder + "/applications/" + entryId;
        std::string text;
        // A folder whose entry cannot be read is passed over, as if it held none.
        if (platform::read_file(path, kLargestDesktopFile, &text) != platform::kOk) continue;
        // The first folder that holds the entry hides the others' entries of that id.
        check.EntryPath = path;
        check.Program = desktop_entry_program(text);
        // Without a PATH the desktop looks where a shell would.
        const char* pathVariable = std::getenv("PATH");
        const std::string searchPath = pathVariable ? pathVariable : "/bin:/usr/bin";
        const std::string tryExec = entry_value(text, "TryExec");
        // A TryExec, when there is one, must be startable as well: if either program is missing,
        // the entry is ProgramMissing.
        const bool startable =
            program_can_start(check.Program, searchPath) && (tryExec.empty() || program_can_start(tryExec, searchPath));
        check.Problem = startable ? TEntryProblem::None : TEntryProblem::ProgramMissing;
        return check;
    }
    return check;
}

std::string list_naming_another_default(const std::string& configHome, const std::string& type,
                                        const std::string& entryId)
{
    // Without XDG_CURRENT_DESKTOP no desktop's own list is read, and the answer is empty.
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    if (!desktops) return {};
    for (std::string desktop : split(desktops, ':')) {
        if (desktop.empty()) continue;
        // Desktop names are lowered, so "GNOME" reads gnome-mimeapps.list.
        for (char& c : desktop) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string path = configHome + "/" + desktop + "-mimeapps.list";
        std::string list;
        if (platform::read_file(path, kLargestDesktopFile, &list) != platform::kOk) continue;
        const std::string named = default_application_of(list, type);
        // The first desktop in the variable's order whose list names a different entry wins; a
        // list that names nothing for the type, or names entryId itself, is passed over.
        if (!named.empty() && named != entryId) return path;
    }
    return {};
}
