#pragma once
// ClientAppTrack: the cloud client's app tracking as the game reaches it: its events and sales go
// to the tracking package the service manager set it up for; without that package they reach
// nothing. The client's service is this object's own.
#include <memory>

#include "Platform/Managed/String.h"

namespace svc
{
class AppTrack;
}

namespace Game
{
class ClientAppTrack final : public managed::Object
{
    MANAGED_CLASS(ClientAppTrack, managed::Object)
public:
    ~ClientAppTrack() override;
    void Open(std::unique_ptr<svc::AppTrack> service);
    // The client's service ends: later calls do nothing.
    void Close();

    // Nothing for an event kind without a token.
    void trackEvent(int32_t event);
    void trackEventToken(managed::Ref<managed::String> token);
    // The amount is decimal text.
    void trackSale(managed::Ref<managed::String> amount, managed::Ref<managed::String> currency);

    svc::AppTrack* GetNative() const { return m_Service.get(); }

private:
    std::unique_ptr<svc::AppTrack> m_Service;
};
}  // namespace Game
