#pragma once
// The main window's status line: a note before a run, a question's answer, a file kept
// aside. A long note (a crunched list's words read two ways, its lines that do not
// compile) keeps to a few lines, so that the list keeps its rows; where the note does
// not fit, a click on it, or Ctrl+Shift+N in the window, shows its whole text in a
// window of its own, which Escape or its button closes.

#include <QLabel>
#include <QString>

class QDialog;

class TStatusNote : public QLabel {
public:
    // The most lines of text the note takes in the window.
    static constexpr int kShownLines = 3;

    explicit TStatusNote(QWidget* parent);

    // Whether the note holds more than its lines show.
    bool Cut() const;
    // Shows the whole note in its own window (none for an empty note); the window, or
    // nullptr.
    QDialog* ShowWholeNote();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Sets the height the lines take and the pointer and tip that say a click shows more.
    void FollowText();

    QDialog* mWholeNote = nullptr;
    // The text FollowText last measured.
    QString mFollowedText;
};
