#pragma once
// Reads the stop signals (platform/StopSignals.h) on the GUI thread, from Qt's event
// loop: what a signal does runs there as a menu command would, between two events.

#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

class StopSignals;

class StopSignalNotifier {
public:
    // `onSignal` is called with the signal taken, once for the signals that wait
    // together. Make and destroy on the GUI thread; `stopSignals` must outlive this.
    StopSignalNotifier(StopSignals& stopSignals, std::function<void(int signal)> onSignal);
    ~StopSignalNotifier();

    StopSignalNotifier(const StopSignalNotifier&) = delete;
    StopSignalNotifier& operator=(const StopSignalNotifier&) = delete;

private:
    std::unique_ptr<QSocketNotifier> mNotifier;
};

}  // namespace platform
