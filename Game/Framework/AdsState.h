#pragma once
// AdsState: where the ads service proxy of the cloud-services client is kept, and its ready event.
// This build links no ads service: the service stays null and the ready flag false, so nothing that
// waits for ads ever starts. InstanceAndFlagQuery is the ready test.
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Managed.h"

namespace Game
{
class AdsState final : public managed::Object
{
    MANAGED_CLASS(AdsState, managed::Object)
public:
    using ReadyHandler = managed::Delegate<void(bool)>;

    static managed::Ref<managed::Object> service;
    static bool ready;
    static managed::Ref<ReadyHandler> readyChanged;

    static managed::Ref<managed::Object> get_Service() { return service; }
    static void AddReadyListener(managed::Ref<ReadyHandler> handler);
    static void RemoveReadyListener(managed::Ref<ReadyHandler> handler);
    // The ads layer's report: the flag is kept, then the listeners hear it.
    static void SetReady(bool value);
};

class InstanceAndFlagQuery final : public managed::Object
{
    MANAGED_CLASS(InstanceAndFlagQuery, managed::Object)
public:
    // The ads service exists and the ads layer reported itself ready.
    static bool IsSet() { return AdsState::service && AdsState::ready; }
};
}  // namespace Game
