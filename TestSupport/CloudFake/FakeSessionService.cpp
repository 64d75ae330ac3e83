#include "TestSupport/CloudFake/FakeSessionService.h"

#include "Client/core/MessageSigning.h"
#include "Quillon/source/util/BaseN.h"
#include "TestSupport/CloudFake/FakeIdentityService.h"

namespace testsupport {

const char* const FakeSessionService::TimePath = "/session/1/apps/test-client/time";

FakeSessionService::FakeSessionService(CloudFake& fake) : m_fake(fake), m_secret(FakeIdentityService::ClientSecret)
{
    m_fake.route("GET", TimePath, [this](const RecordedRequest& request) { return time(request); });
}

void FakeSessionService::setTime(int64_t seconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_time = seconds;
}

void FakeSessionService::setWrongSignature(bool wrong)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wrongSignature = wrong;
}

void FakeSessionService::setSecret(const std::string& secret)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_secret = secret;
}

LoopbackReply FakeSessionService::time(const RecordedRequest& request)
{
    const std::string token = request.header("X-Access-Token");
    if (m_fake.identity().accountOfAccessToken(token).empty() && !m_fake.identity().isDeviceAccessToken(token))
        return LoopbackReply::json(401, "{\"error\":\"access token required\"}");
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string key = m_secret;
    if (key.size() < 32)
        key.append(32 - key.size(), '=');
    std::string signature = util::encodeBase64Url(svc::crypto::hmacSha256(key, std::to_string(m_time)));
    while (!signature.empty() && signature.back() == '=')
        signature.pop_back();
    if (m_wrongSignature)
        signature[0] = signature[0] == 'A' ? 'B' : 'A';
    return LoopbackReply::json(200, "{\"time\":" + std::to_string(m_time) + ",\"signature\":\"" + signature + "\"}");
}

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
