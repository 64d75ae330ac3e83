#include "TestSupport/CloudFake/FakeConfigurationService.h"

#include "TestSupport/CloudFake/FakeIdentityService.h"

namespace testsupport {

const char* const FakeConfigurationService::SessionsPath = "/configuration/1.0/sessions/my";

FakeConfigurationService::FakeConfigurationService(CloudFake& fake) : m_fake(fake)
{
    fake.route("GET", SessionsPath, [this](const RecordedRequest& request) {
        const std::string token = request.header("X-Access-Token");
        FakeIdentityService& identity = m_fake.identity();
        if (identity.accountOfAccessToken(token).empty() && !identity.isDeviceAccessToken(token))
            return LoopbackReply::json(401, "{\"error\":\"token required\"}");
        std::lock_guard<std::mutex> lock(m_mutex);
        return LoopbackReply::json(200, m_body);
    });
}

void FakeConfigurationService::setAnswer(const std::string& body)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_body = body;
}

}
