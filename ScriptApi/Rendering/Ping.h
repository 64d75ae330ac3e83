#pragma once
// ZelvoEngine.Ping: the round trip to an IPv4 address, measured by the engine on its network thread.
// isDone turns true when the measurement ends; time is -1 until it succeeds and after a failure.
#include "Platform/Managed/Managed.h"

namespace ZelvoEngine
{
class Ping final : public managed::Object
{
    MANAGED_CLASS(Ping, managed::Object)
public:
    void* m_Ping = nullptr;

    static managed::Ref<Ping> New(managed::Ref<managed::String> address);
    // Releases the engine's ping; nothing when it is gone already.
    void DestroyPing();
    bool get_isDone();
    int32_t get_time();
    // An error of the release is logged, never raised.
    void Finalize() override;
};
}  // namespace ZelvoEngine
