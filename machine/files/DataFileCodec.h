#pragma once
// Data files as the PC-98 wrote them (old listings): sequential files hold Shift-JIS
// text (CP932) with CR LF line ends. INPUT #, LINE INPUT # and INPUT$ read the file's
// bytes and convert what they read to the UTF-8 text the machine works in; PRINT # and
// WRITE # convert what they write back. A character that has no form on the other
// side becomes the geta mark 〓, as in lists read from Shift-JIS.

#include <string>
#include <string_view>

namespace data_file_codec {

// Shift-JIS bytes of a data file to UTF-8 text.
std::string text_in(std::string_view bytes);

// UTF-8 text to the Shift-JIS bytes of a data file. A run of bytes that is not UTF-8
// (a text of MKI$, CHR$ of a byte) goes out as it is: it is the program's own bytes.
std::string text_out(std::string_view text);

}  // namespace data_file_codec
