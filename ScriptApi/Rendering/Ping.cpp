/*
 * Wraps an engine ping whose handle sits in m_Ping. New creates the object and starts it, scripts
 * then poll get_isDone and get_time, and DestroyPing or the finalizer releases it.
 */
#include "ScriptApi/Rendering/Ping.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/FinalizerRelease.h"
#include "ScriptApi/Core/Object.h"

namespace
{
const InternalCall<void(managed::Object*, managed::String*)> s_PingConstruct("ZelvoEngine.Ping::.ctor(System.String)");
const InternalCall<void(managed::Object*)> s_PingDestroyPing("ZelvoEngine.Ping::DestroyPing()");
const InternalCall<bool(managed::Object*)> s_PingGetIsDone("ZelvoEngine.Ping::get_isDone()");
const InternalCall<int32_t(managed::Object*)> s_PingGetTime("ZelvoEngine.Ping::get_time()");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Ping, ZelvoEngine::kEngineImage, "ZelvoEngine", "Ping")
{
    builder.Sealed();
    MANAGED_FIELD(m_Ping).Private();
    MANAGED_METHOD(New);
    MANAGED_METHOD(DestroyPing);
    MANAGED_METHOD(get_isDone);
    MANAGED_METHOD(get_time);
}

namespace ZelvoEngine
{
managed::Ref<Ping> Ping::New(managed::Ref<managed::String> address)
{
    // The managed object must exist first, because the engine's constructor call runs on it;
    // m_Ping is still null at that point.
    managed::Ref<Ping> ping = managed::New<Ping>();
    s_PingConstruct(ping.Get(), address.Get());
    return ping;
}

void Ping::DestroyPing() { s_PingDestroyPing(this); }
bool Ping::get_isDone() { return s_PingGetIsDone(this); }
int32_t Ping::get_time() { return s_PingGetTime(this); }

void Ping::Finalize()
{
    // A null handle means there is nothing to release. The base finalizer runs in both cases.
    if (m_Ping != nullptr)
        detail::ReleaseInFinalizer([this] { DestroyPing(); });
    managed::Object::Finalize();
}
}  // namespace ZelvoEngine
