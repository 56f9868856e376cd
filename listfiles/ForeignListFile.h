#pragma once
// Files given as lists that hold something other than a list's text: a Unicode text
// marked as one whose characters take two or four bytes (UTF-16, UTF-32), which the
// list reader does not read, or no text at all (a program, a picture, an archive, or a
// file of NUL bytes such as a UTF-16 text without its mark). Told from the first bytes
// alone, so that the reader can say what a file is before it reads it as something else.

#include <string>
#include <string_view>

enum class TForeignKind {
    None,           // a text list or a binary-saved one, as far as the bytes show
    MarkedUnicode,  // begins with the mark of UTF-16 or UTF-32
    NotText,        // a known kind of file that is no text, or one full of NUL bytes
};

struct TForeignFile {
    TForeignKind Kind = TForeignKind::None;
    std::string What;  // what it is, to follow "it is": "a UTF-16 text (big-endian) ..."
};

// A file whose mark is UTF-16 big-endian's, 0xFE 0xFF, may also be a binary-saved list
// whose first line is 255, 511, 767 or 1023 bytes long: the reader tries that first.
TForeignFile foreign_file_kind(std::string_view bytes);

// Whether `bytes` begin with UTF-16 big-endian's mark, which a binary-saved list's may be.
bool has_utf16_big_endian_mark(std::string_view bytes);
