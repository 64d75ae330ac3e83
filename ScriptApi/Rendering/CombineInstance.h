#pragma once
// ZelvoEngine.CombineInstance: one input of a mesh merge, read by the engine field by field. A null
// or destroyed mesh is instance ID 0; nothing sets the submesh index, so it stays 0.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Matrix4x4.h"

namespace ZelvoEngine
{
class Mesh;

struct CombineInstance
{
    MANAGED_VALUE_TYPE(CombineInstance)
    int32_t m_MeshInstanceID = 0;
    int32_t m_SubMeshIndex = 0;
    Matrix4x4 m_Transform;

    void set_mesh(managed::Ref<Mesh> value);
    void set_transform(Matrix4x4 value) { m_Transform = value; }
};
static_assert(sizeof(CombineInstance) == 72, "the engine reads 72-byte records");
}  // namespace ZelvoEngine
