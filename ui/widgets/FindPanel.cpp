/*
 * A find-and-replace bar over a TFindTarget. Open shows it, optionally with the replace row, and
 * seeds the search field from a single-line selection. Find runs a TTextSearch built from the
 * field and the two check boxes, starting at the target's selection, and reports the outcome as a
 * note. ReplaceOne and ReplaceAll change the target through ReplaceRanges, converting the field
 * text with FromField. An event filter on every child handles Escape and Return, and keeps the
 * keyboard in a field when a button is reached by its letter.
 */
#include "ui/widgets/FindPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "platform/Locale.h"
#include "ui/guibase/AcceleratorLabels.h"
#include "ui/widgets/FindTarget.h"

namespace {

// clang-format off
const platform::CatalogueText kFindTexts[] = {
    {"@Find_Not_Found %Text%@",   "\"%Text%\" was not found."},
    {"@Find_Wrapped_To_Top@",     "Passed the end; searched on from the top."},
    {"@Find_Wrapped_To_Bottom@",  "Passed the start; searched on from the bottom."},
    {"@Find_Replaced_One@",       "Replaced 1 match."},
    {"@Find_Replaced %Num%@",     "Replaced %Num% matches."},
};
// clang-format on

void register_texts()
{
    // The static initializer runs add_catalogue_texts once, however many panels are made.
    static const bool registered = (platform::add_catalogue_texts(kFindTexts), true);
    (void)registered;
}

QString text_of(const char* key)
{
    return QString::fromStdString(platform::get_string(key));
}

// A control's label with its mnemonic letter shown in the user's format.
QString label_with_key(const char* key, const char* letter)
{
    return QString::fromStdString(
        menu_label_with_mnemonic(current_accelerator_format(), letter, platform::get_string(key)));
}

bool is_return(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

TFindPanel::TFindPanel(TFindTarget* target, QWidget* parent)
    : QWidget(parent), mTarget(target), mSearchLabel(new QLabel(this)), mSearchField(new QLineEdit(this)),
      mPreviousButton(new QPushButton(this)), mNextButton(new QPushButton(this)), mCloseButton(new QToolButton(this)),
      mReplaceLabel(new QLabel(this)), mReplaceField(new QLineEdit(this)), mReplaceButton(new QPushButton(this)),
      mReplaceAllButton(new QPushButton(this)), mMatchCase(new QCheckBox(this)), mWholeWords(new QCheckBox(this)),
      mNote(new QLabel(this))
{
    // The texts are registered before SetLabels or any note looks them up.
    register_texts();
    setObjectName(QStringLiteral("FindPanel"));
    mSearchField->setObjectName(QStringLiteral("FindText"));
    mReplaceField->setObjectName(QStringLiteral("ReplaceText"));
    mNote->setObjectName(QStringLiteral("FindNote"));
    // Plain text, so that a searched text containing markup is shown as typed.
    mNote->setTextFormat(Qt::PlainText);
    mSearchLabel->setBuddy(mSearchField);
    mReplaceLabel->setBuddy(mReplaceField);
    mCloseButton->setText(QStringLiteral("\u00D7"));
    mCloseButton->setAutoRaise(true);
    // The buttons act on click and on Space; Return stays with the fields.
    for (QPushButton* button : {mPreviousButton, mNextButton, mReplaceButton, mReplaceAllButton})
        button->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    grid->addWidget(mSearchLabel, 0, 0);
    grid->addWidget(mSearchField, 0, 1);
    grid->addWidget(mPreviousButton, 0, 2);
    grid->addWidget(mNextButton, 0, 3);
    grid->addWidget(mCloseButton, 0, 4);
    grid->addWidget(mReplaceLabel, 1, 0);
    grid->addWidget(mReplaceField, 1, 1);
    grid->addWidget(mReplaceButton, 1, 2);
    grid->addWidget(mReplaceAllButton, 1, 3);
    auto* options = new QHBoxLayout;
    options->addWidget(mMatchCase);
    options->addWidget(mWholeWords);
    options->addWidget(mNote, 1);
    // The options row spans all five columns under both rows.
    grid->addLayout(options, 2, 0, 1, 5);
    grid->setColumnStretch(1, 1);

    setTabOrder(mSearchField, mReplaceField);
    setTabOrder(mReplaceField, mPreviousButton);
    setTabOrder(mPreviousButton, mNextButton);
    setTabOrder(mNextButton, mReplaceButton);
    setTabOrder(mReplaceButton, mReplaceAllButton);
    setTabOrder(mReplaceAllButton, mMatchCase);
    setTabOrder(mMatchCase, mWholeWords);
    setTabOrder(mWholeWords, mCloseButton);

    QObject::connect(mPreviousButton, &QPushButton::clicked, this, [this] { FindPrevious(); });
    QObject::connect(mNextButton, &QPushButton::clicked, this, [this] { FindNext(); });
    QObject::connect(mReplaceButton, &QPushButton::clicked, this, [this] { ReplaceOne(); });
    QObject::connect(mReplaceAllButton, &QPushButton::clicked, this, [this] { ReplaceAll(); });
    QObject::connect(mCloseButton, &QToolButton::clicked, this, [this] { Close(); });
    // A note is about the search that was made; a new search text makes it stale.
    QObject::connect(mSearchField, &QLineEdit::textEdited, this, [this] { SetNote(std::string()); });
    // Only children that exist at this point get the filter.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    SetLabels();
    // The panel stays hidden until Open or Find shows it.
    hide();
}

void TFindPanel::SetLabels()
{
    mSearchLabel->setText(text_of("Find:"));
    mReplaceLabel->setText(text_of("Replace with:"));
    mPreviousButton->setText(text_of("Previous"));
    mNextButton->setText(text_of("Next"));
    mReplaceButton->setText(text_of("Replace"));
    mReplaceAllButton->setText(label_with_key("Replace All", "A"));
    mMatchCase->setText(label_with_key("Match Case", "C"));
    mWholeWords->setText(label_with_key("Whole Words", "O"));
    mCloseButton->setToolTip(text_of("Close"));
}

bool TFindPanel::ReplaceShown() const
{
    // isHidden rather than isVisible, so that the answer holds even while the panel itself is
    // hidden.
    return !mReplaceField->isHidden();
}

std::string TFindPanel::Note() const
{
    return mNote->text().toStdString();
}

void TFindPanel::SetNote(const std::string& text)
{
    mNote->setText(QString::fromStdString(text));
}

void TFindPanel::OpenFind()
{
    Open(false);
}

void TFindPanel::OpenReplace()
{
    // The replace row is shown only when the target accepts replacing.
    Open(mTarget->CanReplace());
}

void TFindPanel::Open(bool withReplace)
{
    for (QWidget* row : {static_cast<QWidget*>(mReplaceLabel), static_cast<QWidget*>(mReplaceField),
                         static_cast<QWidget*>(mReplaceButton), static_cast<QWidget*>(mReplaceAllButton)})
        row->setVisible(withReplace);
    const TTextRange selected = mTarget->SelectedRange();
    // An empty selection leaves the field's previous text.
    if (selected.end > selected.start) {
        const std::string text = mTarget->SearchedText().substr(static_cast<size_t>(selected.start),
                                                                static_cast<size_t>(selected.end - selected.start));
        // A selection spanning lines is not used as a pattern, and the field keeps its text.
        if (text.find('\n') == std::string::npos) {
            // The raw selection and its field form are both kept, so that Pattern can return the
            // raw text unchanged while the field still shows that form.
            mSeededPattern = text;
            mSeededField = QString::fromStdString(mTarget->ForField(text));
            mSearchField->setText(mSeededField);
        }
    }
    SetNote(std::string());
    show();
    // Selecting the whole field lets typing replace the seeded text.
    mSearchField->setFocus(Qt::ShortcutFocusReason);
    mSearchField->selectAll();
}

void TFindPanel::Close()
{
    // The focus is checked before hide, because hiding moves it out of the panel.
    const bool hadKeys = isAncestorOf(QApplication::focusWidget());
    hide();
    if (hadKeys) mTarget->TargetWidget()->setFocus(Qt::OtherFocusReason);
}

std::string TFindPanel::Pattern() const
{
    const QString field = mSearchField->text();
    if (!mSeededField.isEmpty() && field == mSeededField) return mSeededPattern;
    // Any other field text is converted back with FromField.
    return mTarget->FromField(field.toStdString());
}

TTextSearch TFindPanel::Search() const
{
    return TTextSearch(Pattern(), {mMatchCase->isChecked(), mWholeWords->isChecked()});
}

void TFindPanel::NoteNotFound()
{
    SetNote(platform::replace_placeholder(platform::get_string("@Find_Not_Found %Text%@"), "%Text%",
                                          mSearchField->text().toStdString()));
}

void TFindPanel::FindNext()
{
    Find(true);
}

void TFindPanel::FindPrevious()
{
    Find(false);
}

void TFindPanel::Find(bool forward)
{
    // With no search text, the panel is opened instead, keeping the replace row only if it is
    // shown in a visible panel.
    if (mSearchField->text().isEmpty()) {
        Open(ReplaceShown() && isVisible());
        return;
    }
    // A search started while the panel is hidden shows the panel too.
    show();
    const TTextSearch search = Search();
    const std::string text = mTarget->SearchedText();
    const TTextRange selected = mTarget->SelectedRange();
    // Forward starts at the selection's end and backward at its start, so the current selection is
    // passed over.
    const auto found = forward ? search.FindNext(text, selected.end) : search.FindPrevious(text, selected.start);
    if (!found) {
        NoteNotFound();
        return;
    }
    mTarget->ShowFound(found->found);
    // A wrapped search says which end it passed; an unwrapped one clears the note.
    if (!found->wrapped)
        SetNote(std::string());
    else
        SetNote(platform::get_string(forward ? "@Find_Wrapped_To_Top@" : "@Find_Wrapped_To_Bottom@"));
}

void TFindPanel::ReplaceOne()
{
    if (!mTarget->CanReplace()) return;
    const TTextSearch search = Search();
    const TTextRange selected = mTarget->SelectedRange();
    // The selection is replaced only when it is itself a match; otherwise the press only finds the
    // next match, so a first press finds and a second replaces.
    if (search.Matches(mTarget->SearchedText(), selected))
        mTarget->ReplaceRanges({selected}, mTarget->FromField(mReplaceField->text().toStdString()));
    // After a replacement, Find moves on to the next match.
    Find(true);
}

void TFindPanel::ReplaceAll()
{
    if (!mTarget->CanReplace()) return;
    if (mSearchField->text().isEmpty()) {
        Open(true);
        return;
    }
    // All matches are found in the unchanged text and handed over together in one ReplaceRanges
    // call.
    const std::vector<TTextRange> matches = Search().FindAll(mTarget->SearchedText());
    if (matches.empty()) {
        NoteNotFound();
        return;
    }
    mTarget->ReplaceRanges(matches, mTarget->FromField(mReplaceField->text().toStdString()));
    // The work is done: the keys go back to the text, where Undo takes it all back (in a
    // field, Ctrl+Z would only undo the field's typing) and the user sees the result.
    mTarget->TargetWidget()->setFocus(Qt::OtherFocusReason);
    // One match and several matches use different texts, for example "Replaced 3 matches."
    if (matches.size() == 1)
        SetNote(platform::get_string("@Find_Replaced_One@"));
    else
        SetNote(platform::replace_placeholder(platform::get_string("@Find_Replaced %Num%@"), "%Num%",
                                              std::to_string(matches.size())));
}

bool TFindPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // The field that last had the keyboard is where a button reached by letter sends it back.
        if (watched == mSearchField || watched == mReplaceField) mLastField = static_cast<QLineEdit*>(watched);
        // Alt with a check box's or button's letter acts on it and leaves the keyboard
        // in the field, where Return and typing go on working. (Qt gives such a button
        // the keyboard for "other" reasons; Tab and a click keep it there.)
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool byLetter = reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
        if (byLetter && qobject_cast<QAbstractButton*>(watched)) {
            QLineEdit* field = mLastField && !mLastField->isHidden() ? mLastField : mSearchField;
            // The move is deferred with a zero-delay timer, so that it runs after Qt has finished
            // giving the button the focus.
            QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
        }
    }
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only a plain Escape closes the panel; Escape with a modifier passes on.
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
        Close();
        return true;
    }
    // In the search field, Shift+Return searches backward and Return forward.
    if (is_return(key) && watched == mSearchField) {
        if (key->modifiers() & Qt::ShiftModifier)
            FindPrevious();
        else
            FindNext();
        return true;
    }
    // In the replace field, Return replaces the current match and moves on.
    if (is_return(key) && watched == mReplaceField) {
        ReplaceOne();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
