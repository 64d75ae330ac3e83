/*
 * Registers the sealed renderer type without adding members of its own.
 */
#include "ScriptApi/Rendering/MeshRenderer.h"

MANAGED_REGISTER(ZelvoEngine::MeshRenderer, ZelvoEngine::kEngineImage, "ZelvoEngine", "MeshRenderer")
{
    builder.Sealed();
}
