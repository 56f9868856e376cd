// The main window's status line keeps a long note to a few lines, the list keeping its
// rows, and shows its whole text on a click or Ctrl+Shift+N; a short note takes the
// lines it needs and a click on it opens nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "ui/widgets/StatusNote.h"

namespace {

// A window as wide as the main window at its first size, the note below a filler.
struct TNoteWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TStatusNote* note = nullptr;

    TNoteWindow()
    {
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(new QWidget(window.get()), 1);
        note = new TStatusNote(window.get());
        layout->addWidget(note, 0);
        window->resize(1000, 700);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
};

QString long_note()
{
    QString note = "Words read two ways:";
    for (int line = 10; line <= 20000; line += 10)
        note += QString(" TOTAL (line %1) is read as TO TAL, not TOTAL;").arg(line);
    return note;
}

int lines_of(const TStatusNote* note)
{
    return note->height() / note->fontMetrics().lineSpacing();
}

QDialog* whole_note_shown(const QWidget* window)
{
    auto* dialog = window->findChild<QDialog*>(QStringLiteral("WholeNote"));
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

TEST(StatusNote, ALongNoteKeepsToAFewLinesAndAClickShowsItWhole)
{
    TNoteWindow shown;
    shown.note->setText(long_note());
    QApplication::processEvents();
    EXPECT_LE(lines_of(shown.note), TStatusNote::kShownLines);
    EXPECT_GE(lines_of(shown.note), 1);
    EXPECT_TRUE(shown.note->Cut());
    EXPECT_FALSE(shown.note->toolTip().isEmpty());

    QTest::mouseClick(shown.note, Qt::LeftButton);
    QDialog* whole = whole_note_shown(shown.window.get());
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->findChild<QPlainTextEdit*>()->toPlainText(), long_note());
    whole->reject();
    EXPECT_EQ(whole_note_shown(shown.window.get()), nullptr);
}

// A cut note shows its beginning, where it says what it names: its first line is drawn
// where a note of only that line draws it, not pushed up out of the label.
TEST(StatusNote, ACutNoteShowsItsFirstLinesWhole)
{
    TNoteWindow cut;
    cut.note->setText(long_note());
    TNoteWindow first;
    first.note->setText("Words read two ways:");
    QApplication::processEvents();
    ASSERT_TRUE(cut.note->Cut());
    const int top = cut.note->contentsMargins().top();
    const QRect firstLine(0, top, cut.note->width() / 8, cut.note->fontMetrics().lineSpacing());
    const QImage cutShown = cut.note->grab(firstLine).toImage();
    const QImage firstShown = first.note->grab(firstLine).toImage();
    EXPECT_EQ(cutShown, firstShown);
}

TEST(StatusNote, CtrlShiftNShowsTheWholeNote)
{
    TNoteWindow shown;
    shown.note->setText(long_note());
    shown.window->activateWindow();
    QApplication::processEvents();
    QTest::keyClick(shown.window.get(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QDialog* whole = whole_note_shown(shown.window.get());
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->findChild<QPlainTextEdit*>()->toPlainText(), long_note());
    QTest::keyClick(whole, Qt::Key_Escape);
    EXPECT_EQ(whole_note_shown(shown.window.get()), nullptr);
}

// The key opens nothing where a click would not: a note that fits, or one not shown.
TEST(StatusNote, CtrlShiftNOpensNothingForANoteThatFitsOrIsHidden)
{
    TNoteWindow shown;
    shown.note->setText("Keywords are read inside QIMPX (line 10) in 1 crunched statement");
    shown.window->activateWindow();
    QApplication::processEvents();
    QTest::keyClick(shown.window.get(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(whole_note_shown(shown.window.get()), nullptr);

    shown.note->setText(long_note());
    shown.note->hide();
    QApplication::processEvents();
    QTest::keyClick(shown.window.get(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(whole_note_shown(shown.window.get()), nullptr);
}

TEST(StatusNote, AShortNoteShowsWholeWhereItStands)
{
    TNoteWindow shown;
    shown.note->setText("Keywords are read inside QIMPX (line 10) in 1 crunched statement");
    QApplication::processEvents();
    EXPECT_FALSE(shown.note->Cut());
    EXPECT_TRUE(shown.note->toolTip().isEmpty());
    QTest::mouseClick(shown.note, Qt::LeftButton);
    EXPECT_EQ(whole_note_shown(shown.window.get()), nullptr);
}

}  // namespace
