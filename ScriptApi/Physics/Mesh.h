#pragma once
// ZelvoEngine.Mesh: the wrapper of an engine mesh, so that a mesh collider can
// hand its mesh to script code. The meshes' script API adds its members.
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
class Mesh : public Object
{
    MANAGED_CLASS(Mesh, Object)
};
}  // namespace ZelvoEngine
