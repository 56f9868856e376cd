#pragma once
// The find panel under a text view: Find (Ctrl+F), Find Next and Previous (F3,
// Shift+F3) and, for a text that may change, Replace (Ctrl+H) and Replace All.
//
// It lives inside the window of the text, so it takes the keyboard by focus alone,
// with or without a window manager, and what is typed while it has the keyboard goes
// into its fields, never into the text. Return in the search field finds the next
// match (Shift+Return the previous one), Return in the replacement field replaces,
// Escape closes the panel and gives the keyboard back to the text. The searching
// itself is TTextSearch's; the panel says under its fields when a search went on from
// the other end of the text and when there was nothing to find.

#include <QWidget>
#include <string>

#include "document/TextSearch.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TFindTarget;

class TFindPanel : public QWidget {
public:
    TFindPanel(TFindTarget* target, QWidget* parent);

    // Shows the panel with the search field focused and its text selected; a selection
    // of one line in the text becomes the text searched for, exactly as the text holds
    // it until the field is changed. What is typed or pasted into a field is searched
    // for (or put in) as the target takes text from outside (TFindTarget::FromField).
    void OpenFind();
    // The same with the replacement row (only where the text can change).
    void OpenReplace();
    // The next or previous match from the selection; with nothing to search for yet,
    // opens the panel instead. Shows the panel, leaving the keyboard where it is.
    void FindNext();
    void FindPrevious();
    // Replaces the selection when it is a match, then selects the next match.
    void ReplaceOne();
    // Replaces every match of the whole text, as one step of Undo, and gives the
    // keyboard to the text; with no match, says so and changes nothing.
    void ReplaceAll();
    // Hides the panel; the text gets the keyboard when the panel had it.
    void Close();
    // The catalogue's texts again (a language change).
    void SetLabels();

    bool ReplaceShown() const;
    QLineEdit* SearchField() const { return mSearchField; }
    QLineEdit* ReplaceField() const { return mReplaceField; }
    QCheckBox* MatchCaseBox() const { return mMatchCase; }
    QCheckBox* WholeWordsBox() const { return mWholeWords; }
    QPushButton* ReplaceAllButton() const { return mReplaceAllButton; }
    // What the last command said ("... was not found.", a wrap, a count), or empty.
    std::string Note() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Open(bool withReplace);
    void Find(bool forward);
    TTextSearch Search() const;
    // The search field's text as the target holds it.
    std::string Pattern() const;
    void SetNote(const std::string& text);
    void NoteNotFound();

    TFindTarget* mTarget;
    QLabel* mSearchLabel;
    QLineEdit* mSearchField;
    QPushButton* mPreviousButton;
    QPushButton* mNextButton;
    QToolButton* mCloseButton;
    QLabel* mReplaceLabel;
    QLineEdit* mReplaceField;
    QPushButton* mReplaceButton;
    QPushButton* mReplaceAllButton;
    QCheckBox* mMatchCase;
    QCheckBox* mWholeWords;
    QLabel* mNote;
    QLineEdit* mLastField = nullptr;  // the field that last had the keyboard
    // The selection the search field was given, and the field's text for it.
    std::string mSeededPattern;
    QString mSeededField;
};
