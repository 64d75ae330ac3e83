#include "ScriptApi/Core/YieldInstructions.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/FinalizerRelease.h"
#include "ScriptApi/Core/Object.h"

namespace
{
const InternalCall<void(managed::Object*)> s_ReleaseCoroutine("ZelvoEngine.Coroutine::ReleaseCoroutine()");
const InternalCall<void(managed::Object*)> s_InternalDestroy("ZelvoEngine.AsyncOperation::InternalDestroy()");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::WaitInstruction, ZelvoEngine::kEngineImage, "ZelvoEngine", "WaitInstruction") {}

MANAGED_REGISTER(ZelvoEngine::WaitForSeconds, ZelvoEngine::kEngineImage, "ZelvoEngine", "WaitForSeconds")
{
    MANAGED_FIELD(seconds);
}

MANAGED_REGISTER(ZelvoEngine::WaitForFixedUpdate, ZelvoEngine::kEngineImage, "ZelvoEngine", "WaitForFixedUpdate") {}

MANAGED_REGISTER(ZelvoEngine::WaitForEndOfFrame, ZelvoEngine::kEngineImage, "ZelvoEngine", "WaitForEndOfFrame") {}

MANAGED_REGISTER(ZelvoEngine::Coroutine, ZelvoEngine::kEngineImage, "ZelvoEngine", "Coroutine")
{
    MANAGED_FIELD(nativeCoroutine).Private();
    MANAGED_METHOD(ReleaseCoroutine);
}

MANAGED_REGISTER(ZelvoEngine::AsyncOperation, ZelvoEngine::kEngineImage, "ZelvoEngine", "AsyncOperation")
{
    MANAGED_FIELD(nativeOperation).Private();
    MANAGED_METHOD(InternalDestroy);
}

namespace ZelvoEngine
{
void Coroutine::ReleaseCoroutine()
{
    s_ReleaseCoroutine(this);
}

void Coroutine::Finalize()
{
    if (nativeCoroutine != nullptr)
        detail::ReleaseInFinalizer([this] { ReleaseCoroutine(); });
    WaitInstruction::Finalize();
}

void AsyncOperation::InternalDestroy()
{
    s_InternalDestroy(this);
}

void AsyncOperation::Finalize()
{
    // One made by script code holds nothing: the engine would refuse to release it.
    if (nativeOperation != nullptr)
        detail::ReleaseInFinalizer([this] { InternalDestroy(); });
    managed::Object::Finalize();
}
}  // namespace ZelvoEngine
