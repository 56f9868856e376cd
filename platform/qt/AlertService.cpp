#include "platform/qt/AlertService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/AlertRequest.h"
#include "platform/qt/KeysBack.h"

namespace platform {

namespace {

QMessageBox::Icon icon_of(AlertType type)
{
    switch (type) {
    case AlertType::Empty: return QMessageBox::NoIcon;
    case AlertType::Info: return QMessageBox::Information;
    case AlertType::Idea: return QMessageBox::Information;
    case AlertType::Warning: return QMessageBox::Warning;
    case AlertType::Stop: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

bool has_escape_button(const AlertContent& content)
{
    return content.escapeIndex >= 0 && content.escapeIndex < static_cast<int32_t>(content.buttons.size());
}

// Escape closes an alert of one button (an error told, "OK") as that button does.
bool escape_closes(const AlertContent& content)
{
    return has_escape_button(content) || content.buttons.size() == 1;
}

int32_t withdrawn_answer(const AlertContent& content)
{
    return has_escape_button(content) ? content.escapeIndex : 0;
}

// The alert's keys: a button's letter, typed alone or with Alt as in the dialogs (with
// Alt only in a question asked on purpose), chooses it, and Escape does nothing when no
// button has it.
class AlertKeys : public QObject {
public:
    AlertKeys(QMessageBox* box, std::vector<QAbstractButton*> buttons, std::vector<char> shortcuts, bool escape,
              bool altOnly)
        : QObject(box), mButtons(std::move(buttons)), mShortcuts(std::move(shortcuts)), mEscape(escape),
          mAltOnly(altOnly)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) return !mEscape;
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
        if (mAltOnly && !(key->modifiers() & Qt::AltModifier)) return false;
        char letter = 0;
        if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
            letter = static_cast<char>('a' + key->key() - Qt::Key_A);
        if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9) letter = static_cast<char>(key->key());
        if (letter == 0) return false;
        for (size_t i = 0; i < mButtons.size(); ++i) {
            if (mShortcuts[i] == letter) {
                mButtons[i]->click();
                return true;
            }
        }
        return false;
    }

private:
    std::vector<QAbstractButton*> mButtons;
    std::vector<char> mShortcuts;
    bool mEscape;
    bool mAltOnly;
};

// Keeps plain keys from an unbidden alert shown as a box: the user may be typing for
// something else. Only Alt with a button's letter (AlertKeys) and Escape reach it; a
// click still does. Watching the whole application sees a key before the focused
// button takes it (Return, Space).
class UnbiddenKeyGuard : public QObject {
public:
    explicit UnbiddenKeyGuard(QMessageBox* box) : QObject(box), mBox(box)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || (widget != mBox && !mBox->isAncestorOf(widget))) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) return false;
        return (key->modifiers() & Qt::AltModifier) == 0;
    }

private:
    QMessageBox* mBox;
};

// The alert box and its buttons in the order given.
struct AlertBox {
    QMessageBox* box;
    std::vector<QAbstractButton*> buttons;

    int32_t IndexOfClicked(const AlertContent& content) const
    {
        auto it = std::find(buttons.begin(), buttons.end(), box->clickedButton());
        if (it == buttons.end()) return withdrawn_answer(content);
        return static_cast<int32_t>(it - buttons.begin());
    }
};

// The window an alert belongs to: the active one (the window of an alert that is
// active), else the first one shown; null for none.
QWidget* alert_owner()
{
    QWidget* owner = QApplication::activeWindow();
    while (owner && qobject_cast<QMessageBox*>(owner))
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    if (owner) return owner;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowType() == Qt::Window) return widget;
    return nullptr;
}

// A box only as wide as a short text would cut its title in the title bar.
void widen_for_title(QMessageBox* box)
{
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (grid == nullptr) return;
    QFont bold = box->font();
    bold.setBold(true);
    const int width = QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + kAlertTitleBarRoom;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

AlertBox make_alert_box(const AlertContent& content)
{
    AlertBox alert;
    // With its window as parent the box opens centred on that window, not on the
    // middle of the screen, far from it on a large screen.
    alert.box = new QMessageBox(icon_of(content.type), QString::fromStdString(content.windowTitle),
                                QString::fromStdString(content.text), QMessageBox::NoButton, alert_owner());
    alert.box->setTextFormat(Qt::PlainText);
    widen_for_title(alert.box);
    std::vector<char> shortcuts;
    for (size_t i = 0; i < content.buttons.size(); ++i) {
        QString label = QString::fromStdString(content.buttons[i].label).replace('&', QStringLiteral("&&"));
        QPushButton* button = alert.box->addButton(label, QMessageBox::ActionRole);
        alert.buttons.push_back(button);
        // The Escape button answers to Escape only, not to the letter its label shows.
        const bool escapeOnly = static_cast<int32_t>(i) == content.escapeIndex && !content.escapeLetter;
        shortcuts.push_back(escapeOnly ? 0 : content.buttons[i].shortcut);
    }
    if (!alert.buttons.empty()) {
        const bool chosen =
            content.defaultIndex >= 0 && content.defaultIndex < static_cast<int32_t>(alert.buttons.size());
        QAbstractButton* button =
            chosen ? alert.buttons[static_cast<size_t>(content.defaultIndex)] : alert.buttons.back();
        alert.box->setDefaultButton(static_cast<QPushButton*>(button));
    }
    if (escape_closes(content))
        alert.box->setEscapeButton(alert.buttons[static_cast<size_t>(withdrawn_answer(content))]);
    alert.box->installEventFilter(
        new AlertKeys(alert.box, alert.buttons, shortcuts, escape_closes(content), content.onPurpose));
    if (content.unbidden) new UnbiddenKeyGuard(alert.box);
    return alert;
}

// Alerts that other threads wait for.
std::mutex gPendingMutex;
std::vector<std::weak_ptr<AlertRequest>> gPending;

void add_pending(const std::shared_ptr<AlertRequest>& request)
{
    std::lock_guard lock(gPendingMutex);
    gPending.push_back(request);
}

void remove_pending(const std::shared_ptr<AlertRequest>& request)
{
    std::lock_guard lock(gPendingMutex);
    std::erase_if(gPending, [&](const std::weak_ptr<AlertRequest>& entry) {
        std::shared_ptr<AlertRequest> held = entry.lock();
        return !held || held == request;
    });
}

UnbiddenAlertHost* gUnbiddenHost = nullptr;

// An unbidden alert of the GUI thread waits in the host's place. One with a single
// button asks nothing: the GUI thread goes on at once, so that the user's commands act
// while it is shown. A question waits for its answer in a loop of its own.
int32_t run_in_host(const AlertContent& content)
{
    if (content.buttons.size() == 1) {
        gUnbiddenHost->Present(content, [](int32_t) {});
        return 0;
    }
    auto answer = std::make_shared<int32_t>(withdrawn_answer(content));
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    gUnbiddenHost->Present(content, [answer, waiting](int32_t index) {
        *answer = index;
        if (waiting) waiting->quit();
    });
    loop.exec();
    return *answer;
}

// The keyboard goes back where it was when the alert closes, with or without a
// window manager.
void give_keys_back_when_closed(QMessageBox* box)
{
    remember_keyboard_windows();
    QObject::connect(box, &QDialog::finished, box, [box] { give_keys_back_from(box->windowHandle()); });
}

int32_t run_on_gui_thread(const AlertContent& content)
{
    if (content.unbidden && !content.boxed && gUnbiddenHost) return run_in_host(content);
    AlertBox alert = make_alert_box(content);
    give_keys_back_when_closed(alert.box);
    // The box goes with its window, should that be closed meanwhile.
    QPointer<QMessageBox> box(alert.box);
    box->exec();
    if (!box) return withdrawn_answer(content);
    int32_t index = alert.IndexOfClicked(content);
    delete alert.box;
    return index;
}

void show_for_request(const AlertContent& content, const std::shared_ptr<AlertRequest>& request)
{
    if (request->IsSettled()) return;
    if (content.unbidden && !content.boxed && gUnbiddenHost) {
        const int32_t id = gUnbiddenHost->Present(content, [request](int32_t index) { request->Answer(index); });
        request->SetOnWithdraw([id] {
            QCoreApplication* app = QCoreApplication::instance();
            if (!app) return;
            QMetaObject::invokeMethod(
                app,
                [id] {
                    if (gUnbiddenHost) gUnbiddenHost->Withdraw(id);
                },
                Qt::QueuedConnection);
        });
        return;
    }
    AlertBox alert = make_alert_box(content);
    alert.box->setWindowModality(Qt::ApplicationModal);
    QMessageBox* box = alert.box;
    QObject::connect(box, &QDialog::finished, box, [content, alert, request] {
        request->Answer(alert.IndexOfClicked(content));
        alert.box->deleteLater();
    });
    QPointer<QMessageBox> guard(box);
    give_keys_back_when_closed(box);
    box->show();
    // Runs on the withdrawing thread: the box is closed on the GUI thread.
    request->SetOnWithdraw([guard] {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        QMetaObject::invokeMethod(
            app,
            [guard] {
                if (guard) guard->done(QDialog::Rejected);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace

UnbiddenAlertHost::~UnbiddenAlertHost() = default;

void set_unbidden_alert_host(UnbiddenAlertHost* host)
{
    gUnbiddenHost = host;
}

UnbiddenAlertHost* unbidden_alert_host()
{
    return gUnbiddenHost;
}

int32_t run_alert(const AlertContent& content, const std::atomic<bool>* stopFlag)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || content.buttons.empty()) return withdrawn_answer(content);
    if (QThread::currentThread() == app->thread()) return run_on_gui_thread(content);

    auto request = std::make_shared<AlertRequest>(withdrawn_answer(content));
    add_pending(request);
    QMetaObject::invokeMethod(
        app, [content, request] { show_for_request(content, request); }, Qt::QueuedConnection);
    int32_t answer = request->Wait(stopFlag);
    remove_pending(request);
    return answer;
}

void withdraw_pending_alerts()
{
    std::vector<std::shared_ptr<AlertRequest>> requests;
    {
        std::lock_guard lock(gPendingMutex);
        for (const auto& entry : gPending)
            if (auto held = entry.lock()) requests.push_back(held);
    }
    for (const auto& request : requests) request->Withdraw();
}

int32_t count_pending_alerts()
{
    std::lock_guard lock(gPendingMutex);
    return static_cast<int32_t>(std::count_if(
        gPending.begin(), gPending.end(), [](const std::weak_ptr<AlertRequest>& entry) { return !entry.expired(); }));
}

}  // namespace platform
