#pragma once
// The configuration service of the cloud fake: GET
// "/configuration/1.0/sessions/my", authorised by any token the identity
// service issued (401 otherwise), answers the set body ({"config":{}} at first).

#include <mutex>
#include <string>

#include "TestSupport/CloudFake/CloudFake.h"

namespace testsupport {

class FakeConfigurationService
{
public:
    static const char* const SessionsPath;

    explicit FakeConfigurationService(CloudFake& fake);

    void setAnswer(const std::string& body);

private:
    CloudFake& m_fake;
    std::mutex m_mutex;
    std::string m_body = "{\"config\":{}}";
};

}
