#include "ui/widgets/StatusNote.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Locale.h"

TStatusNote::TStatusNote(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    // A note cut to its lines shows its beginning, which says what it names; centred, its
    // first line went up out of sight.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The key works wherever the keyboard is in the label's window, while the label shows
    // and, as a click, where the note does not fit.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), this);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, this, [this] {
        if (Cut()) ShowWholeNote();
    });
    FollowText();
}

bool TStatusNote::Cut() const
{
    const QMargins margins = contentsMargins();
    const int width = std::max(1, this->width() - margins.left() - margins.right());
    const QRect needed = fontMetrics().boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text());
    return needed.height() > kShownLines * fontMetrics().lineSpacing();
}

QDialog* TStatusNote::ShowWholeNote()
{
    if (text().trimmed().isEmpty()) return nullptr;
    if (!mWholeNote) {
        mWholeNote = new QDialog(window());
        mWholeNote->setObjectName(QStringLiteral("WholeNote"));
        mWholeNote->setWindowTitle(QString::fromStdString(platform::get_string("Note")));
        auto* layout = new QVBoxLayout(mWholeNote);
        auto* shown = new QPlainTextEdit(mWholeNote);
        shown->setObjectName(QStringLiteral("WholeNoteText"));
        shown->setReadOnly(true);
        layout->addWidget(shown);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, mWholeNote);
        QObject::connect(buttons, &QDialogButtonBox::rejected, mWholeNote, &QDialog::reject);
        layout->addWidget(buttons);
        mWholeNote->resize(640, 360);
    }
    mWholeNote->findChild<QPlainTextEdit*>(QStringLiteral("WholeNoteText"))->setPlainText(text().trimmed());
    mWholeNote->show();
    mWholeNote->raise();
    mWholeNote->activateWindow();
    return mWholeNote;
}

void TStatusNote::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && Cut()) {
        ShowWholeNote();
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void TStatusNote::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    FollowText();
}

bool TStatusNote::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    // QLabel::setText is no virtual: a new text shows as an update of the label. The text
    // is laid out again only when it changed, not at every paint.
    const QEvent::Type type = event->type();
    if (type == QEvent::FontChange || type == QEvent::ContentsRectChange ||
        (type == QEvent::Paint && text() != mFollowedText))
        FollowText();
    return handled;
}

void TStatusNote::FollowText()
{
    mFollowedText = text();
    const QMargins margins = contentsMargins();
    const int most = kShownLines * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
    if (maximumHeight() != most) setMaximumHeight(most);
    const bool cut = Cut();
    const QString tip =
        cut ? QString::fromStdString(platform::get_string("Click, or press Ctrl+Shift+N, for the whole note"))
            : QString();
    if (toolTip() != tip) setToolTip(tip);
    const Qt::CursorShape shape = cut ? Qt::PointingHandCursor : Qt::ArrowCursor;
    if (cursor().shape() != shape) setCursor(shape);
}
