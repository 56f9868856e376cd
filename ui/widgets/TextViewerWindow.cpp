/*
 * Shows a text or Markdown file read-only, with a find panel under the text. ShowFile reads the
 * file, hands Markdown to the text browser after markdown_for_qt cleans it and NameHeadings makes
 * its headings anchors, and keeps the path and the title's tail. FollowLink resolves a clicked
 * link against that kept path: it shows another file in this same window, scrolls to an anchor, or
 * passes the link to the desktop. The text view is the find panel's target and converts between
 * Qt's UTF-16 positions and the UTF-8 byte offsets the panel uses.
 */
#include "ui/widgets/TextViewerWindow.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QShortcut>
#include <QTextBlock>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ui/guibase/Alert.h"
#include "ui/guibase/DesktopOpen.h"
#include "ui/guibase/FontFallback.h"
#include "ui/widgets/FindPanel.h"
#include "ui/widgets/logic/HeadingAnchors.h"

namespace {

// The window's first size: about 80 columns of the read-me, and room for 40 lines.
constexpr float kViewerWidth = 720;
constexpr float kViewerHeight = 640;

// UTF-8 byte length of the first `position` UTF-16 units: in "é a", position 1 gives 2.
int32_t utf8_offset(const QString& text, int position)
{
    return static_cast<int32_t>(text.left(position).toUtf8().size());
}

// The inverse of utf8_offset: offset 2 into "é a" gives 1.
int utf16_position(const QByteArray& utf8, int32_t offset)
{
    return static_cast<int>(QString::fromUtf8(utf8.left(offset)).size());
}

// Qt's Markdown reader counts every HTML tag that does not end in "/>" as one that a
// closing tag ends, and drops what follows an unclosed one: a page with "<br>" in a
// table cell or an HTML comment lost its rest. Comments show nothing, and "<br/>" is
// the same line break.
QString markdown_for_qt(QString text)
{
    // Non-greedy and across line ends, so "a<!--x-->b<!--y-->c" loses each comment separately and
    // becomes "abc", not just "ac".
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"),
                                            QRegularExpression::DotMatchesEverythingOption);
    text.remove(comment);
    text.replace(QStringLiteral("<br>"), QStringLiteral("<br/>"));
    return text;
}

}  // namespace

TViewerTextView::TViewerTextView(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("ViewerText"));
    setReadOnly(true);
    // The window follows the links itself.
    setOpenLinks(false);
    // The caret shows where Find goes on from, and the arrow keys move it.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse |
                            Qt::LinksAccessibleByKeyboard);
    setLineWrapMode(QTextEdit::WidgetWidth);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({font.family(), QString::fromLatin1(kFontFallbackFamily)});
    setFont(font);
}

std::string TViewerTextView::SearchedText() const
{
    // toStdString gives UTF-8, the encoding the range offsets below count in.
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
    // Both ends map back through the same bytes; the second setPosition keeps the anchor, which
    // selects the found text.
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
    // The text takes all spare height and the find panel only its own.
    layout->addWidget(mTextView, 1);
    layout->addWidget(mFindPanel, 0);
    const auto key = [this](QKeySequence keys, auto action) {
        QObject::connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
    };
    key(QKeySequence::Find, [this] { mFindPanel->OpenFind(); });
    key(QKeySequence(Qt::Key_F3), [this] { mFindPanel->FindNext(); });
    key(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { mFindPanel->FindPrevious(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_W), [this] { Hide(); });
    QObject::connect(mTextView, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { FollowLink(link); });
    IntelligentCentering();
}

bool TTextViewerWindow::ShowFile(const std::string& path, const std::string& title)
{
    std::error_code error;
    // The error_code form returns false instead of throwing for a missing path; a folder is
    // refused too.
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (!file || file.bad()) return false;
    const QString text = QString::fromUtf8(bytes.str());
    if (std::filesystem::path(path).extension() == ".md") {
        // Its pictures are found from its folder.
        mTextView->setSearchPaths({QString::fromStdString(std::filesystem::path(path).parent_path().string())});
        // setMarkdown replaces the document, so the headings are named afterwards, on the new
        // blocks.
        mTextView->setMarkdown(markdown_for_qt(text));
        NameHeadings();
    } else {
        mTextView->setPlainText(text);
    }
    mTextView->moveCursor(QTextCursor::Start);
    mShownPath = path;
    // "Guide - App" keeps " - App" for files opened from links; a title without " - " keeps
    // nothing.
    const size_t tail = title.rfind(" - ");
    mTitleTail = tail == std::string::npos ? "" : title.substr(tail);
    setWindowTitle(QString::fromStdString(title));
    Appear();
    mTextView->setFocus(Qt::OtherFocusReason);
    return true;
}

// Each heading is an anchor under the name the page's links give it.
void TTextViewerWindow::NameHeadings()
{
    // One THeadingAnchors for the whole page, so repeated headings are numbered in document order.
    THeadingAnchors anchors;
    for (QTextBlock block = mTextView->document()->begin(); block.isValid(); block = block.next()) {
        // A block's length counts its closing separator, so 1 means a heading with no text.
        if (block.blockFormat().headingLevel() == 0 || block.length() <= 1) continue;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorNames({QString::fromStdString(anchors.NameFor(block.text().toStdString()))});
        // Merging adds the anchor name without dropping the heading's format; scrollToAnchor finds
        // it by this name.
        cursor.mergeCharFormat(anchor);
    }
}

std::string TTextViewerWindow::LinkedFile(const std::string& target) const
{
    const std::filesystem::path folder = std::filesystem::path(mShownPath).parent_path();
    std::error_code error;
    // First the link's target relative to the shown file's folder ("../img/a.md" beside
    // "docs/x.md" is "img/a.md"), then just its file name in that folder ("docs/a.md").
    for (const std::filesystem::path& path :
         {(folder / target).lexically_normal(), folder / std::filesystem::path(target).filename()})
        if (std::filesystem::is_regular_file(path, error)) return path.string();
    return "";
}

void TTextViewerWindow::FollowLink(const QUrl& link)
{
    // Any scheme other than none or "file" goes to the desktop; nothing is loaded here.
    if (!link.scheme().isEmpty() && link.scheme() != QStringLiteral("file")) {
        open_with_desktop(link);
        return;
    }
    const std::string target = link.path().toStdString();
    // A pure "#anchor" link has an empty path and only scrolls.
    if (!target.empty()) {
        const std::string file = LinkedFile(target);
        // A read failure is reported like a missing file, and no anchor is followed after it.
        if (file.empty() || !ShowFile(file, std::filesystem::path(target).filename().string() + mTitleTail)) {
            const std::string text = "The file \"" + target + "\" cannot be found beside \"" + mShownPath + "\".";
            show_alert(windowTitle().toStdString().c_str(), text.c_str(), "OK", nullptr, nullptr, 0,
                       AlertType::Warning);
            return;
        }
    }
    // Runs after a newly shown file, so "guide.md#setup" scrolls in that page.
    if (link.hasFragment()) mTextView->scrollToAnchor(link.fragment());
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
