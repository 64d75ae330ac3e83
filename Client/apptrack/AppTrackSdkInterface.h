#pragma once
// The adapter protocol of an app-tracking package: a class registered by
// name (the package's name followed by "Sdk") conforming to the protocol
// AppTrackSdkInterfaceProtocol, made with its factory and started once.

#include <string>

#include "Platform/ClassRegistry/ClassRegistry.h"

namespace svc {

extern const char* const AppTrackSdkInterfaceProtocol;

class AppTrackSdkInterface
{
public:
    virtual ~AppTrackSdkInterface() = default;

    virtual void load(const std::string& appId, const std::string& publisherId, bool debugMode) = 0;
    virtual void event(const std::string& token) = 0;
    // `amount` is decimal text as the host gave it.
    virtual void sale(const std::string& token, const std::string& amount, const std::string& currency) = 0;
};

}
