#pragma once
// A file the disk refuses (full, or an error) keeps whole records: the part of a record
// the disk took at the file's end is cut off again.

#include <string_view>
#include <sys/types.h>

// Where the whole lines of a sequential file end after a write at `at` that put `took`
// into it: after the last line end it put, else at `linesEnd`, where they ended before
// (or at `at` when that is not known or lies past it).
off_t whole_lines_end(off_t at, std::string_view took, off_t linesEnd);

// Cuts the file `fd` back to `keep` when its size is `end` (the write was at its end: a
// part written over bytes that were there stays) and puts its offset there. Gives how
// many bytes were cut.
off_t cut_back_at_end(int fd, off_t end, off_t keep);
