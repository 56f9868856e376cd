#pragma once
// The text view of the program editor: the list as plain text, one BASIC line a text
// line, and the modified flag that the save question reads.
//
// The text is kept exactly: read and written through ExactText, so that no character
// is converted (U+00A0, U+2028, U+2029 and a byte-order mark stay what they are).
//
// The list's positions are UTF-8 byte offsets, as the rest of the program counts them;
// Qt counts UTF-16 units. The byte-offset members convert at this boundary; an offset
// that falls inside a character counts as the character's first byte.
//
// A byte-order mark that opens the list belongs to the file, not to its first line:
// the caret and the selection never go before it (Ctrl+Home, Home, a click, Go to
// Line stop right after it), so nothing is typed before it, Delete never takes it,
// and Backspace at the head of the first line has nothing to delete.
//
// The modified flag says whether the text differs from the text last marked saved:
// every change of the text (typing, paste, drop, Cut, Clear, undo, redo) compares
// the two, so an undo back to the saved text, or a letter typed and deleted again,
// clears it. The list operations mark the text saved after a load, save or new list
// (SetModified(false)); a text set otherwise has no saved text to come back to until
// then. A character typed with Alt (the menus' letters) is never inserted.

#include <QPlainTextEdit>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Message.h"
#include "ui/widgets/FindTarget.h"

class QSyntaxHighlighter;

class TEditTxtView : public QPlainTextEdit, public TFindTarget {
public:
    explicit TEditTxtView(QWidget* parent = nullptr);

    bool IsModified() const { return mModified; }
    // false: the text as it stands is the saved one. true: the list counts as changed
    // until a change of the text brings back the saved text.
    void SetModified(bool modified);
    // Called whenever the modified flag changes, with its new value.
    void SetModifiedFollower(std::function<void(bool modified)> follower) { mModifiedFollower = std::move(follower); }

    // The whole list, UTF-8.
    std::string Text() const;
    // Replaces the list; the modified flag is left to the caller.
    void SetText(const std::string& text);
    // The list's length in bytes.
    int32_t TextLength() const;

    // The caret and the selection in bytes.
    int32_t CaretOffset() const;
    void GetSelection(int32_t* start, int32_t* end) const;
    void Select(int32_t start, int32_t end);
    // The line (0 for the first) that holds the byte at `offset`.
    int32_t LineAt(int32_t offset) const;
    // The byte offset of the first byte of line `line` (0 for the first); the text's
    // end past the last line.
    int32_t OffsetAtLine(int32_t line) const;
    // Puts the caret at the start of line `line` and shows it.
    void GoToLine(int32_t line);

    // "MWFF" and "MWFS"; IPAGothic when the family is missing.
    void SetFontFamilyAndSize();
    // "WdWp": lines wrap at the view's width, or scroll sideways.
    void SetWordWrap();

    // What the find panel searches and replaces: the list, in bytes.
    std::string SearchedText() const override { return Text(); }
    TTextRange SelectedRange() const override;
    void ShowFound(TTextRange range) override;
    bool CanReplace() const override { return !isReadOnly(); }
    void ReplaceRanges(const std::vector<TTextRange>& ranges, const std::string& replacement) override;
    QWidget* TargetWidget() override { return this; }
    // Typed or pasted into the find panel, a plane-15 character is text, as in a paste.
    std::string FromField(const std::string& typed) const override;
    std::string ForField(const std::string& held) const override;

    // The characters that stand for codes of the list's file (document/ListCodes.h)
    // are drawn as `glyph` gives them (〓 for most), in a color of their own on a tinted
    // ground, so that none is taken for the character it shows.
    void SetStandInGlyph(std::function<QString(uint32_t code)> glyph);
    // The code of the stand-in at the caret: the character after it, else the one
    // before it. Nothing when neither is one.
    std::optional<uint32_t> StandInAtCaret() const;

    // 'UNDO', 'REDO', 'clr', 'CCUT', 'COPY', 'PSTE' and 'SALL'; false for any other code.
    bool EditCommand(const platform::Message& message);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Copy, cut, drag and paste carry the text exactly, as the list holds it, except
    // that the line feed is the only line separator: in pasted or dropped text CR LF
    // and a lone CR become line feeds, as a list file read makes them, and a
    // byte-order mark that opens it is dropped. Anything but plain text (an image, a URL list, nothing) pastes
    // nothing. Stand-ins go only from the editor to an editor: other programs get the
    // plane-15 characters the editor holds as themselves, and a plane-15 character
    // from another program is text (document/ListCodes.h).
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The first place for the caret: 1 after a leading byte-order mark, else 0.
    int FirstPosition() const;
    void KeepCaretAfterMark();
    // Backspace or a word deleted backwards, kept from reaching before the first
    // place: true when the key has been dealt with here.
    bool TakeBackwardDeletion(QKeyEvent* event);

    // Compares the text with the saved one after a change.
    void FollowTextChange();
    void SetModifiedFlag(bool modified);

    bool mModified = false;
    bool mSettingText = false;
    std::optional<std::string> mSavedText;
    std::function<void(bool)> mModifiedFollower;
    std::function<QString(uint32_t)> mStandInGlyph;
    QSyntaxHighlighter* mStandInWidths = nullptr;
};

// UTF-8 byte offsets and UTF-16 positions in `text`.
int32_t utf8_offset_of(const QString& text, int utf16Position);
int utf16_position_of(const QString& text, int32_t utf8Offset);
