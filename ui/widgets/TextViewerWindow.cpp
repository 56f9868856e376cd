#include "ui/widgets/TextViewerWindow.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QShortcut>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ui/guibase/FontFallback.h"
#include "ui/widgets/FindPanel.h"

namespace {

// The window's first size: about 80 columns of the read-me, and room for 40 lines.
constexpr float kViewerWidth = 720;
constexpr float kViewerHeight = 640;

int32_t utf8_offset(const QString& text, int position)
{
    return static_cast<int32_t>(text.left(position).toUtf8().size());
}

int utf16_position(const QByteArray& utf8, int32_t offset)
{
    return static_cast<int>(QString::fromUtf8(utf8.left(offset)).size());
}

}  // namespace

TViewerTextView::TViewerTextView(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("ViewerText"));
    setReadOnly(true);
    // The caret shows where Find goes on from, and the arrow keys move it.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({font.family(), QString::fromLatin1(kFontFallbackFamily)});
    setFont(font);
}

std::string TViewerTextView::SearchedText() const
{
    return toPlainText().toStdString();
}

TTextRange TViewerTextView::SelectedRange() const
{
    const QString text = toPlainText();
    const QTextCursor cursor = textCursor();
    return {utf8_offset(text, cursor.selectionStart()), utf8_offset(text, cursor.selectionEnd())};
}

void TViewerTextView::ShowFound(TTextRange range)
{
    const QByteArray utf8 = toPlainText().toUtf8();
    QTextCursor cursor(document());
    cursor.setPosition(utf16_position(utf8, range.start));
    cursor.setPosition(utf16_position(utf8, range.end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

TTextViewerWindow::TTextViewerWindow()
    : TBasicWindow(platform::Rect{0, 0, kViewerWidth - 1, kViewerHeight - 1}, ""), mTextView(new TViewerTextView(this)),
      mFindPanel(new TFindPanel(mTextView, this))
{
    setObjectName(QStringLiteral("TextViewerWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(mTextView, 1);
    layout->addWidget(mFindPanel, 0);
    const auto key = [this](QKeySequence keys, auto action) {
        QObject::connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
    };
    key(QKeySequence::Find, [this] { mFindPanel->OpenFind(); });
    key(QKeySequence(Qt::Key_F3), [this] { mFindPanel->FindNext(); });
    key(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { mFindPanel->FindPrevious(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_W), [this] { Hide(); });
    IntelligentCentering();
}

bool TTextViewerWindow::ShowFile(const std::string& path, const std::string& title)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (!file || file.bad()) return false;
    mTextView->setPlainText(QString::fromUtf8(bytes.str()));
    mTextView->moveCursor(QTextCursor::Start);
    setWindowTitle(QString::fromStdString(title));
    Appear();
    mTextView->setFocus(Qt::OtherFocusReason);
    return true;
}

void TTextViewerWindow::LanguageChanged()
{
    mFindPanel->SetLabels();
}

void TTextViewerWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Hide();
        return;
    }
    TBasicWindow::keyPressEvent(event);
}
