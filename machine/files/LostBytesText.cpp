/*
 * Builds the user-language message for bytes lost while printing to a file. It registers its one
 * catalogue text on the first call, looks that text up by key, then puts the count and the file
 * name in place of the placeholders.
 */
#include "machine/files/LostBytesText.h"

#include <mutex>

#include "machine/files/KivoFile.h"
#include "platform/Locale.h"

namespace {

constexpr const char LOST_BYTES_KEY[] = "@Err_Printed_Bytes_Lost %Count% %FileName%@";

const platform::CatalogueText LOST_BYTES_TEXTS[] = {
    {LOST_BYTES_KEY, "%Count% bytes printed to %FileName% could not be written"},
};

}  // namespace

std::string lost_bytes_text(const TLostBytes& lost)
{
    static std::once_flag once;
    // call_once registers the text exactly once, even when several threads ask for the message at
    // the same moment.
    std::call_once(once, [] { platform::add_catalogue_texts(LOST_BYTES_TEXTS); });
    std::string text = platform::get_string(LOST_BYTES_KEY);
    text = platform::replace_placeholder(std::move(text), "%Count%", std::to_string(lost.Count));
    return platform::replace_placeholder(std::move(text), "%FileName%", lost.File);
}
