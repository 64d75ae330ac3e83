/*
 * Registers the three interfaces that siblings of a graphic implement with the managed runtime,
 * each with its one method, under the same engine image and the ZelvoEngine.UI namespace.
 */
#include "ScriptApi/UI/GraphicInterfaces.h"

#include "ScriptApi/Rendering/Material.h"

MANAGED_REGISTER(ZelvoEngine::UI::IMaterialModifier, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "IMaterialModifier")
{
    MANAGED_METHOD(GetModifiedMaterial);
}

MANAGED_REGISTER(ZelvoEngine::UI::IVertexModifier, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "IVertexModifier")
{
    MANAGED_METHOD(ModifyVertices);
}

MANAGED_REGISTER(ZelvoEngine::UI::IGraphicEnabledDisabled, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "IGraphicEnabledDisabled")
{
    MANAGED_METHOD(OnSiblingGraphicEnabledDisabled);
}
