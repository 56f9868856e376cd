#pragma once
// The main window's menus as a table: one row a title, item, separator or submenu, in
// menu-bar order. The main window builds its menu bar from it, and the tests walk the
// bar against it.

#include <cstddef>
#include <cstdint>
#include <span>

enum class TMenuRowKind {
    Title,  // starts the next menu of the bar
    Item,
    Separator,
    Submenu,  // an item that opens the rows up to SubmenuEnd
    SubmenuEnd,
};

// Where an item's message goes.
enum class TMenuTarget { None, EditorView, Application, Window };

struct TMainMenuRow {
    TMenuRowKind kind;
    const char* labelKey;  // looked up in the catalogue
    const char* letter;    // the accelerator letter merged into the label
    bool dots;             // "..." after the merged label
    uint32_t what;
    char shortcut;  // with Ctrl; 0 for none
    TMenuTarget target;
};

std::span<const TMainMenuRow> main_menu_rows();

// A further key of an item (F3, Ctrl+Shift+S), in QKeySequence's portable form.
struct TMenuKeysRow {
    uint32_t what;
    const char* keys;
};

std::span<const TMenuKeysRow> main_menu_more_keys();

// The commands that take a run's waiting save question away as "Cancel" before they
// act: New, Open, Run, Run (with Line Number), Kill and Repeat.
bool withdraws_run_question(uint32_t what);

// Where the recent lists of the Open submenu are listed: in front of its separator.
inline constexpr int kRecentListsMenuIndex = 0;
