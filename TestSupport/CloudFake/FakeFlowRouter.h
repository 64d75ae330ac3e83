#pragma once
// The flow router of the cloud fake: its HTTP service and a TCP router of its
// own on two loopback ports (the second is where a switchover sends clients).
//
// HTTP, under "/flowrouter/1.0/", authorised by an account's access token:
// - POST "flow" {"ttl", "participants"} answers {"flowId"};
// - GET "flow/<id>" answers {"address": "127.0.0.1:<first port>", "ttl",
//   "participants": [{"accountId"}...]};
// - GET "flow/<id>/session" answers {"sessionId"}, a new one per request, tied
//   to the asking account's public id.
// Scripted answers (403, 404, bad bodies) come through CloudFake::queueAnswer.
//
// TCP: frames of an 8-byte header (1, type, 0, 0, big-endian length) and a
// payload. The router answers a handshake with the scripted status (0 at
// first), answers pings unless told to stay silent, relays data frames to
// the recipients each sender chose (all others when none), sends join and
// left notifications, asks for a switchover and closes once it is answered,
// and writes any raw bytes a hostile test wants.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestSupport/CloudFake/CloudFake.h"

namespace testsupport {

class LoopbackListener;

class FakeFlowRouter
{
public:
    struct Frame
    {
        int type;
        std::string payload;
    };

    explicit FakeFlowRouter(CloudFake& fake);
    ~FakeFlowRouter();
    FakeFlowRouter(const FakeFlowRouter&) = delete;
    FakeFlowRouter& operator=(const FakeFlowRouter&) = delete;

    static std::string flowPath(const std::string& flowId);
    static std::string sessionPath(const std::string& flowId);
    static const char* const CreatePath;

    // Registers a flow with its participants (public account ids) and answers its id.
    std::string addFlow(const std::vector<std::string>& participants, int32_t ttl = 60);
    // A session id for a client that connects without the HTTP side.
    std::string addSession(const std::string& flowId, const std::string& participant);
    int port() const;
    int secondPort() const;

    void setHandshakeStatus(int32_t status, const std::string& message = "");
    void setPingsAnswered(bool answered);
    // Closes each connection when its handshake arrives, without an answer.
    void setCloseOnHandshake(bool close);
    // Holds handshake answers (the connections already take raw bytes) until released.
    void setHoldHandshakeAnswers(bool hold);
    void releaseHandshakeAnswers();

    // Connections whose handshake was accepted, at either port.
    size_t openConnections() const;
    bool waitForOpenConnections(size_t count, uint32_t timeoutMillis) const;
    // Every frame received from clients, in arrival order.
    std::vector<Frame> receivedFrames() const;
    bool waitForFrames(int type, size_t count, uint32_t timeoutMillis) const;

    // To every open connection.
    void notifyJoined(int32_t participantIndex);
    void notifyLeft(int32_t participantIndex);
    // A switchover request with this address; each connection closes when it is answered.
    void requestSwitchover(const std::string& address);
    void sendRaw(const std::string& bytes);
    void closeConnections();

    static std::string frame(int type, const std::string& payload);

private:
    struct Connection;
    struct Flow
    {
        std::vector<std::string> participants;
        int32_t ttl;
    };

    void serve(LoopbackListener* listener);
    void run(std::shared_ptr<Connection> connection);
    void handle(const std::shared_ptr<Connection>& connection, int type, const std::string& payload);
    std::vector<std::shared_ptr<Connection>> open() const;
    void sendToOpen(const std::string& bytes);

    CloudFake& m_fake;
    std::unique_ptr<LoopbackListener> m_first;
    std::unique_ptr<LoopbackListener> m_second;
    std::atomic<bool> m_stopping;
    mutable std::mutex m_mutex;
    std::map<std::string, Flow> m_flows;
    std::map<std::string, std::pair<std::string, std::string>> m_sessions;  // id -> (flow, account)
    std::vector<std::shared_ptr<Connection>> m_connections;
    std::vector<Frame> m_received;
    std::vector<std::thread> m_threads;
    int32_t m_handshakeStatus = 0;
    std::string m_handshakeMessage;
    bool m_pingsAnswered = true;
    bool m_closeOnHandshake = false;
    bool m_holdHandshakeAnswers = false;
    int32_t m_nextFlow = 1;
    int32_t m_nextSession = 1;
};

}
