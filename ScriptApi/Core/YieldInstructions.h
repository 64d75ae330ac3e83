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

    // Releases the engine's record.
    void Finalize() override;
};

// A running engine operation (loading, unloading); request classes derive from it.
class AsyncOperation : public managed::Object
{
    MANAGED_CLASS(AsyncOperation, managed::Object)
public:
    void* nativeOperation = nullptr;

    // Releases the engine's operation.
    void Finalize() override;
};
}  // namespace ZelvoEngine
