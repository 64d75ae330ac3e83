#pragma once
// The push service of the cloud fake under "/push/1.0/", authorised by an
// account's access token (401 otherwise): POST "register" with the form
// "messageToken", "utcOffset", "serviceIds" keeps the registration per account
// and token; POST "unregister" drops every registration of the account.
// Refusals (403) are scripted through CloudFake::queueAnswer.

#include <map>
#include <mutex>
#include <string>

#include "TestSupport/CloudFake/CloudFake.h"

namespace testsupport {

class FakePushService
{
public:
    static const char* const RegisterPath;
    static const char* const UnregisterPath;

    explicit FakePushService(CloudFake& fake);

    // The form fields of the account's registration of the token; empty when none.
    FormFields registrationOf(const std::string& accountId, const std::string& token) const;
    size_t registrations(const std::string& accountId) const;

private:
    CloudFake& m_fake;
    mutable std::mutex m_mutex;
    std::map<std::string, std::map<std::string, FormFields>> m_registrations;
};

}
