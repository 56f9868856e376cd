#pragma once
// The command line of kivo-basic: the program lists to open, and the options that
// answer at once without opening a window (--help, --version).

#include <QStringList>
#include <optional>
#include <string>

// What the program prints and returns instead of opening its windows.
struct TCommandLineAnswer {
    int exitCode = 0;
    std::string out;  // for standard output
    std::string err;  // for standard error
};

// True when `argv` holds --help, -h, -?, --help-all, --version or -v, or an option
// that is neither these nor one of Qt's own, before any "--": the command line is then
// answered without a display.
bool asks_without_windows(int argc, char** argv);

// The answer to `arguments` (the program's name first), or nothing when the windows
// are to open. An unknown option is refused with the usage (exit code 2); Qt's own
// options are left to Qt.
std::optional<TCommandLineAnswer> command_line_answer(const QStringList& arguments);
