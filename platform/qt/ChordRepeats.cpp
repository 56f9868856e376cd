#include "platform/qt/ChordRepeats.h"

#include <QApplication>
#include <QKeyEvent>

#include "platform/HeldChords.h"

namespace platform {

namespace {

constexpr Qt::KeyboardModifiers kCommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

class ChordRepeatFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        // A key is offered as a shortcut before it is pressed into the focused widget:
        // a dropped repeat is taken at the offer, so that no shortcut fires on it either.
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (mHeld.Pressed(key->key(), (key->modifiers() & kCommandModifiers) != 0, key->isAutoRepeat(),
                              key->timestamp()))
                break;
            event->accept();
            return true;
        }
        case QEvent::KeyRelease: {
            const auto* key = static_cast<const QKeyEvent*>(event);
            mHeld.Released(key->key(), key->isAutoRepeat(), key->timestamp());
            break;
        }
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    HeldChords mHeld;
};

}  // namespace

void drop_released_chord_repeats()
{
    static bool started = false;
    if (started || !qApp) return;
    started = true;
    qApp->installEventFilter(new ChordRepeatFilter(qApp));
}

}  // namespace platform
