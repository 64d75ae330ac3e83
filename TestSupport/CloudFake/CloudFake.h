#pragma once
// A fake of the cloud services: a small in-memory service on a loopback server
// (HTTPS by default) that answers the client's requests as the real services
// would, under the server URL followed by service, version and path.
//
// Each service is a class that installs its routes on the fake and keeps its
// state behind its own lock (the identity service's accounts and tokens, the
// configuration, the session service's log uploads); more services are added
// the same way:
//
//   class FakeLeaderboardService {
//   public:
//       explicit FakeLeaderboardService(CloudFake& fake) : m_fake(fake) {
//           fake.route("GET", "/leaderboard/1.0/scores", [this](const RecordedRequest& r) { ... });
//       }
//   };
//
// Every request is logged per path; a test queues scripted answers for a route
// (status and body, a delay, a stall, a closed connection), which come before
// the service's own answers, one per request, in order.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport/LoopbackServer/LoopbackServer.h"

namespace testsupport {

class FakeConfigurationService;
class FakeIdentityService;
class FakeLoginService;
class FakeSessionService;

// An answer that replaces a route's own once.
struct FakeAnswer
{
    int status = 200;
    std::string body;
    uint32_t delayMillis = 0;
    bool stall = false;            // answered only when the fake stops
    bool closeConnection = false;  // the head, then a closed connection

    static FakeAnswer withStatus(int status, const std::string& body = "");
    static FakeAnswer delayed(uint32_t millis, int status, const std::string& body);
    static FakeAnswer stalled();
    static FakeAnswer closed();
};

// The fields of a form body, in order, decoded.
using FormFields = std::vector<std::pair<std::string, std::string>>;
FormFields parseForm(const std::string& body);
// The value of the first field of the name; "" when it is missing.
std::string formValue(const FormFields& fields, const std::string& name);

class CloudFake
{
public:
    using Handler = std::function<LoopbackReply(const RecordedRequest&)>;

    // Port 0: one the system picks; a port that cannot be listened on throws std::runtime_error.
    explicit CloudFake(LoopbackServer::Scheme scheme = LoopbackServer::Https, int port = 0,
                       const LoopbackLimits& limits = LoopbackLimits());
    ~CloudFake();
    CloudFake(const CloudFake&) = delete;
    CloudFake& operator=(const CloudFake&) = delete;

    // What the client takes as its server URL.
    std::string serverUrl() const;
    // The server URL followed by the path.
    std::string url(const std::string& path) const;

    // Replaces any earlier route of the method and path.
    void route(const std::string& method, const std::string& path, Handler handler);
    void queueAnswer(const std::string& method, const std::string& path, const FakeAnswer& answer);

    std::vector<RecordedRequest> requestsTo(const std::string& path) const;
    size_t requestCount(const std::string& path) const;
    // True once `count` requests to the path were recorded; false after the time-out.
    bool waitForRequests(const std::string& path, size_t count, uint32_t timeoutMillis) const;

    // Takes the logins of a program whose own client texts the test cannot set (the player): its
    // client id, at its session path, and device logins signed with its secret.
    void acceptClient(const std::string& clientId, const std::string& clientSecret);

    FakeIdentityService& identity();
    FakeConfigurationService& configuration();
    FakeSessionService& session();
    FakeLoginService& logins();

    LoopbackServer& server() { return *m_server; }
    // Stops the server and waits for the answers under way: services of the fake's owner that its
    // routes use may go after it.
    void stop() { m_server->stop(); }

private:
    bool takeQueuedAnswer(const std::string& method, const std::string& path, FakeAnswer& answer);

    std::unique_ptr<LoopbackServer> m_server;
    mutable std::mutex m_mutex;
    std::map<std::pair<std::string, std::string>, std::deque<FakeAnswer>> m_queued;
    std::unique_ptr<FakeIdentityService> m_identity;
    std::unique_ptr<FakeConfigurationService> m_configuration;
    std::unique_ptr<FakeSessionService> m_session;
    std::unique_ptr<FakeLoginService> m_logins;
};

}
