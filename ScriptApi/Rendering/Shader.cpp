/*
 * Looks up shaders and property IDs by name through two static internal calls, keeping no cache of
 * its own.
 */
#include "ScriptApi/Rendering/Shader.h"

#include "Runtime/Mono/InternalCalls.h"

namespace
{
const InternalCall<managed::Ref<managed::Object>(managed::String*)> s_ShaderFind("ZelvoEngine.Shader::Find(System.String)");
const InternalCall<int32_t(managed::String*)> s_ShaderPropertyToID("ZelvoEngine.Shader::PropertyToID(System.String)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Shader, ZelvoEngine::kEngineImage, "ZelvoEngine", "Shader")
{
    builder.Sealed();
    MANAGED_METHOD(Find);
    MANAGED_METHOD(PropertyToID);
}

namespace ZelvoEngine
{
// The internal call is declared to return a plain managed object, so the result is cast to Shader
// before it reaches the caller.
managed::Ref<Shader> Shader::Find(managed::Ref<managed::String> name) { return managed::Cast<Shader>(s_ShaderFind(name.Get())); }
int32_t Shader::PropertyToID(managed::Ref<managed::String> name) { return s_ShaderPropertyToID(name.Get()); }
}  // namespace ZelvoEngine
