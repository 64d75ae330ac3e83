#pragma once
// A running coroutine as script code sees it: yielding one waits until it ends. Only the engine
// makes them; the object holds the engine's record until it is finalized.
#include "ScriptApi/Core/YieldInstructions.h"

namespace ZelvoEngine {

class Coroutine final : public WaitInstruction {
    MANAGED_CLASS(Coroutine, WaitInstruction)
public:
    void* nativeCoroutine = nullptr;  // set by the engine

    void ReleaseCoroutine();
    // Releases the record when it holds one; an error is logged, never raised.
    void Finalize() override;
};

}  // namespace ZelvoEngine
