/*
 * Runs one client connection to a flow: HTTP requests create or look up the flow and fetch a
 * session id, then a socket opens and a handshake carries that id. Requests and connecting run on
 * a task dispatcher, and their results come back as functions posted to one event, so the state
 * changes on the pumping thread. Once the handshake is accepted, pings and a watchdog guard the
 * connection, and a switchover request moves it to another address while outgoing data waits in a
 * queue. A failed or closed instance refuses further create and join calls.
 */
#include "Client/flow/Flow.h"

#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>

#include "Client/core/Body.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/TaskDispatcher.h"
#include "Client/core/Timer.h"
#include "Client/flow/ControlMessages.h"
#include "Client/flow/FlowFrame.h"
#include "Client/flow/FlowRequest.h"
#include "Client/flow/NetClient.h"
#include "Client/identity/IdentityLevel2.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/Event.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

// Limits are in milliseconds, timer periods in seconds. With a ping every 5 seconds, two periods
// may pass without an answer before the 10 second limit is reached; the watchdog looks once a
// second, so it notices this slightly late.
const int32_t ConnectTimeoutMillis = 10000;
const int64_t HandshakeLimitMillis = 5000;
const int64_t PingLimitMillis = 10000;
const int64_t SwitchoverLimitMillis = 8000;
const int PingPeriodSeconds = 5;
const int WatchdogPeriodSeconds = 1;

const char* const ConnectingMessage = "This instance is currently connecting or already connected to a flow.";
const char* const FailedMessage =
    "This instance has already been used in a connection attempt and cannot be used again. Create a new instance to "
    "connect to another flow.";
const char* const ClosedMessage =
    "This instance has already been used to connect to a flow. A new Flow instance is needed to continue.";

Flow::Response responseOf(int32_t code, const std::string& message)
{
    Flow::Response response;
    response.code = code;
    response.message = message;
    return response;
}

}

// Holds the state and does the work behind Flow. It can outlive its Flow, because deleteLater may
// finish the teardown on another thread.
class Flow::Impl
{
public:
    // The usual path is Idle, Requesting, Handshaking, Open, Closed. A failure to create or look
    // up the flow returns to Idle and allows another attempt; a failed session request or first
    // connect ends in Failed.
    enum ConnectionState
    {
        Idle,
        Requesting,
        Handshaking,
        Open,
        Failed,
        Closed,
    };

    explicit Impl(IdentityLevel2* identity)
        : identity(identity),
          pingTimer(std::make_unique<Timer>()),
          watchdogTimer(std::make_unique<Timer>()),
          dispatcher(new TaskDispatcher(true, false)),
          netClient(new flow::NetClient())
    {
        // Runs the posted functions on the pumping thread. Dropping this link in deleteLater keeps
        // those still queued from running.
        listener = lang::event::listen(event, [](const std::function<void()>& call) { call(); });
        pingTimer->setCallback([this]() {
            sendPing();
            // The timer is one-shot, so each tick has to start the next; the watchdog below does
            // the same.
            pingTimer->start(PingPeriodSeconds);
        });
        watchdogTimer->setCallback([this]() {
            checkTimeouts();
            watchdogTimer->start(WatchdogPeriodSeconds);
        });
        watchdogTimer->start(WatchdogPeriodSeconds);
    }

    ~Impl()
    {
        releaseWaitingParts();
        netClient.reset();
    }

    static ConnectionStateType publicValue(ConnectionState value)
    {
        switch (value)
        {
        case Idle:
            return NotStarted;
        case Requesting:
        case Handshaking:
            return Connecting;
        case Open:
            return Established;
        default:
            return Ended;
        }
    }

    void post(const std::function<void()>& call) { lang::event::post(event, call); }

    // Reports a change only when the public value changes: Requesting to Handshaking stays quiet
    // because both are Connecting, while Handshaking to Open is reported. The state changes at
    // once but the callback runs later, so the state may have moved on by then.
    void setConnectionState(ConnectionState next, bool notify)
    {
        if (next == state)
            return;
        const ConnectionStateType before = publicValue(state);
        const ConnectionStateType after = publicValue(next);
        state = next;
        if (before != after && notify && connectionStateCallback)
            post([this, after]() {
                // Tested again because the callback may have been cleared since the post.
                if (connectionStateCallback)
                    connectionStateCallback(after);
            });
    }

    void enter(ConnectionState next) { setConnectionState(next, true); }
    // For changes the application should not see, such as leaving Open during a switchover.
    void enterSilently(ConnectionState next) { state = next; }

    static Response makeErrorResponse(const Exception& e)
    {
        switch (e.getErrorCode())
        {
        case 403:
            return responseOf(Forbidden, e.what());
        // An Exception built without a code has -1, so failures without an HTTP status become
        // NetworkError.
        case -1:
            return responseOf(NetworkError, e.what());
        case 404:
            return responseOf(FlowNotFound, e.what());
        default:
            return responseOf(OtherError, e.what());
        }
    }

    // Meant for states other than Idle: whatever is neither Failed nor Closed is reported as
    // connecting or connected.
    Response makeStateErrorResponse() const
    {
        if (state == Failed)
            return responseOf(InstanceUsed, FailedMessage);
        if (state == Closed)
            return responseOf(InstanceUsed, ClosedMessage);
        return responseOf(AlreadyConnecting, ConnectingMessage);
    }

    // Runs the request on the worker; the body or the failure comes back posted.
    void request(const std::string& path, bool post, const util::JSON& body,
                 const std::function<void(const std::string&)>& onBody,
                 const std::function<void(const Exception&)>& onFailure)
    {
        // The task holds its own reference to the identity and its own copy of the event, so the
        // worker reads no field of this object. The callbacks may use it, since they run on the
        // pumping thread.
        lang::Ptr<IdentityLevel2> account = identity;
        const lang::event::Event<void(std::function<void()>)> target = event;
        dispatcher->enqueue([account, path, post, body, onBody, onFailure, target]() {
            try
            {
                FlowRequest flowRequest(path);
                flowRequest.setBody(JsonBody(body));
                flowRequest.addHeader("Content-type: application/json");
                HttpClientScope scope;
                const net::HttpResponse response =
                    post ? scope.sendRequest(*account, flowRequest, IdentityBase::OwnTokenOnly, false)
                         : scope.sendRequestWithRetry(*account, flowRequest, IdentityBase::OwnTokenOnly);
                const std::string text = response.body;
                lang::event::post(target, std::function<void()>([onBody, text]() { onBody(text); }));
            }
            catch (const Exception& e)
            {
                const Exception copy = e;
                lang::event::post(target, std::function<void()>([onFailure, copy]() { onFailure(copy); }));
            }
            catch (const std::exception& e)
            {
                const Exception copy(e.what(), -1);
                lang::event::post(target, std::function<void()>([onFailure, copy]() { onFailure(copy); }));
            }
        });
    }

    // Creates the flow, then enters it through joinFlow; join would refuse, because the state is
    // already Requesting. The callback gets the new id even when the joining step fails, and an
    // empty id when creation itself fails.
    void create(const std::vector<std::string>& accountIds, long timeToLive, const CreateCallback& callback)
    {
        if (state != Idle)
        {
            if (callback)
            {
                // The refusal is posted, so the callback runs after create has returned.
                Response response = makeStateErrorResponse();
                response.message = "Flow creation failed. " + response.message;
                post([callback, response]() { callback(response, ""); });
            }
            return;
        }
        enter(Requesting);
        util::JSON body;
        // Seconds become milliseconds, 60 to 60000. Widening first avoids an overflow where long
        // has 32 bits.
        body["ttl"] = static_cast<int64_t>(timeToLive) * 1000;
        util::JSON::Array participantIds;
        for (const std::string& id : accountIds)
            participantIds.push_back(util::JSON(id));
        body["participants"] = participantIds;
        request(
            "flow", true, body,
            [this, callback](const std::string& text) {
                std::string flowId;
                try
                {
                    util::JSON answer;
                    answer.parse(text);
                    flowId = answer.getString("flowId");
                }
                catch (const std::exception& e)
                {
                    enter(Idle);
                    if (callback)
                        callback(responseOf(OtherError, "create: An error occurred while parsing the JSON: " + text +
                                                            " | Error was: " + e.what()),
                                 "");
                    return;
                }
                joinFlow(flowId, [callback, flowId](const Response& response) {
                    if (callback)
                        callback(response, flowId);
                });
            },
            [this, callback](const Exception& e) {
                enter(Idle);
                if (callback)
                    callback(makeErrorResponse(e), "");
            });
    }

    void join(const std::string& id, const ResponseCallback& callback)
    {
        if (state != Idle)
        {
            if (callback)
            {
                Response response = makeStateErrorResponse();
                response.message = "Failed to join flow with ID: " + id + ". " + response.message;
                post([callback, response]() { callback(response); });
            }
            return;
        }
        // Refused before the state leaves Idle, so a later call with an id can still succeed.
        if (id.empty())
        {
            if (callback)
                post([callback]() {
                    callback(responseOf(FlowNotFound, "Attempt to join flow without specifying a flow Id."));
                });
            return;
        }
        enter(Requesting);
        joinFlow(id, [callback](const Response& response) {
            if (callback)
                callback(response);
        });
    }

    // Expects the state Requesting and a callback that is not empty, because it is called
    // unchecked. Both callers pass a wrapper that tests the application's own callback.
    void joinFlow(const std::string& id, const ResponseCallback& callback)
    {
        request(
            "flow/" + id, false, util::JSON(),
            [this, id, callback](const std::string& text) { onFlowInfo(id, text, callback); },
            [this, callback](const Exception& e) {
                enter(Idle);
                callback(makeErrorResponse(e));
            });
    }

    // Parses into locals and stores them only when the whole answer was readable. The order of the
    // participants must be kept, since setRecipients and onNotification identify them by their
    // index in this list.
    void onFlowInfo(const std::string& id, const std::string& text, const ResponseCallback& callback)
    {
        std::string address;
        int32_t timeToLive = 0;
        std::vector<Participant> listed;
        try
        {
            util::JSON info;
            info.parse(text);
            address = info.getString("address");
            timeToLive = info.getInt("ttl");
            for (const util::JSON& element : info.getArray("participants"))
            {
                Participant participant;
                participant.accountId = element.getString("accountId");
                listed.push_back(participant);
            }
        }
        catch (const std::exception& e)
        {
            enter(Idle);
            callback(responseOf(OtherError, "fetchFlowInfo: An error occurred while parsing the JSON: " + text +
                                                " | Error was: " + e.what()));
            return;
        }
        flowId = id;
        ttl = timeToLive;
        participants = listed;
        parseAddress(address);
        request(
            "flow/" + id + "/session", false, util::JSON(),
            [this, callback](const std::string& body) { onSessionId(body, callback); },
            [this, callback](const Exception& e) {
                // Unlike the earlier steps, a failure here uses up the instance.
                enter(Failed);
                callback(makeErrorResponse(e));
            });
    }

    // Stores the session id, connects and then starts the handshake. connect only queues its work,
    // so connection failures arrive through the result lambda and not through the catch below.
    void onSessionId(const std::string& text, const ResponseCallback& callback)
    {
        try
        {
            util::JSON answer;
            answer.parse(text);
            sessionId = answer.getString("sessionId");
            connect([this, callback](const Response& result) {
                if (result.code != Success)
                {
                    callback(responseOf(result.code, "Connection error: " + result.message));
                    return;
                }
                handshake(callback);
            });
        }
        catch (const std::exception& e)
        {
            enter(Failed);
            callback(responseOf(OtherError, "getSessionId: An error occurred while parsing the JSON: " + text +
                                                " | Error was: " + e.what()));
        }
    }

    // Opens the socket on the dispatcher, both for the first connection and for a switchover. Host
    // and port are copied because parseAddress may change them on the pumping thread meanwhile.
    // The client's reports and received bytes are posted as well, which keeps all handling on that
    // thread. Teardown gives up the dispatcher before the client, because the task holds a raw
    // client pointer.
    void connect(const ResponseCallback& callback)
    {
        flow::NetClient* client = netClient.get();
        const std::string toHost = host;
        const int toPort = port;
        const lang::event::Event<void(std::function<void()>)> target = event;
        dispatcher->enqueue([this, client, toHost, toPort, target, callback]() {
            const flow::NetClient::ConnectResult result = client->connect(
                toHost, toPort, ConnectTimeoutMillis,
                [this, target](flow::NetClient::ConnectionState reported) {
                    lang::event::post(target, std::function<void()>([this, reported]() { onNetState(reported); }));
                },
                [this, target](const std::vector<unsigned char>& bytes) {
                    lang::event::post(target, std::function<void()>([this, bytes]() { onBytesReceived(bytes); }));
                });
            lang::event::post(target, std::function<void()>([this, result, callback]() {
                Response response;
                response.message = result.message;
                if (result.code == 1)
                {
                    // Silent for both uses: a first connection already shows as Connecting, and a
                    // switchover hides that Open was left. The handshake limit counts from here.
                    enterSilently(Handshaking);
                    connectStarted = lang::getMonotonicMillis();
                    response.code = Success;
                }
                else
                {
                    // In a switchover the caller then enters Closed, which has the same public
                    // value, so the application is told once.
                    enter(Failed);
                    response.code = NetworkError;
                }
                if (callback)
                    callback(response);
            }));
        });
    }

    void onNetState(flow::NetClient::ConnectionState reported)
    {
        if (reported == flow::NetClient::Disconnected)
            onConnectionLost();
        else if (reported == flow::NetClient::Connected && state != Handshaking && state != Open)
            enterSilently(Handshaking);
    }

    // During a switchover the loss is expected and leads to the new address. Otherwise the
    // instance ends in Closed, and an attempt still waiting for its handshake is told so.
    void onConnectionLost()
    {
        if (switching)
        {
            pingTimer->stop();
            lang::log::write("FLOW", lang::log::Info, "Switching over...");
            performTCPSwitchover();
            return;
        }
        if (state == Closed)
            return;
        pingTimer->stop();
        // Read before enter overwrites the state.
        const bool awaitingHandshake = state == Handshaking;
        enter(Closed);
        if (awaitingHandshake)
            completePendingConnect(NetworkError, "The connection ended before the handshake was answered.");
    }

    // Keeps the callback for completePendingConnect. The frame bypasses the queue, which is not
    // flushed until this handshake has been accepted.
    void handshake(const ResponseCallback& callback)
    {
        pendingConnectCallback = callback;
        flow::control::HandshakeRequestMessage message;
        message.set_sessionid(sessionId);
        sendFlowFrame(flow::HandshakeFrame, flow::serializeMessage(message), false);
    }

    // Sends a frame now or holds it back. Handshakes and switchover answers are not queueable,
    // since they must go out while the state is not Open or a switchover is running. A queueable
    // frame also waits behind earlier ones, which preserves their order.
    void sendFlowFrame(uint8_t type, const flow::Bytes& payload, bool queueable)
    {
        flow::Bytes frame = flow::buildFrame(type, payload);
        // Data and recipient lists wait for an accepted handshake, so they never precede it.
        if (queueable && (!sendQueue.empty() || switching || state != Open))
            sendQueue.push_back(std::move(frame));
        else
            netClient->send(frame);
    }

    void flushSendQueue()
    {
        while (!sendQueue.empty())
        {
            netClient->send(sendQueue.front());
            sendQueue.pop_front();
        }
    }

    // Translates account ids into positions in participants: with A, B and C listed, the ids C and
    // A give 2 and 0. An id not in the list is skipped, and an empty list sends a message without
    // recipients. The lookup happens now, even if the frame then waits in the queue.
    void setRecipients(const std::vector<std::string>& accountIds)
    {
        flow::control::SetRecipientsRequestMessage message;
        for (const std::string& id : accountIds)
            for (size_t i = 0; i < participants.size(); ++i)
                if (participants[i].accountId == id)
                {
                    message.add_recipients(static_cast<int32_t>(i));
                    break;
                }
        sendFlowFrame(flow::SetRecipientsFrame, flow::serializeMessage(message), true);
    }

    void sendPing()
    {
        sendFlowFrame(flow::PingFrame, flow::serializeMessage(flow::control::PingRequestMessage()), false);
        lastPingSent = lang::getMonotonicMillis();
    }

    // Both times restart at now, so silence during a handshake or switchover does not count
    // against the new connection.
    void startKeepAlive()
    {
        lastPingSent = lang::getMonotonicMillis();
        lastPongReceived = lastPingSent;
        if (!pingTimer->isActive())
        {
            sendPing();
            pingTimer->start(PingPeriodSeconds);
        }
    }

    // Called by the watchdog. An expired limit closes an open connection or a switchover, while an
    // unanswered first handshake ends in Failed and completes the waiting callback.
    void checkTimeouts()
    {
        if ((state != Handshaking && state != Open) || isConnectionAlive())
            return;
        netClient->disconnect();
        if (state == Open)
        {
            pingTimer->stop();
            enter(Closed);
        }
        else if (switching)
        {
            enter(Closed);
        }
        else
        {
            enter(Failed);
            completePendingConnect(NetworkError, "Response to handshake was never received.");
        }
    }

    // Each phase has its own limit. A handshake has 5 seconds from the connect result. An open
    // connection needs both its last ping and its last answer to be less than 10 seconds old: an
    // answer at 20000 serves until 29999. A switchover has 8 seconds from the request until the
    // new handshake begins.
    bool isConnectionAlive() const
    {
        const int64_t now = lang::getMonotonicMillis();
        if (state == Handshaking)
            return now < connectStarted + HandshakeLimitMillis;
        if (state == Open && !switching)
            return lastPingSent == 0 || (now < lastPingSent + PingLimitMillis && now < lastPongReceived + PingLimitMillis);
        if (state == Open)
            return now < switchoverStarted + SwitchoverLimitMillis;
        return true;
    }

    void completePendingConnect(int32_t code, const std::string& message)
    {
        if (!pendingConnectCallback)
            return;
        // The member is emptied before the call, so the callback runs once and may start another
        // handshake without losing the callback that one stores. A moved-from function has an
        // unspecified value, hence the explicit null.
        const ResponseCallback callback = std::move(pendingConnectCallback);
        pendingConnectCallback = nullptr;
        callback(responseOf(code, message));
    }

    void onBytesReceived(const flow::Bytes& bytes)
    {
        const bool accepted = reader.append(bytes.data(), bytes.size(), [this](uint8_t type, const flow::Bytes& payload) {
            dispatchFlowFrame(type, payload);
        });
        if (!accepted && (state == Handshaking || state == Open))
        {
            // A frame longer than any the protocol sends: the stream cannot be trusted.
            netClient->disconnect();
            // Cleared first, or onConnectionLost would start a switchover instead of closing.
            switching = false;
            onConnectionLost();
        }
    }

    // Data, switchovers and notifications count only in Open. Responses pass in every state,
    // because the handshake answer arrives before Open.
    void dispatchFlowFrame(uint8_t type, const flow::Bytes& payload)
    {
        switch (type)
        {
        case flow::DataFrame:
            if (state == Open && dataCallback)
            {
                // The copy ties the posted call to the callback set when the data arrived, even if
                // it is replaced before the call runs.
                const DataCallback callback = dataCallback;
                post([callback, payload]() { callback(payload); });
            }
            break;
        case flow::SwitchoverFrame:
            if (state == Open)
                onSwitchover(payload);
            break;
        case flow::ResponseFrame:
            onResponse(payload);
            break;
        case flow::LeftFlowNotificationFrame:
        case flow::JoinFlowNotificationFrame:
            if (state == Open)
                onNotification(type, payload);
            break;
        default:
            break;
        }
    }

    // Answers on the old connection and then waits: the reconnect starts in onConnectionLost once
    // that connection ends. From here on, switching makes new data queue up. An address lacking a
    // host or a port closes the instance instead.
    void onSwitchover(const flow::Bytes& payload)
    {
        switching = true;
        switchoverStarted = lang::getMonotonicMillis();
        flow::control::SwitchoverRequestMessage message;
        flow::readMessage(payload, message);
        parseAddress(message.address());
        if (!host.empty() && port != 0)
        {
            flow::control::ResponseMessage answer;
            answer.set_requesttype(flow::SwitchoverFrame);
            answer.set_status(flow::control::ResponseMessage::SUCCESS);
            sendFlowFrame(flow::ResponseFrame, flow::serializeMessage(answer), false);
            return;
        }
        netClient->disconnect();
        switching = false;
        enter(Closed);
        pingTimer->stop();
    }

    // A ping answer counts whatever its status. A handshake answer is ignored unless one is
    // awaited, so a late one changes nothing.
    void onResponse(const flow::Bytes& payload)
    {
        flow::control::ResponseMessage message;
        flow::readMessage(payload, message);
        if (message.requesttype() == flow::PingFrame)
        {
            if (state == Open)
                lastPongReceived = lang::getMonotonicMillis();
            return;
        }
        if (message.requesttype() != flow::HandshakeFrame || state != Handshaking)
            return;
        if (message.status() != 0)
        {
            const int32_t status = message.status();
            completePendingConnect(status == 3 ? HandshakeRefused : OtherError,
                                   "The server handshake failed: (" + std::to_string(status) + ") " + message.message());
            return;
        }
        // The order matters: switching is read here before it is cleared, and the queue is emptied
        // before the callback runs, so data sent by the callback follows the frames queued
        // earlier.
        setConnectionState(Open, !switching);
        switching = false;
        startKeepAlive();
        flushSendQueue();
        completePendingConnect(Success, "");
    }

    // Reads both kinds of notice as the join message and uses just its index; an index outside the
    // list is ignored. The state becomes 2 on joining and 3 on leaving. A change of the own
    // account is recorded but not reported.
    void onNotification(uint8_t type, const flow::Bytes& payload)
    {
        flow::control::JoinFlowNotificationMessage message;
        flow::readMessage(payload, message);
        const int32_t index = message.participantindex();
        if (index < 0 || static_cast<size_t>(index) >= participants.size())
            return;
        Participant& participant = participants[static_cast<size_t>(index)];
        participant.state = type == flow::JoinFlowNotificationFrame ? 2 : 3;
        if (participantCallback && participant.accountId != ownAccountId())
            participantCallback(participant);
    }

    // Connects to the address stored by onSwitchover and repeats the handshake with the same
    // session id. Queueable frames stay held until onResponse accepts it; a failure of either step
    // closes the instance.
    void performTCPSwitchover()
    {
        connect([this](const Response& result) {
            if (result.code != Success)
            {
                switching = false;
                enter(Closed);
                return;
            }
            handshake([this](const Response& answer) {
                if (answer.code != Success)
                {
                    netClient->disconnect();
                    switching = false;
                    enter(Closed);
                    return;
                }
                enterSilently(Open);
            });
        });
    }

    // Splits at the first colon: for "a:70" the colon is at 1, so the host is "a" and the port 70.
    // Without a colon the whole text is the host and the port stays 0, which onSwitchover refuses.
    void parseAddress(const std::string& address)
    {
        host.clear();
        port = 0;
        if (address.empty())
            return;
        const size_t colon = address.find(':');
        host = address.substr(0, colon);
        if (colon != std::string::npos)
            port = static_cast<uint16_t>(std::atoi(address.c_str() + colon + 1));
    }

    std::string ownAccountId() { return identity->getUser().getPublicAccountId(); }

    // Leaves out the own account, so positions can differ from the flow's: from A, own and C the
    // result is A and C, with C at 1 instead of 2.
    std::vector<Participant> getParticipants()
    {
        const std::string own = ownAccountId();
        std::vector<Participant> others;
        for (const Participant& participant : participants)
            if (participant.accountId != own)
                others.push_back(participant);
        return others;
    }

    // Takes over the destruction from Flow. Timers, waiting tasks and the listener go first, so
    // functions still queued no longer reach this object or the application's callbacks.
    void deleteLater()
    {
        pingTimer.reset();
        watchdogTimer.reset();
        dispatcher->cancelPending();
        listener = nullptr;
        if (state != Requesting && state != Open)
        {
            delete this;
            return;
        }
        // The waits (a request in progress, the socket threads) happen on a
        // thread of their own; what is left is freed on the pumping thread,
        // where event subscriptions may be dropped.
        Impl* self = this;
        lang::Thread destroyer(lang::Functor([self]() {
                                   self->releaseWaitingParts();
                                   lang::event::post(lang::event::processEvent,
                                                     std::function<void()>([self]() { delete self; }));
                               }),
                               false);
    }

    // Can run twice, on the destroying thread and again in the destructor, hence the null test.
    // The dispatcher goes before the client, whose raw pointer the connect tasks hold.
    void releaseWaitingParts()
    {
        if (dispatcher != nullptr)
        {
            dispatcher->cancelPending();
            dispatcher = nullptr;
        }
        netClient->disconnect();
    }

    lang::event::Event<void(std::function<void()>)> event;
    lang::Ptr<IdentityLevel2> identity;
    StateCallback connectionStateCallback;
    DataCallback dataCallback;
    ParticipantCallback participantCallback;
    ResponseCallback pendingConnectCallback;
    flow::FrameReader reader;
    std::vector<Participant> participants;
    std::string flowId;
    std::string sessionId;
    std::string host;
    uint16_t port = 0;
    ConnectionState state = Idle;
    // Set by a switchover request and cleared when the new handshake is accepted. While set,
    // queueable frames are held and a lost connection means reconnecting.
    bool switching = false;
    int32_t ttl = 0;
    std::unique_ptr<Timer> pingTimer;
    std::unique_ptr<Timer> watchdogTimer;
    lang::Ptr<TaskDispatcher> dispatcher;
    std::unique_ptr<flow::NetClient> netClient;
    lang::Ptr<lang::event::Link> listener;
    std::deque<flow::Bytes> sendQueue;
    // Monotonic milliseconds; 0 means that no ping has been sent yet.
    int64_t lastPingSent = 0;
    int64_t lastPongReceived = 0;
    int64_t connectStarted = 0;
    int64_t switchoverStarted = 0;
};

Flow::Flow(IdentityLevel2* identity) : m_impl(nullptr)
{
    if (identity == nullptr)
        throw Exception("Flow: Identity is null.");
    m_impl = new Impl(identity);
}

// Does not delete the object directly: in Requesting or Open that would make this thread wait for
// a request or the socket threads.
Flow::~Flow()
{
    m_impl->deleteLater();
}

void Flow::setConnectionStateChangedCallback(const StateCallback& callback)
{
    m_impl->connectionStateCallback = callback;
}

void Flow::setDataReceivedCallback(const DataCallback& callback)
{
    m_impl->dataCallback = callback;
}

void Flow::setParticipantChangedCallback(const ParticipantCallback& callback)
{
    m_impl->participantCallback = callback;
}

void Flow::create(const std::vector<std::string>& accountIds, long timeToLiveSeconds, const CreateCallback& callback)
{
    m_impl->create(accountIds, timeToLiveSeconds, callback);
}

void Flow::join(const std::string& flowId, const ResponseCallback& callback)
{
    m_impl->join(flowId, callback);
}

void Flow::setRecipients(const std::vector<std::string>& accountIds)
{
    m_impl->setRecipients(accountIds);
}

void Flow::clearRecipients()
{
    m_impl->setRecipients({});
}

void Flow::send(const std::vector<unsigned char>& data)
{
    m_impl->sendFlowFrame(flow::DataFrame, data, true);
}

// Empty until the flow's details have been read, even if create has already received the id.
std::string Flow::getFlowId()
{
    return m_impl->flowId;
}

std::vector<Flow::Participant> Flow::getParticipants()
{
    return m_impl->getParticipants();
}

Flow::ConnectionStateType Flow::getConnectionState()
{
    return Impl::publicValue(m_impl->state);
}

}
