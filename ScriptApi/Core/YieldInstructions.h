#pragma once
// What a coroutine yields to make the engine wait: the engine recognises these classes by their
// names in namespace "ZelvoEngine" and reads their first field (seconds, the native coroutine,
// the native operation).
#include "Platform/Managed/Managed.h"

namespace ZelvoEngine
{
class WaitInstruction : public managed::Object
{
    MANAGED_CLASS(WaitInstruction, managed::Object)
};

class WaitForSeconds : public WaitInstruction
{
    MANAGED_CLASS(WaitForSeconds, WaitInstruction)
public:
    WaitForSeconds() = default;
    explicit WaitForSeconds(float waitSeconds) : seconds(waitSeconds) {}

    float seconds = 0;
};

class WaitForFixedUpdate : public WaitInstruction
{
    MANAGED_CLASS(WaitForFixedUpdate, WaitInstruction)
};

class WaitForEndOfFrame : public WaitInstruction
{
    MANAGED_CLASS(WaitForEndOfFrame, WaitInstruction)
};

// Made only by the engine, for a coroutine still running after its first step.
class Coroutine : public WaitInstruction
{
    MANAGED_CLASS(Coroutine, WaitInstruction)
public:
    void* nativeCoroutine = nullptr;

    void ReleaseCoroutine();
    // Releases the engine's record when it holds one; an error is logged, never raised.
    void Finalize() override;
};

// A running engine operation (loading, unloading); request classes derive from it. One made by
// script code has no engine operation behind it.
class AsyncOperation : public managed::Object
{
    MANAGED_CLASS(AsyncOperation, managed::Object)
public:
    void* nativeOperation = nullptr;

    void InternalDestroy();
    // Releases the engine's operation when it holds one; an error is logged, never raised.
    void Finalize() override;
};
}  // namespace ZelvoEngine
