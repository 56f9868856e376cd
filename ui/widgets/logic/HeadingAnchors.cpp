/*
 * Turns heading text into anchor names byte by byte, counting each name so repeats stay distinct.
 */
#include "ui/widgets/logic/HeadingAnchors.h"

std::string THeadingAnchors::NameFor(const std::string& heading)
{
    std::string name;
    for (const char c : heading) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are kept, so multibyte UTF-8 characters pass whole.
        if (byte >= 0x80 || (byte >= '0' && byte <= '9') || byte == '-' || byte == '_')
            name += c;
        else if (byte >= 'A' && byte <= 'Z')
            name += static_cast<char>(byte - 'A' + 'a');
        else if (byte >= 'a' && byte <= 'z')
            name += c;
        else if (byte == ' ')
            name += '-';
    }
    // A new name starts at 0: "The Editor" twice gives "the-editor", then "the-editor-1".
    const int seen = mSeen[name]++;
    return seen == 0 ? name : name + "-" + std::to_string(seen);
}
