#pragma once
// A desktop session manager of the test's own (XSMP, with libSM and libICE), as small
// as a logout needs: it takes the application in as its client, asks it to save its
// data for a shutdown with no user there to ask, and then tells it to die.
//
// It serves its clients on a thread of its own, since a client waits for its answers
// while it starts; every libICE and libSM call is made there. One at a time in a
// process: libSM keeps one set of callbacks.

#include <memory>
#include <string>
#include <thread>

class TSessionManagerStandIn {
public:
    // Listens; Address() is empty when it cannot. The host is trusted: neither the
    // manager nor its clients need an ICE authority file.
    TSessionManagerStandIn();
    ~TSessionManagerStandIn();
    TSessionManagerStandIn(const TSessionManagerStandIn&) = delete;
    TSessionManagerStandIn& operator=(const TSessionManagerStandIn&) = delete;

    // What a client finds in SESSION_MANAGER.
    const std::string& Address() const { return mAddress; }
    bool ClientRegistered() const;
    // A logout: "save yourself" for a shutdown, no interaction allowed; the client's
    // answer makes SaveDone() true, and then Die() tells it to quit.
    void SaveForShutdown();
    bool SaveDone() const;
    void Die();

    struct State;

private:
    std::unique_ptr<State> mState;
    std::string mAddress;
    std::thread mThread;
};
