#include "ScriptApi/Rendering/CacheIndex.h"

#include "ScriptApi/Core/Object.h"

MANAGED_REGISTER(ZelvoEngine::CacheIndex, ZelvoEngine::kEngineImage, "ZelvoEngine", "CacheIndex")
{
    MANAGED_FIELD(name);
    MANAGED_FIELD(bytesUsed);
    MANAGED_FIELD(expires);
}
