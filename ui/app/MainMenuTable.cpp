/*
 * Keeps the main window's menus as one constant table, a row per title, item, separator or submenu
 * bound, in menu-bar order, and a second table of the further keys some items answer to. Both are
 * handed out as spans over static arrays, so callers read the rows in place and each row's address
 * stays fixed for the program's life. withdraws_question_bar depends on that: it finds a row's
 * menu by the row's position in the table, so the row it is given has to be one of the table's
 * own, not a copy.
 */
#include "ui/app/MainMenuTable.h"

#include <string_view>

#include "foundation/PrefsMessages.h"
#include "ui/app/AppMessages.h"

namespace {

using K = TMenuRowKind;
using T = TMenuTarget;

// clang-format off
constexpr TMainMenuRow kMainMenu[] = {
    // kind          label                         key  dots   message                  Ctrl target
    {K::Title,      "File",                       "F", false, 0,                       0,   T::None},
    {K::Item,       "New",                        "N", false, kNewListMessage,         'N', T::EditorView},
    {K::Submenu,    "Open",                       "O", true,  kOpenMessage,            'O', T::Window},
    {K::Separator,  nullptr,                      "",  false, 0,                       0,   T::None},
    {K::Item,       "Clear Recent Lists",         "C", false, kDeleteAllMRULsMessage,  0,   T::Window},
    {K::SubmenuEnd, nullptr,                      "",  false, 0,                       0,   T::None},
    {K::Separator,  nullptr,                      "",  false, 0,                       0,   T::None},
    {K::Item,       "Save",                       "S", false, kSaveMessage,            'S', T::EditorView},
    {K::Item,       "Save As",                    "A", true,  kSaveAsMessage,          '2', T::Window},
    {K::Separator,  nullptr,                      "",  false, 0,                       0,   T::None},
    {K::Item,       "Register MIME",              "R", false, kRegisterMimeMessage,    0,   T::Application},
    {K::Separator,  nullptr,                      "",  false, 0,                       0,   T::None},
    {K::Item,       "Quit",                       "Q", false, kQuitMessage,            'Q', T::Window},
    {K::Title,      "Edit",                       "E", false, 0,                       0,   T::None},
    {K::Item,       "Undo",                       "U", false, kUndoMessage,            'Z', T::EditorView},
    {K::Item,       "Redo",                       "E", false, kRedoMessage,            'Y', T::EditorView},
    {K::Separator,  nullptr,                      "",  false, 0,                       0,   T::None},
    {K::Item,       "Cut",                        "X", false, kCutMessage,             'X', T::EditorView},
    {K::Item,       "Copy",                       "C", false, kCopyMessage,            'C', T::EditorView},
    {K::Item,       "Paste",                      "V", false, kPasteMessage,           'V', T::EditorView},
    {K::Item,       "Clear",                      "L", false, kClearMessage,           0,   T::EditorView},
    {K::Separator,  nullptr,                      "",  false, 0,                       0,   T::None},
    {K::Item,       "Select All",                 "A", false, kSelectAllMessage,       'A', T::EditorView},
    {K::Separator,  nullptr,                      "",  false, 0,                       0,   T::None},
    {K::Item,       "Find",                       "F", true,  kFindMessage,            'F', T::EditorView},
    {K::Item,       "Find Next",                  "N", false, kFindNextMessage,        0,   T::EditorView},
    {K::Item,       "Find Previous",              "I", false, kFindPreviousMessage,    0,   T::EditorView},
    {K::Item,       "Replace",                    "P", true,  kReplaceMessage,         'H', T::EditorView},
    {K::Separator,  nullptr,                      "",  false, 0,                       0,   T::None},
    {K::Item,       "Go to Line",                 "G", true,  kGoToLineMessage,        ',', T::Application},
    {K::Item,       "Renumber",                   "R", true,  kRenumberMessage,        0,   T::Application},
    {K::Title,      "Run",                        "R", false, 0,                       0,   T::None},
    {K::Item,       "Run",                        "R", false, kRunMessage,             'R', T::EditorView},
    {K::Item,       "Run (with Line Number)",     "L", true,  kRunLineMessage,         0,   T::Application},
    {K::Separator,  nullptr,                      "",  false, 0,                       0,   T::None},
    {K::Item,       "Kill",                       "K", false, kKillMessage,            'K', T::EditorView},
    {K::Separator,  nullptr,                      "",  false, 0,                       0,   T::None},
    {K::Item,       "Repeat",                     "E", false, kRepeatRunMessage,       0,   T::Window},
    {K::Item,       "Use Debugger",               "D", false, kUseDebuggerMessage,     0,   T::Window},
    {K::Item,       "Old Listings",               "O", false, kOldListingsMessage,     0,   T::Window},
    {K::Title,      "Tool",                       "T", false, 0,                       0,   T::None},
    {K::Item,       "Preferences",                "P", true,  kPreferencesMessage,     'P', T::Application},
    {K::Item,       "TAVREN Common Preferences",  "S", true,  kCommonPrefsMessage,     0,   T::Application},
    {K::Title,      "Window",                     "W", false, 0,                       0,   T::None},
    {K::Item,       "Run Window",                 "R", false, kShowRunWindowMessage,   0,   T::Application},
    {K::Item,       "Debug Window",               "D", false, kShowDebugWinMessage,    0,   T::Application},
    {K::Title,      "Help",                       "H", false, 0,                       0,   T::None},
    {K::Item,       "Help",                       "H", false, kHelpMessage,            0,   T::Application},
    {K::Item,       "User Guide",                 "U", false, kUserGuideMessage,       0,   T::Application},
    {K::Separator,  nullptr,                      "",  false, 0,                       0,   T::None},
    {K::Item,       "Open %AppAuthor%'s Web",     "J", false, kAuthorWebMessage,       0,   T::Application},
    {K::Separator,  nullptr,                      "",  false, 0,                       0,   T::None},
    {K::Item,       "About",                      "A", true,  kAboutRequestedMessage,  0,   T::Application},
};
// clang-format on

// Keys an item answers to besides its Ctrl shortcut, in the order the menu lists them.
// clang-format off
constexpr TMenuKeysRow kMoreMenuKeys[] = {
    // message                 keys
    {kSaveAsMessage,           "Ctrl+Shift+S"},
    {kRedoMessage,             "Ctrl+Shift+Z"},
    {kFindNextMessage,         "F3"},
    {kFindPreviousMessage,     "Shift+F3"},
};
// clang-format on

}  // namespace

// The span's length comes from the array itself, so adding or removing a row needs no count
// changed here.
std::span<const TMainMenuRow> main_menu_rows()
{
    return kMainMenu;
}

// As with the rows, the span covers every entry, in the order the menu lists the items.
std::span<const TMenuKeysRow> main_menu_more_keys()
{
    return kMoreMenuKeys;
}

// The menu a row belongs to is the last Title row at or before it. The rows carry no menu field,
// so the walk from the table's start recovers it.
bool withdraws_question_bar(const TMainMenuRow& row)
{
    const char* title = nullptr;
    // Rows are matched by address, not by contents, which tells the title "Run" from the item
    // "Run" and the title "Help" from the item "Help". A row copied out of the table never
    // matches, so the loop runs to the end, the table's last title (Help) decides, and the result
    // is false.
    for (const TMainMenuRow& each : kMainMenu) {
        // The title is taken before the address check, so a Title row counts as the first row of
        // its own menu. Submenu and SubmenuEnd rows leave it unchanged, so "Clear Recent Lists"
        // inside Open still belongs to File.
        if (each.kind == TMenuRowKind::Title) title = each.labelKey;
        if (&each == &row) break;
    }
    // Examples: for "Save As" the last title passed is File, giving true; for "Kill" it is Run,
    // giving true; for "Preferences" it is Tool, giving false. The labels are compared as text
    // because two equal literals need not share an address. title stays null only if no Title row
    // comes before the row.
    return title != nullptr && (std::string_view(title) == "File" || std::string_view(title) == "Run");
}
