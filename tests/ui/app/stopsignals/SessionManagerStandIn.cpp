/*
 * Plays a desktop session manager on libSM and libICE so a test can end a client's session. The
 * constructor opens listening sockets, composes the address for SESSION_MANAGER and starts a
 * thread that runs Serve. Serve polls the listeners and connections, and libSM's callbacks record
 * the registered client and its answers in the shared State. The test thread only flips atomic
 * flags: after ClientRegistered it calls SaveForShutdown, waits for SaveDone, then calls Die, and
 * Serve sends each request on its next pass.
 */
#include "SessionManagerStandIn.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

struct TSessionManagerStandIn::State {
    // Read and written on both threads.
    std::atomic<bool> registered{false};
    std::atomic<bool> saveWanted{false};
    std::atomic<bool> saveDone{false};
    std::atomic<bool> dieWanted{false};
    std::atomic<bool> stop{false};
    // The manager's thread's own.
    int listenCount = 0;
    IceListenObj* listening = nullptr;
    std::vector<IceConn> connections;
    // Only the client that registered last is kept; the save and die requests go to it alone.
    SmsConn client = nullptr;
    // Serve loops every 20 ms, so these keep each request to a single send.
    bool saveSent = false;
    bool dieSent = false;

    void Serve();
};

namespace {

using State = TSessionManagerStandIn::State;

// Says yes for any host, so SmsInitialize and each listener's host-based check let every client
// in.
Bool trust_host(char*)
{
    return True;
}

// A client that goes away is no error of the manager's (libICE's default exits).
void ignore_io_error(IceConn) {}

// A new ID is given whatever previousId holds; both strings are freed here, and the flag set last
// is what ClientRegistered reads.
Status register_client(SmsConn conn, SmPointer data, char* previousId)
{
    auto* state = static_cast<State*>(data);
    char* id = SmsGenerateClientID(conn);
    SmsRegisterClientReply(conn, id);
    std::free(id);
    std::free(previousId);
    state->client = conn;
    state->registered = true;
    return 1;
}

// Interaction is granted at once, so a client that asks for it is not left waiting.
void interact_request(SmsConn conn, SmPointer, int)
{
    SmsInteract(conn);
}

void interact_done(SmsConn, SmPointer, Bool) {}

// A save the client asks for itself is ignored; only the test starts one.
void save_yourself_request(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

// Phase 2 is granted at once so the client can finish and answer with SaveYourselfDone.
void save_yourself_phase2_request(SmsConn conn, SmPointer)
{
    SmsSaveYourselfPhase2(conn);
}

void save_yourself_done(SmsConn, SmPointer data, Bool)
{
    static_cast<State*>(data)->saveDone = true;
}

// Erasing the connection stops Serve polling it, and clearing client keeps Die from reaching a
// cleaned-up connection.
void close_connection(SmsConn conn, SmPointer data, int count, char** reasons)
{
    auto* state = static_cast<State*>(data);
    IceConn ice = SmsGetIceConnection(conn);
    SmsCleanUp(conn);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    std::erase(state->connections, ice);
    if (state->client == conn) state->client = nullptr;
    SmFreeReasons(count, reasons);
}

// The properties are freed, not kept; get_properties then always returns none.
void set_properties(SmsConn, SmPointer, int count, SmProp** properties)
{
    for (int i = 0; i < count; ++i) SmFreeProperty(properties[i]);
    std::free(properties);
}

void delete_properties(SmsConn, SmPointer, int count, char** names)
{
    for (int i = 0; i < count; ++i) std::free(names[i]);
    std::free(names);
}

void get_properties(SmsConn conn, SmPointer)
{
    SmsReturnProperties(conn, 0, nullptr);
}

Status new_client(SmsConn, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks, char**)
{
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    callbacks->register_client = {register_client, data};
    callbacks->interact_request = {interact_request, data};
    callbacks->interact_done = {interact_done, data};
    callbacks->save_yourself_request = {save_yourself_request, data};
    callbacks->save_yourself_phase2_request = {save_yourself_phase2_request, data};
    callbacks->save_yourself_done = {save_yourself_done, data};
    callbacks->close_connection = {close_connection, data};
    callbacks->set_properties = {set_properties, data};
    callbacks->delete_properties = {delete_properties, data};
    callbacks->get_properties = {get_properties, data};
    return 1;
}

}  // namespace

// The fds vector holds the listeners first and then the connections, so an index below listenCount
// is a listener. The 20 ms poll limit bounds how late stop and the wanted flags are seen.
void TSessionManagerStandIn::State::Serve()
{
    while (!stop) {
        std::vector<pollfd> fds;
        for (int i = 0; i < listenCount; ++i) fds.push_back({IceGetListenConnectionNumber(listening[i]), POLLIN, 0});
        for (IceConn connection : connections) fds.push_back({IceConnectionNumber(connection), POLLIN, 0});
        ::poll(fds.data(), fds.size(), 20);
        for (int i = 0; i < listenCount; ++i) {
            if ((fds[static_cast<std::size_t>(i)].revents & POLLIN) == 0) continue;
            IceAcceptStatus status;
            if (IceConn connection = IceAcceptConnection(listening[i], &status)) connections.push_back(connection);
        }
        // Each connection ready, by its descriptor: a message may close one.
        for (std::size_t i = static_cast<std::size_t>(listenCount); i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            // The connection is looked up by descriptor because a message handled earlier in this
            // pass may have closed and erased it.
            const auto found = std::find_if(connections.begin(), connections.end(),
                                            [&](IceConn c) { return IceConnectionNumber(c) == fds[i].fd; });
            if (found == connections.end()) continue;
            IceConn connection = *found;
            // On an I/O error the libSM side is cleaned before the ICE connection closes, and
            // client is cleared so no request goes to it.
            if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError) {
                if (client != nullptr && SmsGetIceConnection(client) == connection) {
                    SmsCleanUp(client);
                    client = nullptr;
                }
                IceSetShutdownNegotiation(connection, False);
                IceCloseConnection(connection);
                std::erase(connections, connection);
            }
        }
        if (client != nullptr && saveWanted && !saveSent) {
            // The arguments ask for a save of both kinds that ends in shutdown, with no
            // interaction and not fast.
            SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleNone, False);
            saveSent = true;
        }
        if (client != nullptr && dieWanted && !dieSent) {
            SmsDie(client);
            dieSent = true;
        }
    }
}

TSessionManagerStandIn::TSessionManagerStandIn() : mState(std::make_unique<State>())
{
    char error[256] = {};
    IceSetIOErrorHandler(ignore_io_error);
    // Any failure returns early, leaving mAddress empty and no thread; the test checks Address for
    // that.
    if (!SmsInitialize("kivo-tests", "1", new_client, mState.get(), trust_host, sizeof error, error)) return;
    if (!IceListenForConnections(&mState->listenCount, &mState->listening, sizeof error, error)) return;
    for (int i = 0; i < mState->listenCount; ++i) IceSetHostBasedAuthProc(mState->listening[i], trust_host);
    char* address = IceComposeNetworkIdList(mState->listenCount, mState->listening);
    mAddress = address;
    std::free(address);
    mThread = std::thread([state = mState.get()] { state->Serve(); });
}

// The thread is joined before the connections close, so Serve no longer touches them.
TSessionManagerStandIn::~TSessionManagerStandIn()
{
    mState->stop = true;
    if (mThread.joinable()) mThread.join();
    for (IceConn connection : mState->connections) {
        IceSetShutdownNegotiation(connection, False);
        IceCloseConnection(connection);
    }
    if (mState->listening != nullptr) IceFreeListenObjs(mState->listenCount, mState->listening);
}

bool TSessionManagerStandIn::ClientRegistered() const
{
    return mState->registered;
}

// Only sets the flag; Serve sends the request once a client has registered.
void TSessionManagerStandIn::SaveForShutdown()
{
    mState->saveWanted = true;
}

bool TSessionManagerStandIn::SaveDone() const
{
    return mState->saveDone;
}

void TSessionManagerStandIn::Die()
{
    mState->dieWanted = true;
}
