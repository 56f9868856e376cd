// The run window's Printer Output item: what LPRINT and LLIST printed in the last run
// under the old-listings setting is a text file, shown read-only in a window of the
// application's own. Nothing is ever sent to a real printer.

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/Locale.h"
#include "ui/runwindow/RunView.h"

namespace {

const platform::CatalogueText kPrinterTexts[] = {
    {"@Err_Nothing_Printed@", "The last run printed nothing. Under the old-listings setting LPRINT and LLIST print "
                              "to a text file, which this item shows."},
    {"@Err_Printer_File_Not_Opened %FullPathName%@", "The printer file %FullPathName% could not be read."},
};

void register_texts()
{
    static const bool registered = (platform::add_catalogue_texts(kPrinterTexts), true);
    (void)registered;
}

}  // namespace

void TRunView::MItemPrinterOutputClicked()
{
    register_texts();
    const std::string path = mSession->PrinterFile();
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        mAlerts->ShowAlert(platform::get_string("@Err_Nothing_Printed@"));
        return;
    }
    if (!mPrinterWin) mPrinterWin = std::make_unique<TTextViewerWindow>();
    const std::string title = platform::get_string("Printer Output") + " - " + platform::get_string(kRunAppName);
    if (!mPrinterWin->ShowFile(path, title)) {
        const std::string text = platform::get_string("@Err_Printer_File_Not_Opened %FullPathName%@");
        mAlerts->ShowAlert(platform::replace_placeholder(text, "%FullPathName%", path));
    }
}
