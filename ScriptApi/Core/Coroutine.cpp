/*
 * Registers the Coroutine class and hands its engine record back, either on a direct
 * ReleaseCoroutine call or from the finalizer.
 */
#include "ScriptApi/Core/Coroutine.h"

#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Binding/InternalCall.h"
#include "ScriptApi/Core/FinalizerRelease.h"

MANAGED_REGISTER(ZelvoEngine::Coroutine, kEngineAssemblyName, "ZelvoEngine", "Coroutine")
{
    builder.Sealed();
    MANAGED_FIELD(nativeCoroutine).Private();
    MANAGED_METHOD(ReleaseCoroutine);
}

namespace ZelvoEngine {

namespace {
INTERNAL_CALL(s_ReleaseCoroutine, "ZelvoEngine.Coroutine::ReleaseCoroutine()", void(managed::Object*));
}

void Coroutine::ReleaseCoroutine() { s_ReleaseCoroutine(this); }

void Coroutine::Finalize() {
    // An object whose record was never set skips the engine call. ReleaseInFinalizer lets no
    // exception out, so the base finalizer below still runs.
    if (nativeCoroutine != nullptr) detail::ReleaseInFinalizer([this] { ReleaseCoroutine(); });
    WaitInstruction::Finalize();
}

}  // namespace ZelvoEngine
