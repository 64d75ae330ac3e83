#pragma once
// A real-time flow: a small group of accounts exchanging raw bytes through
// the flow router. Create a flow for a list of account ids, or join one by its
// id; the client then fetches the flow's address, participants and a session
// id over HTTP, connects, identifies itself with the session id, keeps the
// connection alive with pings under a once-a-second watchdog and follows the
// router to another address when asked. One instance serves one connection
// attempt. Everything runs on the pumping thread; results and notifications
// arrive there through the event queue.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace svc {

class IdentityLevel2;

class Flow
{
public:
    enum ErrorCode : int32_t
    {
        Success = 0,
        FlowNotFound = 1,
        AlreadyConnecting = 2,
        InstanceUsed = 3,
        Forbidden = 4,
        HandshakeRefused = 5,
        NetworkError = 6,
        OtherError = 7,
    };

    struct Response
    {
        std::string message;
        int32_t code = Success;
    };

    struct Participant
    {
        std::string accountId;
        // 0 listed, 2 joined, 3 left.
        int32_t state = 0;
    };

    enum ConnectionStateType : int32_t
    {
        NotStarted = 0,
        Connecting = 1,
        Established = 2,
        Ended = 3,
    };

    using ResponseCallback = std::function<void(const Response&)>;
    using CreateCallback = std::function<void(const Response&, const std::string& flowId)>;
    using StateCallback = std::function<void(ConnectionStateType)>;
    using DataCallback = std::function<void(const std::vector<unsigned char>&)>;
    using ParticipantCallback = std::function<void(const Participant&)>;

    // The account identity; null throws svc::Exception "Flow: Identity is null.".
    explicit Flow(IdentityLevel2* identity);
    // Nothing is reported afterwards; the pumping thread never waits for a request.
    virtual ~Flow();
    Flow(const Flow&) = delete;
    Flow& operator=(const Flow&) = delete;

    void setConnectionStateChangedCallback(const StateCallback& callback);
    void setDataReceivedCallback(const DataCallback& callback);
    void setParticipantChangedCallback(const ParticipantCallback& callback);

    void create(const std::vector<std::string>& accountIds, long timeToLiveSeconds, const CreateCallback& callback);
    void join(const std::string& flowId, const ResponseCallback& callback);
    // Later data goes to these participants; ids that name nobody are skipped.
    void setRecipients(const std::vector<std::string>& accountIds);
    void clearRecipients();
    // Data waits until the connection is open (also during a move to another address).
    void send(const std::vector<unsigned char>& data);

    std::string getFlowId();
    // Without the player's own entry.
    std::vector<Participant> getParticipants();
    ConnectionStateType getConnectionState();

    // Hooks for a binding subclass; nothing here calls them.
    virtual void onJoinResponse(ResponseCallback* handle, const Response& response) {}
    virtual void onConnectionStateChanged(StateCallback* handle, ConnectionStateType state) {}
    virtual void onCreateResponse(CreateCallback* handle, const Response& response, const std::string& flowId) {}
    virtual void onDataReceived(DataCallback* handle, const std::vector<unsigned char>& data) {}
    virtual void onParticipantChanged(ParticipantCallback* handle, const Participant& participant) {}
    virtual void onBooleanResult(void* handle, bool result) {}

    class Impl;

private:
    Impl* m_impl;
};

}
