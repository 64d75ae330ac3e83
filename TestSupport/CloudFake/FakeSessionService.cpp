#include "TestSupport/CloudFake/FakeSessionService.h"

#include "TestSupport/CloudFake/FakeIdentityService.h"

namespace testsupport {

FakeSessionService::FakeSessionService(CloudFake& fake) : m_fake(fake) {}

std::string FakeSessionService::addTestDevice(const std::string& testDeviceId)
{
    const std::string path = logsPath(testDeviceId);
    m_fake.route("POST", path, [this, testDeviceId](const RecordedRequest& request) {
        if (m_fake.identity().accountOfAccessToken(request.header("X-Access-Token")).empty())
            return LoopbackReply::json(401, "{\"error\":\"account token required\"}");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_uploads[testDeviceId].push_back(request.body);
        return LoopbackReply::json(200, "{}");
    });
    return path;
}

std::string FakeSessionService::logsPath(const std::string& testDeviceId) const
{
    return std::string("/session/1/apps/") + FakeIdentityService::ClientId + "/test_devices/" + testDeviceId + "/logs";
}

std::vector<std::string> FakeSessionService::uploads(const std::string& testDeviceId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_uploads.find(testDeviceId);
    return found == m_uploads.end() ? std::vector<std::string>() : found->second;
}

}
