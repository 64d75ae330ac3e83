#pragma once
// An asynchronous engine operation that a coroutine can wait for; request classes derive from it.
// An operation made by script code has no engine operation behind it.
#include "Platform/Managed/Registration.h"

namespace ZelvoEngine {

class AsyncOperation : public managed::Object {
    MANAGED_CLASS(AsyncOperation, managed::Object)
public:
    void* nativeOperation = nullptr;  // set by the engine

    void InternalDestroy();
    // Releases the operation when it holds one; an error is logged, never raised.
    void Finalize() override;
};

}  // namespace ZelvoEngine
