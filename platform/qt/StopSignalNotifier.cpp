#include "platform/qt/StopSignalNotifier.h"

#include <QSocketNotifier>
#include <utility>

#include "platform/StopSignals.h"

namespace platform {

StopSignalNotifier::StopSignalNotifier(StopSignals& stopSignals, std::function<void(int)> onSignal)
{
    if (stopSignals.Fd() < 0) return;
    mNotifier = std::make_unique<QSocketNotifier>(stopSignals.Fd(), QSocketNotifier::Read);
    QObject::connect(mNotifier.get(), &QSocketNotifier::activated,
                     [&stopSignals, onSignal = std::move(onSignal)](QSocketDescriptor, QSocketNotifier::Type) {
                         // Every waiting signal is read before the call, which may run a
                         // loop of its own: the notifier does not fire again inside it
                         // for a signal already there.
                         int first = 0;
                         while (const int taken = stopSignals.Take())
                             if (first == 0) first = taken;
                         if (first != 0) onSignal(first);
                     });
}

StopSignalNotifier::~StopSignalNotifier() = default;

}  // namespace platform
