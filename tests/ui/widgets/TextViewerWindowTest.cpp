// The read-only text window of the help texts and the printer output: it shows a file
// read anew each time, searches it by keys, offers no Replace, and a file it cannot
// read leaves it as it was.

#include "ui/widgets/TextViewerWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <fstream>
#include <utility>
#include <vector>

#include "tests/TestPaths.h"
#include "ui/widgets/FindPanel.h"

namespace {

class TextViewer : public ::testing::Test {
protected:
    std::string Write(const char* name, const std::string& text)
    {
        const std::string path = folder.filePath(QString::fromLatin1(name)).toStdString();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    }

    QTemporaryDir folder;
    TTextViewerWindow window;
};

TEST_F(TextViewer, ShowsTheFileAndSearchesItByKeys)
{
    const std::string text = "Help\nEdit > Find (Ctrl+F)\nfind again\n\u691C\u7D22\n";
    ASSERT_TRUE(window.ShowFile(Write("help.txt", text), "Help - Kivo-BASIC"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.windowTitle(), "Help - Kivo-BASIC");
    EXPECT_EQ(window.TextView()->SearchedText(), text);
    ASSERT_EQ(QApplication::focusWidget(), window.TextView());

    Press(Qt::Key_F, Qt::ControlModifier);
    TFindPanel* panel = window.FindPanel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->ReplaceShown());
    ASSERT_EQ(QApplication::focusWidget(), panel->SearchField());
    QTest::keyClicks(panel->SearchField(), QStringLiteral("find"));
    Press(Qt::Key_Return);
    EXPECT_EQ(window.TextView()->SelectedRange(), (TTextRange{12, 16}));
    Press(Qt::Key_F3);
    EXPECT_EQ(window.TextView()->SelectedRange(), (TTextRange{26, 30}));
    Press(Qt::Key_F3);
    EXPECT_EQ(window.TextView()->SelectedRange(), (TTextRange{12, 16}));
    EXPECT_EQ(panel->Note(), "Passed the end; searched on from the top.");

    // Kanji are found by their place in the text's bytes.
    panel->SearchField()->setText(QStringLiteral("\u7D22"));
    Press(Qt::Key_Return);
    EXPECT_EQ(window.TextView()->SelectedRange(), (TTextRange{40, 43}));
    EXPECT_EQ(window.TextView()->textCursor().selectedText(), QStringLiteral("\u7D22"));

    Press(Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window.TextView());
    EXPECT_FALSE(window.isHidden());
    Press(Qt::Key_Escape);
    EXPECT_TRUE(window.isHidden());
    EXPECT_EQ(window.TextView()->SearchedText(), text) << "read-only";
}

// A Markdown page shows formatted; its links go to its headings, to the files it names
// (where the link leads, else by name beside the page) and say so of a file missing.
TEST_F(TextViewer, AMarkdownPageShowsFormattedAndItsLinksLeadOn)
{
    std::string page = "# Guide\n\nSee [the end](#the-last-part), [other](../docs/other.md#more), [gone](gone.md).\n\n";
    std::string lines;
    for (int line = 0; line < 200; ++line) lines += "Line " + std::to_string(line) + ".\n\n";
    page += lines;
    page += "## The \"last\" part\n\nThe end.\n\n" + lines;
    const std::string path = Write("guide.md", page);
    Write("other.md", "# Other page\n\n" + lines + "## More\n\nmore text\n\n" + lines);
    ASSERT_TRUE(window.ShowFile(path, "User Guide - Kivo-BASIC"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TViewerTextView* view = window.TextView();
    EXPECT_TRUE(view->toPlainText().startsWith(QStringLiteral("Guide\nSee the end, other, gone.")));
    EXPECT_EQ(view->document()->begin().blockFormat().headingLevel(), 1);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);

    const auto topLine = [&] { return view->cursorForPosition(QPoint(4, 4)).block().text(); };
    window.FollowLink(QUrl(QStringLiteral("#the-last-part")));
    EXPECT_EQ(topLine(), QStringLiteral("The \"last\" part"));

    window.FollowLink(QUrl(QStringLiteral("../docs/other.md#more")));
    EXPECT_TRUE(view->toPlainText().startsWith(QStringLiteral("Other page")));
    EXPECT_EQ(window.windowTitle(), "other.md - Kivo-BASIC");
    EXPECT_EQ(topLine(), QStringLiteral("More"));

    ASSERT_TRUE(window.ShowFile(path, "User Guide - Kivo-BASIC"));
    QString told;
    QTimer::singleShot(100, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                told = box->text();
                box->done(0);
            }
    });
    window.FollowLink(QUrl(QStringLiteral("gone.md")));
    EXPECT_TRUE(told.contains(QStringLiteral("gone.md"))) << told.toStdString();
    EXPECT_EQ(window.windowTitle(), "User Guide - Kivo-BASIC") << "the page stays";
}

// Every link of the user guide to one of its headings leads there, and the whole guide
// shows (the tables' "<br>" once cut it short).
TEST_F(TextViewer, TheUserGuidesLinksLeadToItsHeadings)
{
    ASSERT_TRUE(window.ShowFile(test_paths::InSource("docs/user-guide.md"), "User Guide - Kivo-BASIC"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TViewerTextView* view = window.TextView();
    // Letters and digits only, in lower case: a heading's text and its link's name alike.
    const auto letters = [](const QString& text) {
        QString kept;
        for (QChar c : text)
            if (c.isLetterOrNumber()) kept += c.toLower();
        return kept;
    };
    std::vector<QString> links;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
        for (auto part = block.begin(); !part.atEnd(); ++part) {
            const QTextCharFormat format = part.fragment().charFormat();
            if (format.isAnchor() && format.anchorHref().startsWith(u'#')) links.push_back(format.anchorHref());
        }
    ASSERT_GE(links.size(), 13u);
    for (const QString& link : links) {
        window.FollowLink(QUrl(link));
        QTextBlock heading = view->document()->begin();
        while (heading.isValid() &&
               !(heading.blockFormat().headingLevel() > 0 && letters(heading.text()) == letters(link)))
            heading = heading.next();
        ASSERT_TRUE(heading.isValid()) << link.toStdString();
        const QRect shown = view->cursorRect(QTextCursor(heading));
        EXPECT_TRUE(view->viewport()->rect().contains(shown.center())) << link.toStdString();
    }
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("With the setting on, these are still accepted")));
}

TEST_F(TextViewer, AFileThatCannotBeReadLeavesTheWindowAsItWas)
{
    ASSERT_TRUE(window.ShowFile(Write("one.txt", "one\n"), "One"));
    window.Hide();
    EXPECT_FALSE(window.ShowFile(folder.filePath(QStringLiteral("missing.txt")).toStdString(), "Two"));
    EXPECT_FALSE(window.ShowFile(folder.path().toStdString(), "Two"));
    EXPECT_TRUE(window.isHidden());
    EXPECT_EQ(window.windowTitle(), "One");
    EXPECT_EQ(window.TextView()->SearchedText(), "one\n");
    // Read anew each time: a changed file shows its new text.
    ASSERT_TRUE(window.ShowFile(Write("one.txt", "changed\n"), "One"));
    EXPECT_EQ(window.TextView()->SearchedText(), "changed\n");
}

}  // namespace
