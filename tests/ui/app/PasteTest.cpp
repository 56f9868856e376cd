// Paste, middle-click and drop into the program editor, whatever the clipboard or the
// drag holds: the list keeps its text, gains only plain text, and the editor goes on.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <functional>

#include "ShellTesting.h"
#include "ui/app/AppMessages.h"
#include "ui/app/KivoBasicWindow.h"

namespace {

using namespace shell_testing;

constexpr const char* kList = "10 PRINT 1\n";

struct ClipboardCase {
    const char* name;
    // The clipboard's content; null: the clipboard has no owner.
    std::function<QMimeData*()> content;
    std::string list;  // the list after a paste at its end
};

// Builds a new QMimeData, lets `fill` set its formats and hands it over unowned: the clipboard
// takes it through setMimeData, and the drop test wraps it in a unique_ptr.
QMimeData* mime_with(const std::function<void(QMimeData*)>& fill)
{
    auto* mime = new QMimeData;
    fill(mime);
    return mime;
}

// Built once, before any test runs: appends 28-byte lines until the text reaches 10 MiB, so 374492
// lines give 10485776 bytes, the first multiple of 28 at or above 10485760.
const std::string kTenMegabytes = [] {
    std::string text;
    while (text.size() < 10 * 1024 * 1024) text += "20 PRINT \"0123456789ABCDEF\"\n";
    return text;
}();

// Each call gives fresh cases, and each `content` builds a new QMimeData on each call, so no two
// pastes share one object.
std::vector<ClipboardCase> clipboard_cases()
{
    return {
        {"no owner", nullptr, kList},
        {"nothing at all", [] { return new QMimeData; }, kList},
        {"empty text", [] { return mime_with([](QMimeData* m) { m->setText(QString()); }); }, kList},
        {"only an image",
         [] {
             return mime_with([](QMimeData* m) {
                 QImage image(4, 4, QImage::Format_RGB32);
                 image.fill(Qt::red);
                 m->setImageData(image);
             });
         },
         kList},
        // Qt reads a URL list as its text.
        {"only a URL list",
         [] { return mime_with([](QMimeData* m) { m->setUrls({QUrl::fromLocalFile("/tmp/a.bas")}); }); },
         std::string(kList) + "file:///tmp/a.bas"},
        {"only HTML", [] { return mime_with([](QMimeData* m) { m->setHtml("<b>20 END</b>"); }); }, kList},
        {"text with CR LF and a lone CR",
         [] { return mime_with([](QMimeData* m) { m->setText("20 A\r\n30 B\r40 C"); }); },
         std::string(kList) + "20 A\n30 B\n40 C"},
        {"text that begins with a byte-order mark",
         [] { return mime_with([](QMimeData* m) { m->setText(QStringLiteral(u"\uFEFF20 END")); }); },
         std::string(kList) + "20 END"},
        {"a byte-order mark inside the text",
         [] { return mime_with([](QMimeData* m) { m->setText(QStringLiteral(u"20 A\uFEFFB")); }); },
         std::string(kList) + "20 A\uFEFFB"},
        {"10 MB of text",
         [] { return mime_with([](QMimeData* m) { m->setText(QString::fromStdString(kTenMegabytes)); }); },
         kList + kTenMegabytes},
    };
}

// Each test gets a shown window whose editor has the focus, so that key clicks reach it.
class Paste : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        window = std::make_unique<TKivoBasicWindow>(platform::Rect{10, 30, 509, 329});
        window->Show();
        text = window->BasicView()->TextView();
        text->setFocus();
    }
    void TearDown() override
    {
        // The clipboard belongs to the whole process; clearing it keeps a case's content from
        // reaching the next test.
        QGuiApplication::clipboard()->clear();
        window.reset();
        ShellFixture::TearDown();
    }
    void StartList()
    {
        // Clearing the modified flag lets the later IsModified check see only what the paste
        // changed.
        text->SetText(kList);
        text->SetModified(false);
        // With the caret at the end, any pasted text is appended, which is why each expected list
        // is kList followed by the plain text.
        text->Select(static_cast<int32_t>(std::string(kList).size()), static_cast<int32_t>(std::string(kList).size()));
    }
    static void FillClipboard(const ClipboardCase& c)
    {
        // A null `content` stands for a clipboard with no owner, which clear() leaves behind.
        if (c.content)
            QGuiApplication::clipboard()->setMimeData(c.content());
        else
            QGuiApplication::clipboard()->clear();
    }

    std::unique_ptr<TKivoBasicWindow> window;
    TEditTxtView* text = nullptr;
};

TEST_F(Paste, EveryClipboardStatePastesOnlyItsPlainText)
{
    // Two ways reach the same paste: the editor's own shortcut, and the menu command, which is
    // posted and so runs only once processEvents delivers it.
    const std::vector<std::pair<const char*, std::function<void(TEditTxtView*, TKivoBasicWindow*)>>> ways = {
        {"Ctrl+V",
         [](TEditTxtView* view, TKivoBasicWindow*) { QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier); }},
        {"Edit > Paste",
         [](TEditTxtView*, TKivoBasicWindow* w) {
             w->PostMessage(kPasteMessage, w->BasicView());
             QApplication::processEvents();
         }},
    };
    for (const ClipboardCase& c : clipboard_cases()) {
        for (const auto& [way, paste] : ways) {
            StartList();
            FillClipboard(c);
            paste(text, window.get());
            // Compared with == rather than EXPECT_EQ, so that a mismatch in the 10 MB case prints
            // only the first 80 characters.
            EXPECT_TRUE(text->Text() == c.list) << c.name << " by " << way << ": " << text->Text().substr(0, 80);
            // The list counts as modified exactly when its text changed, so a case that pastes
            // nothing must leave the flag clear.
            EXPECT_EQ(text->IsModified(), c.list != kList) << c.name << " by " << way;
        }
    }
}

// The middle button pastes the selection clipboard, which this platform may not have.
TEST_F(Paste, AMiddleClickWithNoSelectionAnywhereKeepsTheList)
{
    StartList();
    // Both clipboards are emptied, so that neither can supply text to the middle click.
    QGuiApplication::clipboard()->clear(QClipboard::Selection);
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(text->viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(text->Text(), kList);
}

// A drop that carries no file inserts its plain text, if any.
TEST_F(Paste, ADropInsertsOnlyPlainText)
{
    for (const ClipboardCase& c : clipboard_cases()) {
        // The no-owner case has no data to drop, so it is skipped.
        if (!c.content) continue;
        StartList();
        // No clipboard takes this object, so it is owned here; the events only borrow it.
        std::unique_ptr<QMimeData> mime(c.content());
        // A file dropped from outside opens as a list, which is not this test's.
        if (mime->hasUrls()) continue;
        // Dropping at the caret, which is at the list's end, lets each drop share its expected
        // text with the paste cases.
        const QPoint end = text->cursorRect().center();
        // The viewport must accept the drag on entering, or the drop that follows is not delivered
        // to it.
        QDragEnterEvent enter(end, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(text->viewport(), &enter);
        QDropEvent drop(QPointF(end), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(text->viewport(), &drop);
        EXPECT_TRUE(text->Text() == c.list) << c.name << ": " << text->Text().substr(0, 80);
    }
}

}  // namespace
