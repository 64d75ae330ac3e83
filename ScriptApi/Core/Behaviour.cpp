/*
 * Forwards the enabled-state members of the managed Behaviour class to the engine. Each call
 * object pairs a managed signature string with a native signature, and each method passes `this`
 * as its first argument; nothing is cached, so every read asks the engine again.
 */
#include "ScriptApi/Core/Behaviour.h"

#include "Runtime/Mono/InternalCalls.h"

namespace
{
const InternalCall<bool(managed::Object*)> s_GetEnabled("ZelvoEngine.Behaviour::get_enabled()");
const InternalCall<void(managed::Object*, bool)> s_SetEnabled("ZelvoEngine.Behaviour::set_enabled(System.Boolean)");
const InternalCall<bool(managed::Object*)> s_GetIsActiveAndEnabled("ZelvoEngine.Behaviour::get_isActiveAndEnabled()");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Behaviour, ZelvoEngine::kEngineImage, "ZelvoEngine", "Behaviour")
{
    MANAGED_METHOD(get_enabled);
    MANAGED_METHOD(set_enabled);
    MANAGED_METHOD(get_isActiveAndEnabled);
}

namespace ZelvoEngine
{
bool Behaviour::get_enabled()
{
    return s_GetEnabled(this);
}

void Behaviour::set_enabled(bool value)
{
    s_SetEnabled(this, value);
}

bool Behaviour::get_isActiveAndEnabled()
{
    return s_GetIsActiveAndEnabled(this);
}
}  // namespace ZelvoEngine
