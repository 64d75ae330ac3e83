#pragma once
// Script-level stand-ins for the wrappers of engine objects: the base every
// wrapper class derives from (instance ID, then the cached pointer) and one
// asset class, for tests and benchmarks that load objects by script type.

#include <cstdint>

#include "Platform/Managed/Managed.h"

namespace testsupport {

class EngineObjectProxy : public managed::Object
{
    MANAGED_CLASS(EngineObjectProxy, managed::Object)
public:
    int32_t m_InstanceID = 0;
    void* m_CachedPtr = nullptr;
};

class TextureProxy : public EngineObjectProxy
{
    MANAGED_CLASS(TextureProxy, EngineObjectProxy)
};

}
