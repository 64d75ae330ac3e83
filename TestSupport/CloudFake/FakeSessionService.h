#pragma once
// The session service of the cloud fake:
// - the log uploads of test devices, POST
//   "/session/1/apps/<client id>/test_devices/<test device id>/logs",
//   authorised by an account's access token (401 otherwise), answered 200;
// - the signed time, GET "/session/1/apps/<client id>/time", authorised by an
//   account's or the device's access token: {"time": <seconds>, "signature":
//   base64url HMAC-SHA256 (no "=") of the decimal time under the client secret
//   padded with "=" to 32 characters}, or a wrong signature when asked.

#include <cstdint>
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

    static const char* const TimePath;
    // The time of the next answers, in seconds (1700000000 at first).
    void setTime(int64_t seconds);
    void setWrongSignature(bool wrong);
    // The signing secret (the identity service's client secret at first).
    void setSecret(const std::string& secret);

private:
    LoopbackReply time(const RecordedRequest& request);

    CloudFake& m_fake;
    int64_t m_time = 1700000000;
    bool m_wrongSignature = false;
    std::string m_secret;
    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<std::string>> m_uploads;
};

}
