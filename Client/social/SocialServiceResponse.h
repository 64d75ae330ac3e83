#pragma once
// One answer of a network's service to one request: the answering service's
// name, the result of the request's kind (or none) and the error (none on
// success). Errors have the service's name as domain and one of the codes below.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace svc {

class SocialResult;

enum SocialErrorCode : int64_t
{
    kSocialErrorNoService = 2000,           // no service is registered under the name, or it never answered
    kSocialErrorLoginFailed = 2001,
    kSocialErrorNotLoggedIn = 2002,         // or the chosen account is no longer valid
    kSocialErrorUnsupportedRequest = 2003,  // or the request cannot be read
    kSocialErrorFriendsNotLoaded = 2004,
    kSocialErrorPostFailed = 2005,          // or publishing was refused
    kSocialErrorDuplicatePost = 2006,
};

struct SocialError
{
    SocialError() = default;
    SocialError(const std::string& errorDomain, int64_t errorCode,
                std::map<std::string, std::string> information = {}, std::string text = {})
        : domain(errorDomain), code(errorCode), userInfo(std::move(information)), message(std::move(text))
    {
    }

    // "<domain> error <code>", then the message when there is one.
    std::string description() const;

    std::string domain;
    int64_t code = 0;
    std::map<std::string, std::string> userInfo;
    std::string message;
};

class SocialServiceResponse
{
public:
    std::string serviceName;
    std::shared_ptr<SocialResult> result;
    std::optional<SocialError> error;
    int64_t socialNetworkReturnCode = 0;
    std::string socialNetworkMessage;
};

using SocialServiceResponsePtr = std::shared_ptr<SocialServiceResponse>;
using SocialServiceRequestHandler = std::function<void(const SocialServiceResponsePtr&)>;

}
