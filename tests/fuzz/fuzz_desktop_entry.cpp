// Feeds arbitrary bytes to the reading of a menu entry's program, as a desktop entry
// file on disk would hold them: whatever the bytes, nothing may crash. The same bytes,
// taken as a build folder's path, must be read back unchanged from the entry Register
// MIME writes for it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/appdialogs/logic/BasicListType.h"
#include "ui/appdialogs/logic/DesktopEntryCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    (void)desktop_entry_program(bytes);

    // A path as the program finds its own: absolute, without a NUL; a carriage return
    // the entry cannot hold unescaped either.
    const std::string path = "/" + bytes;
    if (path.find('\0') == std::string::npos && path.find('\r') == std::string::npos &&
        desktop_entry_program(basic_list_desktop_entry(path, "Kivo-BASIC")) != path)
        std::abort();
    return 0;
}
