#pragma once
// A debug sink for the window tests that stop or kill a machine while it is busy.

#include <QCoreApplication>
#include <QThread>

#include "debugger/DebugSink.h"
#include "tests/session/StatementGate.h"

// A debugged machine's reports pass a gate: the machine sits in its first report,
// busy whatever a stop request says, until the test opens the gate.
class TGatedDebugSink : public TDebugSink {
public:
    void Post(const platform::Message&) override
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) gate.Pass();
    }
    bool Deliver(const platform::Message& message, TDebugReply, platform::bigtime_t) override
    {
        Post(message);
        return false;
    }
    TStatementGate gate;
};
