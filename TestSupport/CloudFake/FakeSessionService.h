#pragma once
// The session service of the cloud fake: the log uploads of test devices,
// POST "/session/1/apps/<client id>/test_devices/<test device id>/logs",
// authorised by an account's access token (401 otherwise), answered 200.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "TestSupport/CloudFake/CloudFake.h"

namespace testsupport {

class FakeSessionService
{
public:
    explicit FakeSessionService(CloudFake& fake);

    // Opens the log route of the device and answers its path.
    std::string addTestDevice(const std::string& testDeviceId);
    std::string logsPath(const std::string& testDeviceId) const;
    // The bodies of the accepted uploads, in arrival order.
    std::vector<std::string> uploads(const std::string& testDeviceId) const;

private:
    CloudFake& m_fake;
    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<std::string>> m_uploads;
};

}
