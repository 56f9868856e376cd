/*
 * Builds the default printer folder from the environment: an absolute XDG_DOCUMENTS_DIR wins, then
 * HOME's Documents, and "/tmp" when HOME is unset or relative.
 */
#include "foundation/PrinterFolder.h"

#include <cstdlib>

std::string default_printer_folder()
{
    const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
    if (documents != nullptr && documents[0] == '/') return std::string(documents) + "/Kivo-BASIC Printer";
    const char* home = std::getenv("HOME");
    const std::string base = home != nullptr && home[0] == '/' ? home : "/tmp";
    return base + "/Documents/Kivo-BASIC Printer";
}
