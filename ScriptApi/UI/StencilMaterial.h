#pragma once
// The shared copies of materials that draw only where the stencil holds a given reference: one
// copy per base material and reference, counted by its holders and destroyed with the last.
#include "Platform/Managed/List.h"
#include "ScriptApi/Rendering/Material.h"

namespace ZelvoEngine::UI
{
class MatEntry final : public managed::Object
{
    MANAGED_CLASS(MatEntry, managed::Object)
public:
    managed::Ref<Material> baseMat;
    managed::Ref<Material> customMat;
    int32_t count = 0;
    int32_t stencilID = 0;
};

class StencilMaterial final : public managed::Object
{
    MANAGED_CLASS(StencilMaterial, managed::Object)
public:
    using EntryList = managed::List<managed::Ref<MatEntry>>;

    // The copy of the base that tests the stencil against the id; null for an id below 1, a
    // missing base or a base whose shader has no stencil reference.
    static managed::Ref<Material> Add(managed::Ref<Material> baseMat, int32_t stencilID);
    // Drops one holder of the copy; the last holder's release destroys it.
    static void Remove(managed::Ref<Material> customMat);

    static managed::Ref<EntryList> m_List;
};
}  // namespace ZelvoEngine::UI
