#pragma once
// ZelvoEngine.SkinnedMeshRenderer: the renderer that deforms its mesh by bones.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/ComponentClasses.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Mesh.h"

namespace ZelvoEngine
{
class SkinnedMeshRenderer final : public Renderer
{
    MANAGED_CLASS(SkinnedMeshRenderer, Renderer)
public:
    // The transforms that drive the bones, in bind-pose order; null clears the list.
    void set_bones(managed::Ref<managed::Array<managed::Ref<Transform>>> value);
    void set_sharedMesh(managed::Ref<Mesh> value);
    // Keep skinning while not visible.
    void set_updateWhenOffscreen(bool value);
};
}  // namespace ZelvoEngine
