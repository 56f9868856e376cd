#pragma once
// The encodings a program list is read and saved in, as the editor, its document and
// the list files name them.

#include <cstdint>

// The encoding request: the index of the open panel's Encoding item, the
// value of the preference "DEnc".
enum TListEncoding : int32_t {
    LIST_ENCODING_AUTO_DETECT = 0,
    LIST_ENCODING_UTF8 = 2,
    LIST_ENCODING_SHIFT_JIS = 3,
    LIST_ENCODING_JIS = 4,
};

// The conversion a list was read with, as the editor keeps it.
enum TListConversion : int32_t {
    LIST_CONVERSION_NONE = 0,
    LIST_CONVERSION_SHIFT_JIS = 11,
    LIST_CONVERSION_JIS = 13,
    // Read as UTF-8 with bytes that were not UTF-8, or NUL bytes, replaced: like a
    // converted list, it is not saved over its file without the user choosing the name.
    LIST_CONVERSION_REPAIRED_UTF8 = 1,
};
