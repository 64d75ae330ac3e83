#include "ScriptApi/Core/AsyncOperation.h"

#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Binding/InternalCall.h"
#include "ScriptApi/Core/FinalizerRelease.h"

MANAGED_REGISTER(ZelvoEngine::AsyncOperation, kEngineAssemblyName, "ZelvoEngine", "AsyncOperation")
{
    MANAGED_FIELD(nativeOperation).Private();
    MANAGED_METHOD(InternalDestroy);
}

namespace ZelvoEngine {

namespace {
INTERNAL_CALL(s_InternalDestroy, "ZelvoEngine.AsyncOperation::InternalDestroy()", void(managed::Object*));
}

void AsyncOperation::InternalDestroy() { s_InternalDestroy(this); }

void AsyncOperation::Finalize() {
    // One made by script code holds nothing: the engine would refuse to release it.
    if (nativeOperation != nullptr) detail::ReleaseInFinalizer([this] { InternalDestroy(); });
    managed::Object::Finalize();
}

}  // namespace ZelvoEngine
