/*
 * Gives the read-me's file name from the locale, with an English fallback.
 */
#include "ui/appdialogs/HelpCommand.h"

#include "ui/guibase/AcceleratorLabels.h"

std::string help_file_name()
{
    return locale_text_with_default("$FileNameHelp$", "ReadMe_enUS.txt");
}
