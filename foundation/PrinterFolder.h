#pragma once
// Where the printer file of a run goes when the preferences name no folder: a folder
// of the user's documents. Nothing is ever sent to a real printer.

#include <string>

// "$HOME/Documents/Kivo-BASIC Printer" ($XDG_DOCUMENTS_DIR when it is set).
std::string default_printer_folder();
