#pragma once
// The adapter class of the Viewtally audience-measurement package
// ("ViewtallySdk", found by name). Only the first load of the process sets
// the package up, on the main run loop: the customer id is the app id, the
// publisher secret the publisher id; from then on the application's
// becoming active and resigning reach the package as foreground enters and
// leaves. Events and sales are not the package's business.

#include "Client/apptrack/AppTrackSdkInterface.h"

namespace svc {

class ViewtallySdk : public classregistry::Object, public AppTrackSdkInterface
{
public:
    static void registerClass();
    static void unregisterClass();
    // Tests: the next load sets the package up again and the observers go.
    static void forgetProcessState();

    void load(const std::string& appId, const std::string& publisherId, bool debugMode) override;
    void event(const std::string&) override {}
    void sale(const std::string&, const std::string&, const std::string&) override {}
};

}
