/*
 * Builds the platform alert from a title, a text and up to three button labels, then runs it on
 * the platform alert service with the calling thread's stop flag. show_alert turns null C strings
 * into empty ones and show_alert2 passes its strings through show_alert, so each path ends in
 * alert_content.
 */
#include "ui/guibase/Alert.h"

#include "foundation/Thread.h"
#include "ui/guibase/AcceleratorLabels.h"

platform::AlertContent alert_content(const std::string& title, const std::string& text, const std::string& button0,
                                     const std::string& button1, const std::string& button2, int32_t escapeIndex,
                                     AlertType type, const AlertOptions& options)
{
    platform::AlertContent content;
    content.windowTitle = title;
    // The title is repeated at the head of the text: "Save" and "Changes lost" give
    // "Save\n\nChanges lost".
    content.text = content.windowTitle + "\n\n" + text;
    content.escapeIndex = escapeIndex;
    content.defaultIndex = options.defaultIndex;
    content.unbidden = options.unbidden;
    content.boxed = options.boxed;
    content.escapeLetter = options.escapeLetter;
    content.onPurpose = options.onPurpose;
    content.runWaits = options.runWaits;
    content.type = type;
    // button0 is always added, even when empty; an empty button1 or button2 is skipped, so with
    // button1 empty and button2 "Cancel", Cancel is the second entry of buttons.
    content.buttons.push_back({button0, short_cut_from_label(button0)});
    for (const std::string* label : {&button1, &button2}) {
        if (label->empty()) continue;
        content.buttons.push_back({*label, short_cut_from_label(*label)});
    }
    return content;
}

int32_t show_alert(const char* title, const char* text, const char* button0, const char* button1, const char* button2,
                   int32_t escapeIndex, AlertType type, const AlertOptions& options)
{
    // Null pointers become "" so alert_content never builds a string from null.
    const platform::AlertContent content =
        alert_content(title ? title : "", text ? text : "", button0 ? button0 : "", button1 ? button1 : "",
                      button2 ? button2 : "", escapeIndex, type, options);
    return platform::run_alert(content, TThread::CurrentStopFlag());
}

int32_t show_alert2(const std::string& title, const std::string& text, const std::string& button0,
                    const std::string& button1, const std::string& button2, int32_t escapeIndex, AlertType type,
                    const AlertOptions& options)
{
    // Empty strings arrive as "" and are skipped by alert_content just as null ones are.
    return show_alert(title.c_str(), text.c_str(), button0.c_str(), button1.c_str(), button2.c_str(), escapeIndex, type,
                      options);
}
