#pragma once
// The help texts beside the executable: the read-me that Help > Help shows and the
// user guide that Help > User Guide shows, both in the application's own window.

#include <string>

// The read-me's file name: the locale's "$FileNameHelp$", else "ReadMe_enUS.txt".
std::string help_file_name();

// The user guide's file name beside the executable (the build copies it there).
inline constexpr const char* kUserGuideFileName = "user-guide.md";
