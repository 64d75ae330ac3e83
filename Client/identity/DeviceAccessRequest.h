#pragma once
// The fourteen texts of one device login and the form fields made of them:
// eleven always, then the distribution channel, locale, UTC offset,
// definition and build id when they are not empty. The client secret is never
// sent: it keys the signature, which is new for every form.

#include <string>

#include "Client/core/FormParams.h"

namespace svc {

struct DeviceAccessRequest
{
    // "2040100": the client library's version packed as major x 1000000 +
    // minor x 10000 + patch x 100 + build.
    static const char* const SdkVersion;
    // "66598": the framework's version packed as major x 65536 + minor x 256 + patch.
    static const char* const QuillonVersion;

    FormParams toFormParameters() const;

    std::string serverUrl;
    std::string clientId;
    std::string clientVersion;
    std::string persistentGuid;
    std::string installationId;
    std::string deviceType;
    std::string osName;
    std::string osVersion;
    std::string clientSecret;
    std::string distributionChannel;
    std::string locale;
    std::string utcOffset;
    std::string definition;
    std::string buildId;
};

}
