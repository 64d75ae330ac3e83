/*
 * Gives property names integer IDs and maps them back. GetPropertyID creates the registry and the
 * built-in lookup on first use, then returns the stored ID or stores a new one from ComputeID. The
 * reverse lookups scan the registry and find only names registered before. One mutex guards the
 * registry and the plain ID counter.
 */
#include "Runtime/Shaders/FastPropertyName.h"

#include <map>
#include <string>

#include "Runtime/Core/Hash.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"

namespace propertynames_detail
{
const char kNoName[] = "<noninit>";

struct Registry
{
    std::map<std::string, int32_t> ids;
};

Registry* g_Registry = nullptr;
int32_t g_NextPlainID = 0;

// A function-local static is constructed on first call, so the mutex is ready even for callers
// running during static initialisation.
Mutex& RegistryMutex()
{
    static Mutex mutex;
    return mutex;
}

// Call with the registry mutex held, as the counter has no guard of its own. A built-in vector in
// slot 5 gets 0x40000005; an unknown name gets the next counter value.
int32_t ComputeID(const char* name)
{
    int index = 0;
    if (FindBuiltinVectorParam(name, index))
        return int32_t(uint32_t(index) | FastPropertyName::kBuiltinVectorTag);
    if (FindBuiltinMatrixParam(name, index))
        return int32_t(uint32_t(index) | FastPropertyName::kBuiltinMatrixTag);
    if (FindBuiltinTextureProperty(name, index))
        return int32_t(uint32_t(index) | FastPropertyName::kBuiltinTextureTag);
    return g_NextPlainID++;
}
}

using namespace propertynames_detail;

const char* FastPropertyName::GetName() const
{
    if (index == -1)
        return kNoName;
    if (IsBuiltinMatrix())
        return GetBuiltinMatrixParamName(BuiltinIndex());
    if (IsBuiltinTexture())
        return GetBuiltinTexturePropertyName(BuiltinIndex());
    if (IsBuiltinVector())
        return GetBuiltinVectorParamName(BuiltinIndex());
    // Built-in IDs were answered above without the lock. A plain ID costs a linear scan, since the
    // map is keyed by name, and the returned pointer is valid only until CleanupPropertyNames.
    Mutex::AutoLock lock(RegistryMutex());
    if (g_Registry == nullptr)
        return kNoName;
    for (const auto& entry : g_Registry->ids)
        if (entry.second == index)
            return entry.first.c_str();
    return kNoName;
}

FastPropertyName Tintforge::GetPropertyID(const char* name)
{
    Mutex::AutoLock lock(RegistryMutex());
    if (g_Registry == nullptr)
    {
        BuildBuiltinShaderParamLookup();
        g_Registry = new Registry();
    }
    auto it = g_Registry->ids.find(name);
    if (it != g_Registry->ids.end())
        return FastPropertyName(it->second);
    const int32_t id = ComputeID(name);
    g_Registry->ids.emplace(name, id);
    return FastPropertyName(id);
}

uint32_t Tintforge::GetPropertyNameHash(const char* name)
{
    return CRC32(name) & 0x0FFFFFFFu;
}

FastPropertyName Tintforge::FindPropertyIDByHash(uint32_t hash)
{
    Mutex::AutoLock lock(RegistryMutex());
    FastPropertyName found;
    if (g_Registry == nullptr)
        return found;
    // No early exit: a later match replaces an earlier one.
    for (const auto& entry : g_Registry->ids)
        if (GetPropertyNameHash(entry.first.c_str()) == hash)
            found = FastPropertyName(entry.second);
    return found;
}

// The counter is not reset, so a plain ID kept from before cannot come to mean a different name.
void Tintforge::CleanupPropertyNames()
{
    Mutex::AutoLock lock(RegistryMutex());
    delete g_Registry;
    g_Registry = nullptr;
    FreeBuiltinShaderParamLookup();
}
