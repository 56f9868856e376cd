#pragma once
// A menu item's text as the menu shows it, and the key it gives the item: "&" before a
// character makes that character the item's mnemonic and is not shown; "&&" shows "&".

#include <QAction>
#include <QKeySequence>
#include <QString>
#include <string>

inline std::string shown_menu_text(const QAction* action)
{
    // A tab starts the key column.
    const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) ++i;
        shown += text.at(i);
    }
    return shown.toStdString();
}

// The keys the menu shows right of the item's text: those after a tab in the text,
// else the item's first key.
inline std::string shown_key_column(const QAction* action)
{
    const QString text = action->text();
    if (text.contains(QLatin1Char('\t'))) return text.section(QLatin1Char('\t'), 1).toStdString();
    return action->shortcut().toString(QKeySequence::NativeText).toStdString();
}

// Alt with the mnemonic's key; empty for an item without one.
inline QKeySequence mnemonic_of(const QAction* action)
{
    return QKeySequence::mnemonic(action->text());
}
