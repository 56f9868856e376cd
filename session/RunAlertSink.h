#pragma once
// The alerts of the run being prepared or running, passed on to the session's sink as
// bidden or unbidden by who started the run (TAlertSink::ShowUnbiddenAlert).

#include <atomic>

#include "foundation/AlertSink.h"

class TRunAlertSink : public TAlertSink {
public:
    explicit TRunAlertSink(TAlertSink* target) : mTarget(target) {}

    void ShowAlert(const std::string& text) override
    {
        if (mUnbidden.load())
            mTarget->ShowUnbiddenAlert(text);
        else
            mTarget->ShowAlert(text);
    }
    // Set before a run is compiled; read by the machine's thread.
    void SetUnbidden(bool unbidden) { mUnbidden = unbidden; }

private:
    TAlertSink* mTarget;
    std::atomic<bool> mUnbidden{false};
};
