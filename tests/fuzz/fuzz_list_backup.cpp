// Feeds arbitrary files to the automatic backup's reader: a backup that reads whole is
// written again and reads back to the same text and file; one that does not still
// restores as text the editor can hold (UTF-8 throughout, each foreign byte a code),
// never a crash or a hang.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/ListBackup.h"

namespace {

bool is_utf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TBackupState state;
    if (read_backup(bytes, &state)) {
        TBackupState again;
        if (!read_backup(write_backup(state), &again)) std::abort();
        if (again.Text != state.Text || again.FilePath != state.FilePath) std::abort();
        return 0;
    }
    const TBackupState damaged = read_damaged_backup(bytes);
    if (!is_utf8(damaged.Text)) std::abort();
    return 0;
}
