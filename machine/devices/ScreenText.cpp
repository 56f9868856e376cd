#include "machine/devices/ScreenText.h"

#include "machine/devices/BasicRsrc.h"

std::string shown_screen_text(const TBasicRsrc& rsrc)
{
    const std::string all = rsrc.ScreenText();
    std::string text;
    text.reserve(all.size());
    size_t shown = 0;  // the length of the text up to the end of its last row with a character
    for (size_t from = 0, at; (at = all.find('\n', from)) != std::string::npos; from = at + 1) {
        // The row without its trailing blanks (a search from its end may stop in an
        // earlier row when this one is all blanks).
        const size_t last = at > from ? all.find_last_not_of(' ', at - 1) : std::string::npos;
        const size_t length = last != std::string::npos && last >= from ? last + 1 - from : 0;
        text.append(all, from, length);
        text += '\n';
        if (length > 0) shown = text.size();
    }
    text.resize(shown);
    return text;
}
