#include "ui/app/EditTxtView.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "document/ListCodes.h"
#include "foundation/Common.h"
#include "ui/app/AppMessages.h"
#include "ui/guibase/ExactText.h"
#include "ui/guibase/FontFallback.h"

namespace {

// A byte-order mark as the editor holds it.
constexpr char16_t kByteOrderMarkChar = 0xFEFF;

// UTF-8 bytes of the UTF-16 unit at `i` (a surrogate pair counts whole at its first unit).
int utf8_bytes_at(const QString& text, int i)
{
    const char16_t unit = text.at(i).unicode();
    if (unit < 0x80) return 1;
    if (unit < 0x800) return 2;
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode()))
        return 4;
    if (QChar::isLowSurrogate(unit) && i > 0 && QChar::isHighSurrogate(text.at(i - 1).unicode())) return 0;
    return 3;
}

// The code whose stand-in starts at `i` of `text`, if one does.
std::optional<uint32_t> stand_in_at(const QString& text, qsizetype i)
{
    if (i < 0 || i + 1 >= text.size()) return std::nullopt;
    const QChar high = text.at(i);
    const QChar low = text.at(i + 1);
    if (!high.isHighSurrogate() || !low.isLowSurrogate()) return std::nullopt;
    const char32_t c = QChar::surrogateToUcs4(high, low);
    if (!is_list_code_char(c)) return std::nullopt;
    return static_cast<uint32_t>(c - kListCodeFirst);
}

// The editor's own copies: the text as the editor holds it.
constexpr const char* kListTextMime = "application/x-kivo-basic-list-text";

// The ground of a stand-in, and of a selected one.
const QColor kStandInGround(0xFF, 0xD8, 0x9C);
const QColor kStandInSelectedGround(0xE0, 0x98, 0x40);
const QColor kStandInInk(0x80, 0x30, 0x00);
// Each stand-in is framed, so that stand-ins side by side count apart.
const QColor kStandInFrame(0xD0, 0x90, 0x50);

// Widens each stand-in to the width of 〓, which is drawn over it: the font has no
// glyph for the private character it is, and would give it the narrow box of one.
class TStandInWidths : public QSyntaxHighlighter {
public:
    explicit TStandInWidths(QTextDocument* document) : QSyntaxHighlighter(document) {}

protected:
    void highlightBlock(const QString& text) override
    {
        std::optional<qreal> extra;
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (!stand_in_at(text, i)) continue;
            if (!extra) {
                const QFontMetricsF metrics(document()->defaultFont());
                extra = std::max<qreal>(0, metrics.horizontalAdvance(QStringLiteral("\u3013")) -
                                               metrics.horizontalAdvance(text.mid(i, 2)));
            }
            QTextCharFormat format;
            format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            format.setFontLetterSpacing(*extra);
            setFormat(static_cast<int>(i), 2, format);
            ++i;
        }
    }
};

}  // namespace

int32_t utf8_offset_of(const QString& text, int utf16Position)
{
    const int end = std::clamp(utf16Position, 0, static_cast<int>(text.size()));
    int32_t bytes = 0;
    for (int i = 0; i < end; ++i) bytes += utf8_bytes_at(text, i);
    return bytes;
}

int utf16_position_of(const QString& text, int32_t utf8Offset)
{
    int32_t bytes = 0;
    int i = 0;
    while (i < text.size()) {
        const int size = utf8_bytes_at(text, i);
        if (bytes + size > utf8Offset) break;
        bytes += size;
        i += size == 4 ? 2 : 1;
    }
    return i;
}

TEditTxtView::TEditTxtView(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("EditTxtView"));
    setTabChangesFocus(false);
    QObject::connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (!mSettingText && (removed > 0 || added > 0)) FollowTextChange();
    });
    // What is typed after a stand-in of ExactText must not take its mark. With a
    // selection the format would be put on the selected text itself, taking the mark
    // off a selected stand-in: the caret gets its format once the selection is gone,
    // also when it goes without the caret moving.
    const auto dropTypedMark = [this] {
        if (textCursor().hasSelection()) return;
        QTextCharFormat typed = currentCharFormat();
        if (drop_stand_in_mark(&typed)) setCurrentCharFormat(typed);
    };
    QObject::connect(this, &QPlainTextEdit::cursorPositionChanged, this, dropTypedMark);
    QObject::connect(this, &QPlainTextEdit::selectionChanged, this, dropTypedMark);
    QObject::connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { KeepCaretAfterMark(); });
    QObject::connect(this, &QPlainTextEdit::selectionChanged, this, [this] { KeepCaretAfterMark(); });
    mStandInWidths = new TStandInWidths(document());
    SetFontFamilyAndSize();
    SetWordWrap();
}

void TEditTxtView::SetModified(bool modified)
{
    if (!modified) mSavedText = Text();
    SetModifiedFlag(modified);
}

void TEditTxtView::FollowTextChange()
{
    // Undo, or typing the same again, can bring back the text last saved.
    SetModifiedFlag(!mSavedText || Text() != *mSavedText);
}

void TEditTxtView::SetModifiedFlag(bool modified)
{
    if (modified == mModified) return;
    mModified = modified;
    if (mModifiedFollower) mModifiedFollower(modified);
}

int TEditTxtView::FirstPosition() const
{
    return document()->characterAt(0) == QChar(kByteOrderMarkChar) ? 1 : 0;
}

void TEditTxtView::KeepCaretAfterMark()
{
    const int first = FirstPosition();
    QTextCursor cursor = textCursor();
    if (cursor.anchor() >= first && cursor.position() >= first) return;
    const int position = std::max(cursor.position(), first);
    cursor.setPosition(std::max(cursor.anchor(), first));
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

bool TEditTxtView::TakeBackwardDeletion(QKeyEvent* event)
{
    const int first = FirstPosition();
    QTextCursor cursor = textCursor();
    if (first == 0 || cursor.hasSelection()) return false;
    if (event->matches(QKeySequence::DeleteStartOfWord)) {
        cursor.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        if (cursor.position() >= first) return false;
        cursor.setPosition(first, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        setTextCursor(cursor);
        return true;
    }
    // Backspace right after the mark has nothing of the list before it.
    return event->key() == Qt::Key_Backspace && cursor.position() <= first;
}

std::string TEditTxtView::Text() const
{
    return exact_to_utf8(exact_text(document()));
}

void TEditTxtView::SetText(const std::string& text)
{
    mSettingText = true;
    // The caller says whether this is the text saved (SetModified(false)).
    mSavedText.reset();
    // A new text is not an edit that Undo could take back.
    document()->setUndoRedoEnabled(false);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    insert_exact_text(all, exact_from_utf8(text));
    document()->setUndoRedoEnabled(true);
    moveCursor(QTextCursor::Start);
    mSettingText = false;
}

int32_t TEditTxtView::TextLength() const
{
    return static_cast<int32_t>(Text().size());
}

int32_t TEditTxtView::CaretOffset() const
{
    return utf8_offset_of(exact_text(document()), textCursor().position());
}

void TEditTxtView::GetSelection(int32_t* start, int32_t* end) const
{
    const QString text = exact_text(document());
    const QTextCursor cursor = textCursor();
    if (start) *start = utf8_offset_of(text, cursor.selectionStart());
    if (end) *end = utf8_offset_of(text, cursor.selectionEnd());
}

void TEditTxtView::Select(int32_t start, int32_t end)
{
    const QString text = exact_text(document());
    QTextCursor cursor(document());
    cursor.setPosition(utf16_position_of(text, start));
    cursor.setPosition(utf16_position_of(text, std::max(start, end)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

TTextRange TEditTxtView::SelectedRange() const
{
    TTextRange range;
    GetSelection(&range.start, &range.end);
    return range;
}

void TEditTxtView::ShowFound(TTextRange range)
{
    Select(range.start, range.end);
    ensureCursorVisible();
}

void TEditTxtView::ReplaceRanges(const std::vector<TTextRange>& ranges, const std::string& replacement)
{
    if (ranges.empty()) return;
    const QString text = exact_text(document());
    const QString with = exact_from_utf8(replacement);
    QTextCursor cursor(document());
    // The caret's place after the last replacement; a cursor moves with the edits made
    // before it, which come later, from the back.
    QTextCursor after(document());
    cursor.beginEditBlock();
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        cursor.setPosition(utf16_position_of(text, range->start));
        cursor.setPosition(utf16_position_of(text, range->end), QTextCursor::KeepAnchor);
        insert_exact_text(cursor, with);
        if (range == ranges.rbegin()) after.setPosition(cursor.position());
    }
    cursor.endEditBlock();
    setTextCursor(after);
    ensureCursorVisible();
}

std::string TEditTxtView::FromField(const std::string& typed) const
{
    return text_from_outside(typed);
}

std::string TEditTxtView::ForField(const std::string& held) const
{
    return text_for_outside(held);
}

int32_t TEditTxtView::LineAt(int32_t offset) const
{
    const std::string text = Text();
    const size_t end = std::min(static_cast<size_t>(std::max(offset, 0)), text.size());
    return static_cast<int32_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

int32_t TEditTxtView::OffsetAtLine(int32_t line) const
{
    const std::string text = Text();
    size_t at = 0;
    for (int32_t n = 0; n < line; ++n) {
        const size_t feed = text.find('\n', at);
        if (feed == std::string::npos) return static_cast<int32_t>(text.size());
        at = feed + 1;
    }
    return static_cast<int32_t>(at);
}

void TEditTxtView::GoToLine(int32_t line)
{
    const int32_t offset = OffsetAtLine(std::max(line, 0));
    Select(offset, offset);
    ensureCursorVisible();
}

void TEditTxtView::SetFontFamilyAndSize()
{
    QFont font(installed_font_family(QString::fromStdString(gPrefs.MainFontFamily())));
    font.setPointSizeF(std::max(1.0, static_cast<double>(gPrefs.MainFontSize.load())));
    // A new font lays the text out again; that is no change of the list.
    mSettingText = true;
    setFont(font);
    mStandInWidths->rehighlight();
    mSettingText = false;
}

void TEditTxtView::SetWordWrap()
{
    mSettingText = true;
    setLineWrapMode(gPrefs.WordWrap.load() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    mSettingText = false;
}

bool TEditTxtView::EditCommand(const platform::Message& message)
{
    switch (message.what) {
    case kUndoMessage: undo(); return true;
    case kRedoMessage: redo(); return true;
    case kClearMessage: textCursor().removeSelectedText(); return true;
    case kCutMessage: cut(); return true;
    case kCopyMessage: copy(); return true;
    case kPasteMessage: paste(); return true;
    case kSelectAllMessage:
        selectAll();
        KeepCaretAfterMark();
        return true;
    default: return false;
    }
}

QMimeData* TEditTxtView::createMimeDataFromSelection() const
{
    auto* mime = new QMimeData;
    const QString selected = exact_selected_text(textCursor());
    // Other programs get each plane-15 character as itself; a paste here gets the text
    // as the editor holds it, stand-ins and all.
    mime->setText(exact_from_utf8(text_for_outside(exact_to_utf8(selected))));
    mime->setData(QString::fromLatin1(kListTextMime), selected.toUtf8());
    return mime;
}

bool TEditTxtView::canInsertFromMimeData(const QMimeData* source) const
{
    return source != nullptr && source->hasText();
}

void TEditTxtView::insertFromMimeData(const QMimeData* source)
{
    // Only plain text goes into a list. The base class is never asked: with a
    // clipboard that no application owns, it reads data that is not there.
    if (!canInsertFromMimeData(source)) return;
    // Text from another program is text: a plane-15 character in it is no code of
    // the list (ListCodes.h).
    const bool ours = source->hasFormat(QString::fromLatin1(kListTextMime));
    QString text = ours ? QString::fromUtf8(source->data(QString::fromLatin1(kListTextMime)))
                        : exact_from_utf8(text_from_outside(exact_to_utf8(source->text())));
    // CR LF and a lone CR end a line, as in a list file read.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A byte-order mark that opens the text belongs to the file it came from.
    if (text.startsWith(QChar(kByteOrderMarkChar))) text.remove(0, 1);
    if (text.isEmpty()) return;
    QTextCursor cursor = textCursor();
    insert_exact_text(cursor, text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TEditTxtView::keyPressEvent(QKeyEvent* event)
{
    // A letter typed with Alt belongs to the menus and never lands in the list, also
    // when no menu has it.
    const Qt::KeyboardModifiers held = event->modifiers();
    if ((held & Qt::AltModifier) && !(held & Qt::ControlModifier) && !event->text().isEmpty() &&
        event->text().front().isPrint()) {
        event->ignore();
        return;
    }
    // Deleting backwards from the head of the first line would take the list's
    // byte-order mark, which nobody sees: it stops after the mark.
    if (TakeBackwardDeletion(event)) return;
    // A character of plane 15 or 16 typed is text, as a pasted one is (ListCodes.h).
    const std::string typed = exact_to_utf8(event->text());
    if (!typed.empty() && static_cast<unsigned char>(typed[0]) >= 0x20 &&
        typed.find_first_of("\xF3\xF4") != std::string::npos) {
        const std::string asText = text_from_outside(typed);
        if (asText != typed) {
            QTextCursor cursor = textCursor();
            insert_exact_text(cursor, exact_from_utf8(asText));
            setTextCursor(cursor);
            ensureCursorVisible();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
    KeepCaretAfterMark();
}

void TEditTxtView::SetStandInGlyph(std::function<QString(uint32_t code)> glyph)
{
    mStandInGlyph = std::move(glyph);
    viewport()->update();
}

std::optional<uint32_t> TEditTxtView::StandInAtCaret() const
{
    const QTextCursor cursor = textCursor();
    const QString line = cursor.block().text();
    const int at = cursor.positionInBlock();
    if (const std::optional<uint32_t> after = stand_in_at(line, at)) return after;
    return stand_in_at(line, at - 2);
}

void TEditTxtView::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    const QTextCursor cursor = textCursor();
    const int selectionStart = cursor.selectionStart();
    const int selectionEnd = cursor.selectionEnd();
    const QPointF offset = contentOffset();
    const int bottom = viewport()->rect().bottom();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF blockRect = blockBoundingGeometry(block).translated(offset);
        if (blockRect.top() > bottom) break;
        const QString text = block.text();
        if (!block.isVisible()) continue;
        QTextLayout* layout = block.layout();
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            const std::optional<uint32_t> code = stand_in_at(text, i);
            if (!code) continue;
            const QTextLine line = layout->lineForTextPosition(static_cast<int>(i));
            if (!line.isValid()) continue;
            const qreal left = line.cursorToX(static_cast<int>(i));
            const qreal right = line.cursorToX(static_cast<int>(i + 2));
            const QRectF cell(blockRect.left() + layout->position().x() + std::min(left, right),
                              blockRect.top() + layout->position().y() + line.y(), std::abs(right - left),
                              line.height());
            const int position = block.position() + static_cast<int>(i);
            const bool selected = position >= selectionStart && position < selectionEnd;
            painter.fillRect(cell, selected ? kStandInSelectedGround : kStandInGround);
            painter.setPen(kStandInFrame);
            painter.drawRect(cell.adjusted(0.5, 0.5, -0.5, -0.5));
            painter.setPen(kStandInInk);
            painter.setFont(font());
            const QString glyph = mStandInGlyph ? mStandInGlyph(*code) : QStringLiteral("\u3013");
            painter.drawText(cell, Qt::AlignCenter, glyph);
            ++i;
        }
    }
}
