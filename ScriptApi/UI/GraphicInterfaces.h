#pragma once
// What sibling components of a graphic can do to it: change the material it draws with, edit the
// vertices it built, and hear when it is enabled or disabled.
#include "Platform/Managed/List.h"
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Rendering/UIVertex.h"

namespace ZelvoEngine
{
class Material;
}

namespace ZelvoEngine::UI
{
class IMaterialModifier
{
    MANAGED_INTERFACE(IMaterialModifier)
    virtual managed::Ref<Material> GetModifiedMaterial(managed::Ref<Material> baseMaterial) = 0;
};

class IVertexModifier
{
    MANAGED_INTERFACE(IVertexModifier)
    virtual void ModifyVertices(managed::Ref<managed::List<UIVertex>> vertices) = 0;
};

class IGraphicEnabledDisabled
{
    MANAGED_INTERFACE(IGraphicEnabledDisabled)
    virtual void OnSiblingGraphicEnabledDisabled() = 0;
};
}  // namespace ZelvoEngine::UI
