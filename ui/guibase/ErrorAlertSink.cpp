/*
 * Both alert entries go through Show. Show fills the title's %AppName% with the name given at
 * construction, builds the single "Understand" button with its accelerator letter, and hands both
 * to show_alert2 as a warning with the unbidden flag as asked.
 */
#include "ui/guibase/ErrorAlertSink.h"

#include "platform/Locale.h"
#include "ui/guibase/AcceleratorLabels.h"
#include "ui/guibase/Alert.h"

void TErrorAlertSink::ShowAlert(const std::string& text)
{
    Show(text, false);
}

void TErrorAlertSink::ShowUnbiddenAlert(const std::string& text)
{
    Show(text, true);
}

void TErrorAlertSink::Show(const std::string& text, bool unbidden)
{
    std::string title = platform::replace_placeholder(platform::get_string("* %AppName% *"), "%AppName%", mAppName);
    std::string button = merge_accelerator_key(current_accelerator_format(), "U", platform::get_string("Understand"));
    AlertOptions options;
    options.unbidden = unbidden;
    show_alert2(title, text, button, "", "", -1, AlertType::Warning, options);
}
