/*
 * Appends printed text to a file that is opened only at the first write, and tracks the print
 * head's column. Write creates the folder, opens for append, and loops until every byte is out.
 * Print and NewLine update the column before writing. printer_file_path picks an unused,
 * time-stamped name for a run.
 */
#include "machine/printer/PrinterFile.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A UTF-8 character counts once: only its lead byte moves the head.
int characters_in(std::string_view text)
{
    int count = 0;
    for (const char c : text) {
        // Continuation bytes (10xxxxxx) are skipped, so a two-byte "é" counts once.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace

TPrinterFile::~TPrinterFile()
{
    if (mFd >= 0) ::close(mFd);
}

bool TPrinterFile::Write(std::string_view bytes)
{
    if (mFd < 0) {
        if (mPath.empty()) return false;
        std::error_code ignored;
        // Errors here are ignored; a missing folder shows up as open failing.
        std::filesystem::create_directories(std::filesystem::path(mPath).parent_path(), ignored);
        // O_NOFOLLOW refuses a symbolic link as the file itself. On failure mFd stays -1, so the
        // next write tries to open again.
        mFd = ::open(mPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (mFd < 0) return false;
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(mFd, bytes.data(), bytes.size());
        // A write interrupted by a signal is retried.
        if (written < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as failure, which keeps the loop from spinning.
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool TPrinterFile::Print(std::string_view text)
{
    if (text.empty()) return true;
    mColumn += characters_in(text);
    return Write(text);
}

bool TPrinterFile::NewLine()
{
    mColumn = 0;
    return Write("\n");
}

std::string printer_file_path(const std::string& folder)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &local);
    const std::string base = folder + "/Printer " + stamp;
    std::string path = base + ".txt";
    struct stat st;
    // lstat finds any entry of that name, including a dangling link, and the loop tries " 2", " 3"
    // and so on until a name is free.
    for (int n = 2; ::lstat(path.c_str(), &st) == 0; ++n) path = base + " " + std::to_string(n) + ".txt";
    return path;
}
