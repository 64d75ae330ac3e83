// The heightmap's physics height field and its user list of terrain colliders.

#include "Runtime/Terrain/Heightmap.h"

#include <vector>

#include "Platform/Physics3D/HeightField.h"
#include "Runtime/Modules/IPhysics.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Terrain/TerrainCollider.h"

namespace heightmapphysics_detail
{
constexpr uint32_t kTessellationFlag = 1u << 23;
constexpr float kConvexEdgeThreshold = 4.0f;
}  // namespace heightmapphysics_detail

using namespace heightmapphysics_detail;

Heightmap::~Heightmap()
{
    // A collider keeps no shape on a height field that is going away.
    while (HeightmapUserNode* user = GetFirstUser())
    {
        // The collider lets go of its shape while the height field still exists;
        // ReleaseHeightField follows only once the list is empty.
        user->collider->Cleanup();
        user->RemoveFromList();
    }
    ReleaseHeightField();
}

void Heightmap::ReleaseHeightField()
{
    if (m_HeightField == nullptr)
        return;
    if (IPhysics* physics = GetIPhysics())
        physics->ReleaseHeightField(*m_HeightField);
    m_HeightField = nullptr;
}

uint32_t Heightmap::GetMaterialIndex() const
{
    PhysicMaterial* material = m_DefaultPhysicMaterial.Get();
    return material != nullptr ? material->GetMaterialIndex() : 0;
}

void Heightmap::BuildHeightFieldDesc(physics3d::HeightFieldDesc& desc, std::vector<uint32_t>& samples) const
{
    // Seven bits keep the index clear of the flag in bit 23. Material 3 gives 0x03830000: the
    // index at bits 16 and 24 with the flag between.
    const uint32_t material = GetMaterialIndex() & 0x7Fu;
    const uint32_t materials = (material << 16) | kTessellationFlag | (material << 24);
    samples.resize(m_Heights.size());
    // The cast to uint16_t stops sign extension: a sample of -1 must become 0xFFFF, or its upper
    // bits would overwrite the materials.
    for (size_t i = 0; i < m_Heights.size(); ++i)
        samples[i] = uint32_t(uint16_t(m_Heights[i])) | materials;
    desc = physics3d::HeightFieldDesc();
    // Rows run along x because the samples are stored x-major.
    desc.nbRows = uint32_t(m_Width);
    desc.nbColumns = uint32_t(m_Height);
    desc.sampleStride = sizeof(uint32_t);
    // The description borrows the vector's memory, so the caller keeps samples alive and unresized
    // while using desc.
    desc.samples = samples.data();
    desc.convexEdgeThreshold = kConvexEdgeThreshold;
    desc.format = physics3d::kHeightFieldFormatS16TM;
    desc.verticalExtent = 0.0f;
    desc.thickness = 0.0f;
    desc.flags = 0;
}

void Heightmap::SyncPhysicsHeightField()
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr || m_Heights.empty())
        return;
    physics3d::HeightFieldDesc desc;
    std::vector<uint32_t> samples;
    BuildHeightFieldDesc(desc, samples);
    // An existing height field is reloaded in place, so m_HeightField keeps pointing at the same
    // object.
    if (m_HeightField != nullptr)
        physics->HeightFieldLoadFromDesc(*m_HeightField, desc);
    else
        m_HeightField = physics->CreateHeightField(desc);
}

physics3d::HeightField* Heightmap::GetHeightField()
{
    if (m_HeightField == nullptr)
        SyncPhysicsHeightField();
    // Still null when there is no physics module or there are no samples.
    return m_HeightField;
}

void Heightmap::UpdatePhysics()
{
    // The height field is brought up to date first, so that the colliders rebuild on the new
    // samples.
    SyncPhysicsHeightField();
    // Rebuilding a shape relinks its collider at the front: walk a copy.
    std::vector<TerrainCollider*> users;
    for (HeightmapUserNode* node = m_Users.First(); node != m_Users.End(); node = node->next)
        users.push_back(node->collider);
    for (TerrainCollider* collider : users)
        collider->Create(nullptr);
}

void Heightmap::LinkUser(HeightmapUserNode& node)
{
    // A node already in front is left untouched.
    if (m_Users.First() != &node)
        m_Users.PushFront(node);
}
