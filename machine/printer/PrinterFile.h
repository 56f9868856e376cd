#pragma once
// The printer of a run: what LPRINT, LPRINT USING and LLIST print goes, as UTF-8 text
// with LF line ends, into one text file, which is made (with its folder) when the
// first character is printed. Nothing is ever sent to a real printer.

#include <string>
#include <string_view>

class TPrinterFile {
public:
    TPrinterFile() = default;
    ~TPrinterFile();
    TPrinterFile(const TPrinterFile&) = delete;
    TPrinterFile& operator=(const TPrinterFile&) = delete;

    // The file's full path; an empty path refuses every write.
    void SetPath(std::string path) { mPath = std::move(path); }
    const std::string& Path() const { return mPath; }

    // Prints text that holds no line end. False when the file cannot be made or written.
    bool Print(std::string_view text);
    // Ends the line: the print head goes back to column 0.
    bool NewLine();
    // The print head's column, counted in characters from 0 (LPOS).
    int Column() const { return mColumn; }

private:
    bool Write(std::string_view bytes);

    std::string mPath;
    int mFd = -1;
    int mColumn = 0;
};

// The name of a run's printer file in `folder`, from the local time the run starts:
// "Printer YYYY-MM-DD HH.MM.SS.txt", with " 2", " 3"... before ".txt" when a file of
// that name is already there.
std::string printer_file_path(const std::string& folder);
