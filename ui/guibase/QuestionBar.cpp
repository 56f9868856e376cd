/*
 * Shows alerts as a bar inside a window instead of a modal box, one question at a time. A leader
 * bar, made without a leader, registers itself as the unbidden-alert host and keeps the queue of
 * entries. Present appends to the queue, AnswerFront and Withdraw remove from it, and every change
 * of the front calls ShowFront, which rebuilds the content of the leader and of each follower. A
 * follower keeps no queue of its own: its buttons and keys answer through Source(), and its
 * default and escape indices come from its leader. Each bar filters the application's events, so
 * Escape, Return and Alt letters typed in its window can answer the front question.
 */
#include "ui/guibase/QuestionBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QStyle>

namespace {

QStyle::StandardPixmap pixmap_of(platform::AlertType type)
{
    switch (type) {
    case platform::AlertType::Warning: return QStyle::SP_MessageBoxWarning;
    case platform::AlertType::Stop: return QStyle::SP_MessageBoxCritical;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

// The alert's text without the title the box would show above it, and without its
// blank lines: the bar is as low as the text lets it be.
QString bar_text(const platform::AlertContent& content)
{
    QString text = QString::fromStdString(content.text);
    const QString title = QString::fromStdString(content.windowTitle) + QStringLiteral("\n\n");
    // Example: with the title "Run" and the text "Run\n\nLine one\n\nLine two", the bar shows
    // "Line one\nLine two".
    if (!content.windowTitle.empty() && text.startsWith(title)) text.remove(0, title.size());
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

int32_t withdrawn_answer(const platform::AlertContent& content)
{
    const auto count = static_cast<int32_t>(content.buttons.size());
    // A withdrawn question is answered as Escape would answer it, or with 0 when there is no valid
    // escape button.
    return content.escapeIndex >= 0 && content.escapeIndex < count ? content.escapeIndex : 0;
}

}  // namespace

TQuestionBar::TQuestionBar(QWidget* parent) : TQuestionBar(parent, nullptr) {}

TQuestionBar::TQuestionBar(QWidget* parent, TQuestionBar* leader)
    : QFrame(parent), mIcon(new QLabel(this)), mText(new QLabel(this)), mButtonRow(new QHBoxLayout), mLeader(leader)
{
    setObjectName(QStringLiteral("QuestionBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setFocusPolicy(Qt::NoFocus);
    mText->setTextFormat(Qt::PlainText);
    mText->setWordWrap(true);
    mText->setForegroundRole(QPalette::ToolTipText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(mIcon, 0, Qt::AlignTop);
    layout->addWidget(mText, 1);
    layout->addLayout(mButtonRow, 0);
    hide();
    // The filter is installed on the whole application, so keys typed anywhere in this bar's
    // window reach eventFilter before the focused widget sees them.
    QApplication::instance()->installEventFilter(this);
    if (mLeader) {
        mLeader->mFollowers.push_back(this);
        // A follower made while a question waits shows that question at once.
        if (!mLeader->mEntries.empty()) ShowContent(&mLeader->mEntries.front().Content);
        return;
    }
    platform::set_unbidden_alert_host(this);
}

TQuestionBar::~TQuestionBar()
{
    // Only the leader owns entries and the host registration; a follower has nothing to answer.
    if (mLeader) return;
    if (platform::unbidden_alert_host() == this) platform::set_unbidden_alert_host(nullptr);
    // The queue is swapped out before any callback runs, so a callback that calls Present or
    // Withdraw works on an empty queue, not on the one being walked.
    std::deque<Entry> entries;
    entries.swap(mEntries);
    for (Entry& entry : entries) entry.Answer(withdrawn_answer(entry.Content));
}

int32_t TQuestionBar::Present(const platform::AlertContent& content, std::function<void(int32_t)> answer)
{
    const int32_t id = mNextId++;
    mEntries.push_back({id, content, std::move(answer)});
    // Only the first entry changes what is shown; later ones wait behind the front.
    if (mEntries.size() == 1) ShowFront();
    return id;
}

void TQuestionBar::Withdraw(int32_t id)
{
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
        if (it->Id != id) continue;
        // Withdrawing a waiting entry leaves the bar as it is, and withdrawing the shown one
        // brings up the next; an unknown id does nothing.
        const bool shown = it == mEntries.begin();
        mEntries.erase(it);
        if (shown) ShowFront();
        return;
    }
}

void TQuestionBar::WithdrawAll()
{
    std::deque<Entry> entries;
    entries.swap(mEntries);
    // The bar and its followers hide before any callback runs, and each withdrawn question is
    // answered as Escape would answer it.
    ShowFront();
    for (Entry& entry : entries) entry.Answer(withdrawn_answer(entry.Content));
}

QString TQuestionBar::ShownText() const
{
    return isHidden() ? QString() : mText->text();
}

void TQuestionBar::ShowFront()
{
    const platform::AlertContent* content = mEntries.empty() ? nullptr : &mEntries.front().Content;
    ShowContent(content);
    for (const QPointer<TQuestionBar>& follower : mFollowers)
        if (follower) follower->ShowContent(content);
    if (!content) return;
    // Seen, not hidden behind another window; raising takes no keyboard. Where the
    // keyboard is in a follower's window, that copy is the one the user is to see.
    QWidget* seen = window();
    for (const QPointer<TQuestionBar>& follower : mFollowers)
        if (follower && follower->window()->isActiveWindow()) seen = follower->window();
    seen->raise();
}

void TQuestionBar::ShowContent(const platform::AlertContent* shown)
{
    // deleteLater is used because this runs from a button's own clicked handler (through
    // AnswerFront and ShowFront), which must not delete its sender.
    for (QPushButton* button : mButtons) button->deleteLater();
    mButtons.clear();
    const bool wasHidden = isHidden();
    // A new question, or none, starts with the keys not claimed by an earlier click on the bar.
    mKeysInBar = false;
    if (!shown) {
        hide();
        // mShownFollower is called only when visibility really changes: here from shown to hidden,
        // below from hidden to shown.
        if (!wasHidden && mShownFollower) mShownFollower();
        return;
    }
    const platform::AlertContent& content = *shown;
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
    mIcon->setPixmap(style()->standardIcon(pixmap_of(content.type)).pixmap(size, size));
    mText->setText(bar_text(content));
    for (size_t i = 0; i < content.buttons.size(); ++i) {
        // Doubling '&' keeps a label's ampersands literal instead of making them QPushButton
        // mnemonics.
        QString label = QString::fromStdString(content.buttons[i].label).replace('&', QStringLiteral("&&"));
        auto* button = new QPushButton(label, this);
        // Never the keyboard's: Space or Return typed into the content must not press it.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        const auto index = static_cast<int32_t>(i);
        QObject::connect(button, &QPushButton::clicked, this, [this, index] { Source()->AnswerFront(index); });
        mButtonRow->addWidget(button);
        mButtons.push_back(button);
    }
    show();
    if (wasHidden && mShownFollower) mShownFollower();
}

void TQuestionBar::AnswerFront(int32_t index)
{
    if (mEntries.empty()) return;
    // The entry is popped and the next one shown before its callback runs, so a callback that
    // calls Present queues behind the remaining entries.
    Entry entry = std::move(mEntries.front());
    mEntries.pop_front();
    ShowFront();
    entry.Answer(index);
}

int32_t TQuestionBar::DefaultIndex() const
{
    if (mLeader) return mLeader->DefaultIndex();
    if (mEntries.empty()) return -1;
    const platform::AlertContent& content = mEntries.front().Content;
    const auto count = static_cast<int32_t>(content.buttons.size());
    if (content.defaultIndex >= 0 && content.defaultIndex < count) return content.defaultIndex;
    // With no valid default, the last button is the default: three buttons and defaultIndex 5 give
    // 2, and no buttons give -1.
    return count - 1;
}

int32_t TQuestionBar::EscapeIndex() const
{
    if (mLeader) return mLeader->EscapeIndex();
    if (mEntries.empty()) return -1;
    const platform::AlertContent& content = mEntries.front().Content;
    const auto count = static_cast<int32_t>(content.buttons.size());
    if (content.escapeIndex >= 0 && content.escapeIndex < count) return content.escapeIndex;
    // A lone button also answers Escape; with several buttons and no valid escape index, Escape
    // answers nothing (-1).
    return count == 1 ? 0 : -1;
}

bool TQuestionBar::eventFilter(QObject* watched, QEvent* event)
{
    // ShortcutOverride arrives before the key press; claiming it keeps the menus' shortcuts from
    // taking the key.
    const bool override = event->type() == QEvent::ShortcutOverride;
    TQuestionBar* source = Source();
    // In a follower, each mouse press in its window, except one on the bar's own ancestors, sets
    // mKeysInBar: true on the bar or inside it, false anywhere else.
    auto* widget = qobject_cast<QWidget*>(watched);
    // A press the bar leaves goes on to its parents, which say nothing of where it was.
    if (event->type() == QEvent::MouseButtonPress && mLeader && widget && widget->window() == window() &&
        (widget == this || !widget->isAncestorOf(this)))
        mKeysInBar = widget == this || isAncestorOf(widget);
    // Only key events are considered, and only while a question waits and this bar is shown.
    if ((!override && event->type() != QEvent::KeyPress) || source->mEntries.empty() || isHidden()) return false;
    // Keys typed in another window are left to that window's own bar.
    if (!widget || widget->window() != window()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad modifier is dropped, so keypad Enter counts as plain Return.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    int32_t chosen = -1;
    // Beside a running program Escape and Return are the program's, unless its run
    // waits for the answer or the user clicked on the bar.
    const bool keysForBar = !mLeader || mKeysInBar || source->mEntries.front().Content.runWaits;
    if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        if (!keysForBar) return false;
        chosen = EscapeIndex();
    } else if (mLeader && keysForBar && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
               modifiers == Qt::NoModifier) {
        // The follower's window has no text of the user's: Return there is meant for
        // the question.
        chosen = DefaultIndex();
    } else if (modifiers == Qt::AltModifier && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) {
        // Alt+D gives 'd'; if several buttons share a shortcut, the last of them wins.
        const char letter = static_cast<char>('a' + key->key() - Qt::Key_A);
        const platform::AlertContent& content = source->mEntries.front().Content;
        for (size_t i = 0; i < content.buttons.size(); ++i)
            if (content.buttons[i].shortcut == letter) chosen = static_cast<int32_t>(i);
    }
    // Keys that choose nothing, Escape with an escape index of -1 among them, pass on.
    if (chosen < 0) return false;
    // The override claims the key from the menus' letters; the press answers.
    event->accept();
    // The override only claims the key; the answer comes with the key press that follows, so the
    // question is answered once.
    if (!override) source->AnswerFront(chosen);
    return true;
}
