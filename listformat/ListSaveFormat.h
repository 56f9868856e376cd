#pragma once
// The format a list is saved in: its encoding and whether a Control-Z closes it. The
// editor's save panel chooses it, the document keeps it and the list files write it.

#include <cstdint>

#include "listformat/ListEncoding.h"

struct TListSaveFormat {
    int32_t Encoding = LIST_ENCODING_UTF8;  // LIST_ENCODING_UTF8, _SHIFT_JIS or _JIS
    bool EndMark = false;                   // a Control-Z after the last line (PC-98 encodings only)

    bool Pc98() const { return Encoding == LIST_ENCODING_SHIFT_JIS || Encoding == LIST_ENCODING_JIS; }
    bool operator==(const TListSaveFormat&) const = default;
};
