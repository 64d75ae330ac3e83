#include "TestSupport/CloudFake/CloudFake.h"

#include <chrono>

#include "TestSupport/CloudFake/FakeConfigurationService.h"
#include "TestSupport/CloudFake/FakeIdentityService.h"
#include "TestSupport/CloudFake/FakeLoginService.h"
#include "TestSupport/CloudFake/FakeSessionService.h"

namespace testsupport {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string decoded(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0)
        {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        }
        else
        {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

LoopbackReply replyOf(const FakeAnswer& answer)
{
    LoopbackReply reply = LoopbackReply::json(answer.status, answer.body);
    reply.delayMillis = answer.delayMillis;
    reply.stall = answer.stall;
    reply.closeConnection = answer.closeConnection;
    return reply;
}

}

FakeAnswer FakeAnswer::withStatus(int status, const std::string& body)
{
    FakeAnswer answer;
    answer.status = status;
    answer.body = body;
    return answer;
}

FakeAnswer FakeAnswer::delayed(uint32_t millis, int status, const std::string& body)
{
    FakeAnswer answer = withStatus(status, body);
    answer.delayMillis = millis;
    return answer;
}

FakeAnswer FakeAnswer::stalled()
{
    FakeAnswer answer;
    answer.stall = true;
    return answer;
}

FakeAnswer FakeAnswer::closed()
{
    FakeAnswer answer;
    answer.closeConnection = true;
    return answer;
}

FormFields parseForm(const std::string& body)
{
    FormFields fields;
    size_t start = 0;
    while (start < body.size())
    {
        size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string pair = body.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (equals == std::string::npos)
            fields.emplace_back(decoded(pair), "");
        else
            fields.emplace_back(decoded(pair.substr(0, equals)), decoded(pair.substr(equals + 1)));
        start = end + 1;
    }
    return fields;
}

std::string formValue(const FormFields& fields, const std::string& name)
{
    for (const auto& field : fields)
        if (field.first == name)
            return field.second;
    return "";
}

CloudFake::CloudFake(LoopbackServer::Scheme scheme, int port, const LoopbackLimits& limits)
    : m_server(std::make_unique<LoopbackServer>(scheme, port, limits))
{
    m_identity = std::make_unique<FakeIdentityService>(*this);
    m_configuration = std::make_unique<FakeConfigurationService>(*this);
    m_session = std::make_unique<FakeSessionService>(*this);
    m_logins = std::make_unique<FakeLoginService>(*this);
}

CloudFake::~CloudFake()
{
    // The server goes first: its handlers use the services.
    m_server.reset();
}

std::string CloudFake::serverUrl() const
{
    return m_server->baseUrl();
}

std::string CloudFake::url(const std::string& path) const
{
    return m_server->url(path);
}

void CloudFake::route(const std::string& method, const std::string& path, Handler handler)
{
    m_server->route(method, path, [this, method, path, handler](const RecordedRequest& request) {
        FakeAnswer queued;
        if (takeQueuedAnswer(method, path, queued))
            return replyOf(queued);
        return handler(request);
    });
}

void CloudFake::queueAnswer(const std::string& method, const std::string& path, const FakeAnswer& answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queued[{method, path}].push_back(answer);
}

bool CloudFake::takeQueuedAnswer(const std::string& method, const std::string& path, FakeAnswer& answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_queued.find({method, path});
    if (found == m_queued.end() || found->second.empty())
        return false;
    answer = found->second.front();
    found->second.pop_front();
    return true;
}

std::vector<RecordedRequest> CloudFake::requestsTo(const std::string& path) const
{
    std::vector<RecordedRequest> matching;
    for (const RecordedRequest& request : m_server->requests())
        if (request.path == path)
            matching.push_back(request);
    return matching;
}

size_t CloudFake::requestCount(const std::string& path) const
{
    return m_server->requestCount(path);
}

bool CloudFake::waitForRequests(const std::string& path, size_t count, uint32_t timeoutMillis) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
    while (requestCount(path) < count)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        m_server->waitForRequests(m_server->requestCount() + 1, 10);
    }
    return true;
}

FakeIdentityService& CloudFake::identity()
{
    return *m_identity;
}

FakeConfigurationService& CloudFake::configuration()
{
    return *m_configuration;
}

FakeSessionService& CloudFake::session()
{
    return *m_session;
}

void CloudFake::acceptClient(const std::string& clientId, const std::string& clientSecret)
{
    identity().acceptClient(clientId, clientSecret);
    logins().addSessionPathOf(clientId);
}

FakeLoginService& CloudFake::logins()
{
    return *m_logins;
}

}
