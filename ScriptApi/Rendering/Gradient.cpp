/*
 * Registers the gradient and its two key structs, and ties the life of an engine gradient to a
 * managed object. Construct calls Init, which passes the object itself to the engine; no code in
 * these methods assigns nativePtr.
 */
#include "ScriptApi/Rendering/Gradient.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/FinalizerRelease.h"
#include "ScriptApi/Core/Object.h"

namespace
{
const InternalCall<void(managed::Object*)> s_GradientInit("ZelvoEngine.Gradient::Init()");
const InternalCall<void(managed::Object*)> s_GradientCleanup("ZelvoEngine.Gradient::Cleanup()");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::GradientColorKey, ZelvoEngine::kEngineImage, "ZelvoEngine", "GradientColorKey")
{
    MANAGED_FIELD(color);
    MANAGED_FIELD(time);
}

MANAGED_REGISTER(ZelvoEngine::GradientAlphaKey, ZelvoEngine::kEngineImage, "ZelvoEngine", "GradientAlphaKey")
{
    MANAGED_FIELD(alpha);
    MANAGED_FIELD(time);
}

MANAGED_REGISTER(ZelvoEngine::Gradient, ZelvoEngine::kEngineImage, "ZelvoEngine", "Gradient")
{
    builder.Sealed();
    MANAGED_FIELD(nativePtr).Private();
    MANAGED_METHOD(Init);
    MANAGED_METHOD(Cleanup);
}

namespace ZelvoEngine
{
void Gradient::Construct() { Init(); }
void Gradient::Init() { s_GradientInit(this); }
void Gradient::Cleanup() { s_GradientCleanup(this); }

void Gradient::Finalize()
{
    // A null address means there is nothing to free, for instance after an explicit Cleanup, so
    // the engine is not called.
    if (nativePtr != nullptr)
        detail::ReleaseInFinalizer([this] { Cleanup(); });
    // Runs last and on both paths, whether or not there was something to release.
    managed::Object::Finalize();
}
}  // namespace ZelvoEngine
