#pragma once
// An identity for tests: its server URL is a loopback server's, and renewTokens
// asks that server's "POST /token" for new tokens (see routeTokens), or, with no
// token URL, stores the tokens a test set in `nextTokens`.

#include <atomic>
#include <memory>
#include <string>

#include "Client/core/Exception.h"
#include "Client/core/IdentityBase.h"
#include "Client/core/Tokens.h"
#include "Quillon/source/lang/Mutex.h"
#include "Quillon/source/net/HttpRequest.h"
#include "Quillon/source/util/JSON.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"

namespace clienttest {

class TestIdentity : public svc::IdentityBase
{
public:
    TestIdentity(const std::string& serverUrl, const std::string& tokenUrl)
        : serverUrl(serverUrl), tokenUrl(tokenUrl), renewals(0)
    {
    }

    void renewTokens() override
    {
        lang::Mutex::Lock lock(getTokenMutex());
        ++renewals;
        if (tokenUrl.empty())
        {
            updateTokens(nextTokens);
            return;
        }
        net::HttpRequest request;
        request.setTimeout(3000);
        const net::HttpResponse response = request.post(tokenUrl, "");
        if (response.statusCode != 200)
            throw svc::Exception(response.body, response.statusCode);
        util::JSON answer;
        answer.parse(response.body);
        updateTokens(svc::Tokens(answer));
    }

    std::string getServerUrl() override { return serverUrl; }
    std::string getDistributionChannel() override { return "test-channel"; }
    std::string getClientId() override { return "test-client"; }

    std::string serverUrl;
    std::string tokenUrl;
    svc::Tokens nextTokens;
    std::atomic<int> renewals;
};

// "POST /token" answers "token-<n>" and "refresh-<n>" for its n-th request,
// an hour to live and the segments 3 and 7, after `delayMillis`.
inline void routeTokens(testsupport::LoopbackServer& server, uint32_t delayMillis = 0)
{
    auto issued = std::make_shared<std::atomic<int>>(0);
    server.route("POST", "/token", [issued, delayMillis](const testsupport::RecordedRequest&) {
        const std::string n = std::to_string(++*issued);
        return testsupport::LoopbackReply::json(200, "{\"segments\":[3,7],\"userAuth\":{\"accessToken\":\"token-" + n +
                                                         "\",\"refreshToken\":\"refresh-" + n +
                                                         "\",\"expiresIn\":3600}}")
            .delayedBy(delayMillis);
    });
}

}
