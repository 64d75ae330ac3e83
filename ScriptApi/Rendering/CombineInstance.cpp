#include "ScriptApi/Rendering/CombineInstance.h"

#include "ScriptApi/Rendering/Mesh.h"

MANAGED_REGISTER(ZelvoEngine::CombineInstance, ZelvoEngine::kEngineImage, "ZelvoEngine", "CombineInstance")
{
    MANAGED_FIELD(m_MeshInstanceID);
    MANAGED_FIELD(m_SubMeshIndex);
    MANAGED_FIELD(m_Transform);
    MANAGED_METHOD(set_mesh);
    MANAGED_METHOD(set_transform);
}

namespace ZelvoEngine
{
void CombineInstance::set_mesh(managed::Ref<Mesh> value)
{
    // The engine-object test: a destroyed mesh counts as null.
    m_MeshInstanceID = value ? value->GetInstanceID() : 0;
}
}  // namespace ZelvoEngine
