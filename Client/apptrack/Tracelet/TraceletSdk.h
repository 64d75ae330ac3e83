#pragma once
// The adapter class of the Tracelet attribution package ("TraceletSdk",
// found by name): the application token and the sandbox or production
// set-up, events by token, and sales as events with a revenue.

#include "Client/apptrack/AppTrackSdkInterface.h"

namespace svc {

class TraceletSdk : public classregistry::Object, public AppTrackSdkInterface
{
public:
    static void registerClass();
    static void unregisterClass();

    // The publisher id is not used.
    void load(const std::string& appId, const std::string& publisherId, bool debugMode) override;
    void event(const std::string& token) override;
    // Nothing is tracked, and it is logged, for an amount that is not one decimal number.
    void sale(const std::string& token, const std::string& amount, const std::string& currency) override;
};

}
