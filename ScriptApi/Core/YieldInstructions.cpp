#include "ScriptApi/Core/YieldInstructions.h"

#include "Runtime/Mono/InternalCalls.h"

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
}

MANAGED_REGISTER(ZelvoEngine::AsyncOperation, ZelvoEngine::kEngineImage, "ZelvoEngine", "AsyncOperation")
{
    MANAGED_FIELD(nativeOperation).Private();
}

namespace ZelvoEngine
{
void Coroutine::Finalize()
{
    if (nativeCoroutine != nullptr)
        s_ReleaseCoroutine(this);
    WaitInstruction::Finalize();
}

void AsyncOperation::Finalize()
{
    if (nativeOperation != nullptr)
        s_InternalDestroy(this);
    managed::Object::Finalize();
}
}  // namespace ZelvoEngine
