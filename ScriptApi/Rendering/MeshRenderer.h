#pragma once
// ZelvoEngine.MeshRenderer: draws its game object's mesh filter's mesh with the renderer's materials.
#include "ScriptApi/Core/ComponentClasses.h"

namespace ZelvoEngine
{
class MeshRenderer final : public Renderer
{
    MANAGED_CLASS(MeshRenderer, Renderer)
};
}  // namespace ZelvoEngine
