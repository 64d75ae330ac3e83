#include "ScriptApi/Rendering/CharacterInfo.h"

#include "ScriptApi/Core/Object.h"

MANAGED_REGISTER(ZelvoEngine::CharacterInfo, ZelvoEngine::kEngineImage, "ZelvoEngine", "CharacterInfo")
{
    MANAGED_FIELD(index);
    MANAGED_FIELD(uv);
    MANAGED_FIELD(vert);
    MANAGED_FIELD(width);
    MANAGED_FIELD(size);
    MANAGED_FIELD(style);
    MANAGED_FIELD(flipped);
}
