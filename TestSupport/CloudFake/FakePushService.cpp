#include "TestSupport/CloudFake/FakePushService.h"

#include "TestSupport/CloudFake/FakeIdentityService.h"

namespace testsupport {

const char* const FakePushService::RegisterPath = "/push/1.0/register";
const char* const FakePushService::UnregisterPath = "/push/1.0/unregister";

FakePushService::FakePushService(CloudFake& fake) : m_fake(fake)
{
    fake.route("POST", RegisterPath, [this](const RecordedRequest& request) {
        const std::string account = m_fake.identity().accountOfAccessToken(request.header("X-Access-Token"));
        if (account.empty())
            return LoopbackReply::json(401, "{}");
        const FormFields fields = parseForm(request.body);
        const std::string token = formValue(fields, "messageToken");
        if (token.empty())
            return LoopbackReply::json(400, "{}");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_registrations[account][token] = fields;
        return LoopbackReply::json(200, "{}");
    });
    fake.route("POST", UnregisterPath, [this](const RecordedRequest& request) {
        const std::string account = m_fake.identity().accountOfAccessToken(request.header("X-Access-Token"));
        if (account.empty())
            return LoopbackReply::json(401, "{}");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_registrations.erase(account);
        return LoopbackReply::json(200, "{}");
    });
}

FormFields FakePushService::registrationOf(const std::string& accountId, const std::string& token) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto account = m_registrations.find(accountId);
    if (account == m_registrations.end())
        return FormFields();
    const auto found = account->second.find(token);
    return found == account->second.end() ? FormFields() : found->second;
}

size_t FakePushService::registrations(const std::string& accountId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto account = m_registrations.find(accountId);
    return account == m_registrations.end() ? 0 : account->second.size();
}

}
