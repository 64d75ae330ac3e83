#pragma once
// The holder of the app-tracking package's adapter, with the token that
// sales are reported under. Without an adapter every call does nothing.

#include <string>

#include "Quillon/source/lang/Object.h"
#include "Quillon/source/lang/Ptr.h"

namespace svc {

class AppTrackSdk : public lang::Object
{
public:
    AppTrackSdk();
    ~AppTrackSdk() override;

    // Makes the adapter of the class "<name>Sdk", when it exists, and starts the package.
    void load(const std::string& name, const std::string& appId, const std::string& publisherId, bool debugMode);
    void event(const std::string& token);
    // Under the sale token; logged and dropped while none is set.
    void sale(const std::string& amount, const std::string& currency);
    void setSaleEventName(const std::string& token);

    class Impl;

private:
    lang::Ptr<Impl> m_impl;
};

}
