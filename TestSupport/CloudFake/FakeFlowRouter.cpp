#include "TestSupport/CloudFake/FakeFlowRouter.h"

#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Quillon/source/util/JSON.h"
#include "TestSupport/CloudFake/FakeIdentityService.h"
#include "TestSupport/LoopbackServer/LoopbackListener.h"

namespace testsupport {

namespace {

const int HandshakeType = 0;
const int DataType = 1;
const int SetRecipientsType = 2;
const int SwitchoverType = 3;
const int ResponseType = 4;
const int PingType = 5;
const int LeftType = 6;
const int JoinType = 7;

void putVarint(std::string& out, uint64_t value)
{
    while (value >= 0x80)
    {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

bool getVarint(const std::string& in, size_t& position, uint64_t& value)
{
    value = 0;
    for (int shift = 0; shift < 64 && position < in.size(); shift += 7)
    {
        const unsigned char byte = static_cast<unsigned char>(in[position++]);
        value |= uint64_t(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return true;
    }
    return false;
}

// Field 1 of a message as text (length-delimited), or the varints of field 1.
std::string textField(const std::string& message)
{
    size_t position = 0;
    uint64_t tag = 0;
    uint64_t length = 0;
    if (getVarint(message, position, tag) && tag == 0x0A && getVarint(message, position, length) &&
        position + length <= message.size())
        return message.substr(position, length);
    return "";
}

std::vector<int32_t> varintFields(const std::string& message)
{
    std::vector<int32_t> values;
    size_t position = 0;
    uint64_t tag = 0;
    uint64_t value = 0;
    while (getVarint(message, position, tag) && tag == 0x08 && getVarint(message, position, value))
        values.push_back(static_cast<int32_t>(value));
    return values;
}

std::string response(int32_t status, int32_t requestType, const std::string& text)
{
    std::string message;
    message += '\x08';
    putVarint(message, static_cast<uint64_t>(static_cast<int64_t>(status)));
    message += '\x10';
    putVarint(message, static_cast<uint64_t>(requestType));
    if (!text.empty())
    {
        message += '\x1A';
        putVarint(message, text.size());
        message += text;
    }
    return message;
}

}

const char* const FakeFlowRouter::CreatePath = "/flowrouter/1.0/flow";

struct FakeFlowRouter::Connection
{
    explicit Connection(int descriptor) : descriptor(descriptor) {}
    ~Connection() { ::close(descriptor); }

    bool write(const std::string& bytes)
    {
        std::lock_guard<std::mutex> lock(writeMutex);
        return writeAll(descriptor, bytes);
    }

    const int descriptor;
    std::mutex writeMutex;
    // Under the router's mutex.
    bool open = false;
    bool closeOnSwitchoverAnswer = false;
    std::string flowId;
    int32_t index = -1;
    std::vector<int32_t> recipients;
    std::string heldAnswer;
};

FakeFlowRouter::FakeFlowRouter(CloudFake& fake)
    : m_fake(fake),
      m_first(std::make_unique<LoopbackListener>()),
      m_second(std::make_unique<LoopbackListener>()),
      m_stopping(false)
{
    fake.route("POST", CreatePath, [this](const RecordedRequest& request) {
        if (m_fake.identity().accountOfAccessToken(request.header("X-Access-Token")).empty())
            return LoopbackReply::json(401, "{}");
        util::JSON body;
        std::vector<std::string> participants;
        int64_t ttl = 0;
        try
        {
            body.parse(request.body);
            ttl = body.getLong("ttl");
            for (const util::JSON& id : body.getArray("participants"))
                participants.push_back(id.getString());
        }
        catch (const std::exception& e)
        {
            return LoopbackReply::json(400, std::string("{\"error\":\"") + "bad body" + "\"}");
        }
        const std::string flowId = addFlow(participants, static_cast<int32_t>(ttl / 1000));
        return LoopbackReply::json(200, "{\"flowId\":\"" + flowId + "\"}");
    });
    m_threads.emplace_back([this]() { serve(m_first.get()); });
    m_threads.emplace_back([this]() { serve(m_second.get()); });
}

FakeFlowRouter::~FakeFlowRouter()
{
    m_stopping = true;
    closeConnections();
    // The accepting threads first: they add connection threads.
    m_threads[0].join();
    m_threads[1].join();
    std::vector<std::thread> rest;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        rest.swap(m_threads);
    }
    for (size_t i = 2; i < rest.size(); ++i)
        rest[i].join();
}

std::string FakeFlowRouter::flowPath(const std::string& flowId)
{
    return std::string(CreatePath) + "/" + flowId;
}

std::string FakeFlowRouter::sessionPath(const std::string& flowId)
{
    return flowPath(flowId) + "/session";
}

std::string FakeFlowRouter::addFlow(const std::vector<std::string>& participants, int32_t ttl)
{
    std::string flowId;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        flowId = "flow-" + std::to_string(m_nextFlow++);
        m_flows[flowId] = Flow{participants, ttl};
    }
    m_fake.route("GET", flowPath(flowId), [this, flowId, participants, ttl](const RecordedRequest& request) {
        if (m_fake.identity().accountOfAccessToken(request.header("X-Access-Token")).empty())
            return LoopbackReply::json(401, "{}");
        std::string list;
        for (const std::string& id : participants)
            list += (list.empty() ? "" : ",") + std::string("{\"accountId\":\"") + id + "\"}";
        return LoopbackReply::json(200, "{\"address\":\"127.0.0.1:" + std::to_string(port()) +
                                            "\",\"ttl\":" + std::to_string(ttl) + ",\"participants\":[" + list + "]}");
    });
    m_fake.route("GET", sessionPath(flowId), [this, flowId](const RecordedRequest& request) {
        const std::string account = m_fake.identity().accountOfAccessToken(request.header("X-Access-Token"));
        if (account.empty())
            return LoopbackReply::json(401, "{}");
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::string sessionId = "session-" + std::to_string(m_nextSession++);
        m_sessions[sessionId] = {flowId, "public-" + account};
        return LoopbackReply::json(200, "{\"sessionId\":\"" + sessionId + "\"}");
    });
    return flowId;
}

std::string FakeFlowRouter::addSession(const std::string& flowId, const std::string& participant)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string sessionId = "session-" + std::to_string(m_nextSession++);
    m_sessions[sessionId] = {flowId, participant};
    return sessionId;
}

int FakeFlowRouter::port() const
{
    return m_first->port();
}

int FakeFlowRouter::secondPort() const
{
    return m_second->port();
}

void FakeFlowRouter::setHandshakeStatus(int32_t status, const std::string& message)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handshakeStatus = status;
    m_handshakeMessage = message;
}

void FakeFlowRouter::setCloseOnHandshake(bool close)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closeOnHandshake = close;
}

void FakeFlowRouter::setHoldHandshakeAnswers(bool hold)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holdHandshakeAnswers = hold;
}

void FakeFlowRouter::releaseHandshakeAnswers()
{
    std::vector<std::pair<std::shared_ptr<Connection>, std::string>> held;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holdHandshakeAnswers = false;
        for (const auto& connection : m_connections)
            if (!connection->heldAnswer.empty())
            {
                held.emplace_back(connection, connection->heldAnswer);
                connection->heldAnswer.clear();
            }
    }
    for (const auto& answer : held)
        answer.first->write(answer.second);
}

void FakeFlowRouter::setPingsAnswered(bool answered)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pingsAnswered = answered;
}

size_t FakeFlowRouter::openConnections() const
{
    return open().size();
}

bool FakeFlowRouter::waitForOpenConnections(size_t count, uint32_t timeoutMillis) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
    while (openConnections() < count)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

std::vector<FakeFlowRouter::Frame> FakeFlowRouter::receivedFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

bool FakeFlowRouter::waitForFrames(int type, size_t count, uint32_t timeoutMillis) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
    while (true)
    {
        size_t seen = 0;
        for (const Frame& frame : receivedFrames())
            seen += frame.type == type ? 1 : 0;
        if (seen >= count)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
}

std::string FakeFlowRouter::frame(int type, const std::string& payload)
{
    std::string bytes;
    bytes += '\x01';
    bytes += static_cast<char>(type);
    bytes += std::string(2, '\0');
    const uint32_t length = static_cast<uint32_t>(payload.size());
    bytes += static_cast<char>(length >> 24);
    bytes += static_cast<char>(length >> 16);
    bytes += static_cast<char>(length >> 8);
    bytes += static_cast<char>(length);
    return bytes + payload;
}

void FakeFlowRouter::notifyJoined(int32_t participantIndex)
{
    std::string message = "\x08";
    putVarint(message, static_cast<uint64_t>(static_cast<int64_t>(participantIndex)));
    sendToOpen(frame(JoinType, message));
}

void FakeFlowRouter::notifyLeft(int32_t participantIndex)
{
    std::string message = "\x08";
    putVarint(message, static_cast<uint64_t>(static_cast<int64_t>(participantIndex)));
    sendToOpen(frame(LeftType, message));
}

void FakeFlowRouter::requestSwitchover(const std::string& address)
{
    std::string message = "\x0A";
    putVarint(message, address.size());
    message += address;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& connection : m_connections)
            if (connection->open)
                connection->closeOnSwitchoverAnswer = true;
    }
    sendToOpen(frame(SwitchoverType, message));
}

void FakeFlowRouter::sendRaw(const std::string& bytes)
{
    sendToOpen(bytes);
}

void FakeFlowRouter::closeConnections()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& connection : m_connections)
        ::shutdown(connection->descriptor, SHUT_RDWR);
}

std::vector<std::shared_ptr<FakeFlowRouter::Connection>> FakeFlowRouter::open() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::shared_ptr<Connection>> result;
    for (const auto& connection : m_connections)
        if (connection->open)
            result.push_back(connection);
    return result;
}

void FakeFlowRouter::sendToOpen(const std::string& bytes)
{
    for (const auto& connection : open())
        connection->write(bytes);
}

void FakeFlowRouter::serve(LoopbackListener* listener)
{
    while (!m_stopping.load())
    {
        const int descriptor = listener->accept(50);
        if (descriptor < 0)
            continue;
        auto connection = std::make_shared<Connection>(descriptor);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping.load())
            return;
        m_connections.push_back(connection);
        m_threads.emplace_back([this, connection]() { run(connection); });
    }
}

void FakeFlowRouter::run(std::shared_ptr<Connection> connection)
{
    std::string buffer;
    char chunk[4096];
    while (!m_stopping.load())
    {
        pollfd entry{connection->descriptor, POLLIN, 0};
        if (::poll(&entry, 1, 50) <= 0)
            continue;
        const ssize_t got = ::recv(connection->descriptor, chunk, sizeof chunk, 0);
        if (got <= 0)
            break;
        buffer.append(chunk, static_cast<size_t>(got));
        while (buffer.size() >= 8)
        {
            const uint32_t length = (uint32_t(uint8_t(buffer[4])) << 24) | (uint32_t(uint8_t(buffer[5])) << 16) |
                                    (uint32_t(uint8_t(buffer[6])) << 8) | uint32_t(uint8_t(buffer[7]));
            if (buffer.size() < 8 + size_t(length))
                break;
            const int type = static_cast<uint8_t>(buffer[1]);
            const std::string payload = buffer.substr(8, length);
            buffer.erase(0, 8 + size_t(length));
            handle(connection, type, payload);
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    connection->open = false;
}

void FakeFlowRouter::handle(const std::shared_ptr<Connection>& connection, int type, const std::string& payload)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_received.push_back(Frame{type, payload});
    switch (type)
    {
    case HandshakeType:
    {
        if (m_closeOnHandshake)
        {
            ::shutdown(connection->descriptor, SHUT_RDWR);
            break;
        }
        const auto session = m_sessions.find(textField(payload));
        int32_t status = m_handshakeStatus;
        if (session == m_sessions.end() && status == 0)
            status = 1;
        if (status == 0)
        {
            const Flow& flow = m_flows[session->second.first];
            connection->flowId = session->second.first;
            for (size_t i = 0; i < flow.participants.size(); ++i)
                if (flow.participants[i] == session->second.second)
                    connection->index = static_cast<int32_t>(i);
            connection->open = true;
        }
        const std::string answer = frame(ResponseType, response(status, 0, m_handshakeMessage));
        if (m_holdHandshakeAnswers)
        {
            connection->open = true;
            connection->heldAnswer = answer;
            break;
        }
        lock.unlock();
        connection->write(answer);
        break;
    }
    case PingType:
        if (m_pingsAnswered)
        {
            lock.unlock();
            connection->write(frame(ResponseType, response(0, PingType, "")));
        }
        break;
    case SetRecipientsType:
        connection->recipients = varintFields(payload);
        break;
    case ResponseType:
        if (connection->closeOnSwitchoverAnswer)
        {
            connection->closeOnSwitchoverAnswer = false;
            connection->open = false;
            ::shutdown(connection->descriptor, SHUT_RDWR);
        }
        break;
    case DataType:
    {
        std::vector<std::shared_ptr<Connection>> targets;
        for (const auto& other : m_connections)
        {
            if (other == connection || !other->open || other->flowId != connection->flowId)
                continue;
            bool chosen = connection->recipients.empty();
            for (int32_t index : connection->recipients)
                chosen = chosen || index == other->index;
            if (chosen)
                targets.push_back(other);
        }
        const std::string relayed = frame(DataType, payload);
        lock.unlock();
        for (const auto& target : targets)
            target->write(relayed);
        break;
    }
    default:
        break;
    }
}

}
