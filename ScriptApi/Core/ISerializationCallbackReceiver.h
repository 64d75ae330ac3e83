#pragma once
// Script classes that implement it hear when the engine writes their stored fields out
// (OnBeforeSerialize) and after it has filled them in (OnAfterDeserialize); the engine finds the
// interface and both methods by name.
#include "Platform/Managed/Registration.h"

namespace ZelvoEngine {

class ISerializationCallbackReceiver {
    MANAGED_INTERFACE(ISerializationCallbackReceiver)
    virtual void OnBeforeSerialize() = 0;
    virtual void OnAfterDeserialize() = 0;
};

}  // namespace ZelvoEngine
