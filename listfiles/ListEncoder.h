#pragma once
// Writing the editor's UTF-8 text in the encoding a list is saved in: UTF-8 as it
// stands, or the PC-98's Shift-JIS or JIS with CR LF line ends and, when asked, a
// Control-Z after the last line. A PC-98 encoding is written only when the list reader
// reads every character of the text back exactly; otherwise the first character that
// does not come back is named and there are no bytes to write.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "listformat/ListSaveFormat.h"

struct TListEncoded {
    bool Encoded = false;
    std::string Bytes;  // the file's bytes, when encoded
    // When not: the first character the encoding has no exact code for, the text line
    // it stands on (from 1) and that line without its line feed.
    std::size_t Line = 0;
    std::string Character;
    uint32_t CodePoint = 0;
    std::string LineText;
};

TListEncoded encode_list_text(std::string_view text, const TListSaveFormat& format);

// "UTF-8", "Shift-JIS" or "JIS": the encoding's own name, not translated.
const char* list_save_encoding_name(int32_t encoding);
