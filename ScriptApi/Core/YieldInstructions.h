#pragma once
// What a coroutine yields to make the engine wait. The engine knows these classes by their names:
// a WaitForSeconds resumes after `seconds`, a WaitForFixedUpdate after the next fixed step, a
// WaitForEndOfFrame at the end of the frame (see also Coroutine and AsyncOperation).
#include "Platform/Managed/Registration.h"

namespace ZelvoEngine {

class WaitInstruction : public managed::Object {
    MANAGED_CLASS(WaitInstruction, managed::Object)
};

class WaitForSeconds final : public WaitInstruction {
    MANAGED_CLASS(WaitForSeconds, WaitInstruction)
public:
    WaitForSeconds() = default;
    explicit WaitForSeconds(float seconds_) : seconds(seconds_) {}

    float seconds = 0;
};

class WaitForFixedUpdate final : public WaitInstruction {
    MANAGED_CLASS(WaitForFixedUpdate, WaitInstruction)
};

class WaitForEndOfFrame final : public WaitInstruction {
    MANAGED_CLASS(WaitForEndOfFrame, WaitInstruction)
};

}  // namespace ZelvoEngine
