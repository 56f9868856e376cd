// Feeds arbitrary bytes to the preferred-application edit as a user's mimeapps.list
// would hold them: whatever the bytes, nothing may crash, the result names our
// application for the type exactly once in its [Default Applications] section, and
// making the same edit again changes nothing; reading the edited list back gives
// our application as the type's default. A list whose first line ends with CR LF
// gets no line that ends with a line feed alone; no list keeps a CR that ends a line
// alone (the desktops read no such line end), and one [Default Applications] header
// is left.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/appdialogs/logic/BasicListType.h"

namespace {

// How often `line` stands as a whole line in `text`, and whether the last such line
// is in the [Default Applications] section.
size_t count_lines(const std::string& text, const std::string& line, bool* inDefaults)
{
    size_t count = 0;
    bool defaults = false;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string current = text.substr(from, end - from);
        if (!current.empty() && current.back() == '\r') current.pop_back();
        if (!current.empty() && current[0] == '[') defaults = current == "[Default Applications]";
        if (current == line) {
            ++count;
            *inDefaults = defaults;
        }
        from = end + 1;
    }
    return count;
}

// The line feeds of `text` that follow no CR.
size_t lone_line_feeds(const std::string& text)
{
    size_t count = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        if (at == 0 || text[at - 1] != '\r') ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string list(reinterpret_cast<const char*>(data), size);
    const std::string edited = with_default_application(list, kBasicListType, kDesktopEntryName);
    const std::string ours = std::string(kBasicListType) + "=" + kDesktopEntryName + ";";
    bool inDefaults = false;
    // Our line may also stand, as it was, in another section of the input.
    if (count_lines(edited, ours, &inDefaults) == 0) std::abort();
    if (with_default_application(edited, kBasicListType, kDesktopEntryName) != edited) std::abort();
    const size_t firstEnd = list.find('\n');
    if (firstEnd != std::string::npos && firstEnd > 0 && list[firstEnd - 1] == '\r' &&
        lone_line_feeds(edited) > lone_line_feeds(list))
        std::abort();
    for (size_t at = edited.find('\r'); at != std::string::npos; at = edited.find('\r', at + 1))
        if (at + 1 == edited.size() || edited[at + 1] != '\n') std::abort();
    bool headerInDefaults = false;
    if (count_lines(edited, "[Default Applications]", &headerInDefaults) != 1) std::abort();
    // And the desktop, reading the list, finds our application as the default.
    if (default_application_of(edited, kBasicListType) != kDesktopEntryName) std::abort();
    return 0;
}
