#pragma once
// File names as the PC-98 compared them (old listings): without regard to the case of
// ASCII letters, so that a listing's OPEN "vname.txt" finds VNAME.TXT. The host
// compares bytes, so the entry is looked for among the drive folder's own entries and
// the name found is used as the host has it; the folder is never left, since only an
// entry of the folder itself can be found.

#include <string>
#include <vector>

// The entries of the folder `dirFd` whose names equal `name` but for the case of ASCII
// letters, in byte order; "." and ".." never. The descriptor stays open and unmoved.
std::vector<std::string> entries_ignoring_case(int dirFd, const std::string& name);

// Whether two names are equal but for the case of ASCII letters.
bool equal_ignoring_ascii_case(const std::string& a, const std::string& b);
