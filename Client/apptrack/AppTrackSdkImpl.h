#pragma once
// The platform half of AppTrackSdk: the adapter found by class name (null
// when the class does not exist) and the sale token (none until set).

#include <memory>
#include <optional>
#include <string>

#include "Client/apptrack/AppTrackSdk.h"
#include "Client/apptrack/AppTrackSdkInterface.h"

namespace svc {

class AppTrackSdk::Impl : public lang::Object
{
public:
    void load(const std::string& name, const std::string& appId, const std::string& publisherId, bool debugMode);
    void setSaleEventName(const std::string& token);

    std::shared_ptr<AppTrackSdkInterface> adapter;
    std::optional<std::string> saleEventName;
};

}
