/*
 * Turns terrain data into physics shapes: one height field shape for the ground and one actor with
 * a capsule for each suitable tree. Every rebuild goes through Create, which first drops the old
 * shapes and then stops early, leaving the collider empty, when something it needs is missing. The
 * tree shapes are kept in a list of raw pointers into the physics scene, so they have to be
 * released through ReleaseTreeShapes. The user node ties the collider to the heightmap for as long
 * as the ground shape exists.
 */
#include "Runtime/Terrain/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/ActorDesc.h"
#include "Platform/Physics3D/HeightField.h"
#include "Platform/Physics3D/Scene.h"
#include "Platform/Physics3D/Shape.h"
#include "Platform/Physics3D/ShapeDesc.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Modules/ITerrainManager.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicsConstants.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Terrain/TerrainData.h"

namespace terraincollider_detail
{
// Lower bound for both capsule dimensions, so that a tree scaled to zero doesn't ask for an empty
// capsule.
constexpr float kMinimumCapsuleSize = 0.00001f;
// Splits a material index in two. Index 300 leaves 256 for the shape's high bits, and the
// remaining 44 fits in the low seven.
constexpr physics3d::MaterialIndex kLowMaterialBits = 0x7F;

// Only destruction matters here. The message is sent from the body of the TerrainData destructor,
// while its heightmap still exists, so Cleanup can still unlink the node from that heightmap's
// list.
void TerrainChanged(Object* receiver, int, MessageData& data)
{
    if (data.GetInt() == kTerrainWillBeDestroyed)
        static_cast<TerrainCollider*>(receiver)->Cleanup();
}

// Stay is tested first, so an object that handles both kinds of message gets group 2.
uint16_t GroupForMessages(uint32_t mask)
{
    return (mask & kCollisionStayMessageBit) ? 2 : (mask & kCollisionEnterExitMessageBit) ? 1 : 0;
}
}  // namespace terraincollider_detail

using namespace terraincollider_detail;

// The capsules carry this collider as user data and the heightmap's list holds its node, so both
// ties are cut before the object goes away.
TerrainCollider::~TerrainCollider()
{
    ReleaseTreeShapes();
    m_UserNode.RemoveFromList();
}

void TerrainCollider::InitializeClass()
{
    RegisterMessageHandler(kTerrainColliderClassID, kOnTerrainChanged, TerrainChanged, kIntMessageParameter);
}

void TerrainCollider::SetTerrainData(PPtr<TerrainData> terrainData)
{
    if (terrainData == m_TerrainData)
        return;
    // Stored before Create, which reads the terrain data from this member.
    m_TerrainData = terrainData;
    Create(nullptr);
}

void TerrainCollider::Create(Rigidbody* ignoreBody)
{
    Cleanup();
    TerrainData* terrainData = m_TerrainData.Get();
    ITerrainManager* terrain = GetITerrainManager();
    // Data that was refused on reading has no samples, so it ends here with no shape.
    if (terrainData == nullptr || terrain == nullptr || !terrainData->IsUsable())
        return;
    Heightmap& heightmap = terrainData->GetHeightmap();
    physics3d::HeightField* heightField = terrain->GetPhysicsHeightField(heightmap);
    if (heightField == nullptr)
        return;
    const Vector3f& scale = heightmap.GetScale();
    physics3d::HeightFieldShapeDesc desc;
    desc.heightField = heightField;
    // Maps the largest sample to scale.y: with scale.y at 600, a sample of kMaxHeightSample lies
    // 600 above the base and half of it lies 300 above. Rows run along x and columns along z.
    desc.heightScale = scale.y / Heightmap::kMaxHeightSample;
    desc.rowScale = scale.x;
    desc.columnScale = scale.z;
    desc.holeMaterial = 1;
    desc.meshFlags = physics3d::kMeshSmoothSphereCollisions;
    // The low seven bits travel in every sample.
    desc.materialIndexHighBits =
        physics3d::MaterialIndex(terrain->GetPhysicsMaterialIndex(heightmap) & ~uint32_t(kLowMaterialBits));
    FinalizeCreate(desc, true, ignoreBody);
    // FinalizeCreate may leave no shape, and then there is nothing for new heights to rebuild.
    if (m_Shape != nullptr)
        heightmap.LinkUser(m_UserNode);
    // The flag is read only here, so changing it takes effect at the next Create.
    if (m_CreateTreeColliders && IsPlayMode())
        CreateTreeColliders();
}

// Reuses one capsule and one actor description for all trees. The actor description holds a
// pointer to the capsule, so what the loop writes into the capsule is what createActor sees.
void TerrainCollider::CreateTreeColliders()
{
    TerrainData* terrainData = m_TerrainData.Get();
    physics3d::Scene* scene = GetPhysicsScene();
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = GetTransformPtr();
    ITerrainManager* terrain = GetITerrainManager();
    if (terrainData == nullptr || scene == nullptr || gameObject == nullptr || transform == nullptr || terrain == nullptr)
        return;
    const TreeDatabase& trees = terrainData->GetTreeDatabase();
    physics3d::CapsuleShapeDesc capsule;
    capsule.materialIndex = GetMaterialIndex();
    capsule.userData = this;
    physics3d::ActorDesc actor;
    actor.group = GroupForMessages(gameObject->GetSupportedMessages());
    actor.shapes.push_back(&capsule);
    const Vector3f position = transform->GetPosition();
    const Vector3f size = terrain->GetTerrainSize(terrainData->GetHeightmap());
    for (const TreeInstance& tree : trees.GetInstances())
    {
        // An index outside the prototype list skips that tree and leaves the others alone.
        if (tree.index < 0 || size_t(tree.index) >= trees.GetTreePrototypes().size())
            continue;
        GameObject* prefab = trees.GetTreePrototypes()[size_t(tree.index)].prefab.Get();
        CapsuleCollider* source = prefab != nullptr ? static_cast<CapsuleCollider*>(
                                                          prefab->QueryComponentDerivedFrom(kCapsuleColliderClassID))
                                                    : nullptr;
        if (source == nullptr)
            continue;
        const float width = std::fabs(tree.widthScale);
        // Scales can be negative, so the size uses their absolute value, while the centre offset
        // below keeps the sign.
        capsule.radius = std::max(width * source->GetRadius(), kMinimumCapsuleSize);
        // The kit's height leaves out the two round caps. With radius 0.5, height 10, width scale
        // 2 and height scale 1, the radius becomes 1 and the height 10 - 2 = 8. A capsule shorter
        // than its caps gets the minimum instead of a negative height.
        capsule.height = std::max(std::max(std::fabs(source->GetHeight() * tree.heightScale), kMinimumCapsuleSize) -
                                      2.0f * width * source->GetRadius(),
                                  kMinimumCapsuleSize);
        // Collision filtering follows the tree prefab's layer, not the terrain's.
        capsule.group = uint16_t(prefab->GetLayer());
        const Vector3f& centre = source->GetCenter();
        // Tree positions are fractions of the terrain size. On a terrain 1000 wide at x = 100, a
        // tree at 0.5 stands at x = 600 before its centre offset is added.
        const Vector3f place = position + Scale(tree.position, size) +
                               Vector3f(centre.x * tree.widthScale, centre.y * tree.heightScale,
                                        centre.z * tree.widthScale);
        actor.globalPose = physics3d::Mat34();
        actor.globalPose.t = ToKit(place);
        physics3d::Actor* made = scene->createActor(actor);
        if (made == nullptr || made->getNbShapes() == 0)
        {
            ErrorString("Could not create tree colliders. Maybe there are more Trees then PhysX can handle?");
            // Trees are all or nothing: the first failure drops the capsules made so far, and the
            // ground shape stays.
            ReleaseTreeShapes();
            return;
        }
        m_TreeShapes.push_back(made->getShapes()[0]);
    }
}

// Each tree has its own actor, found again through its shape, and releasing the actor takes the
// shape with it. Without a scene the pointers are simply dropped.
void TerrainCollider::ReleaseTreeShapes()
{
    physics3d::Scene* scene = GetPhysicsScene();
    if (scene != nullptr)
        for (physics3d::Shape* shape : m_TreeShapes)
            scene->releaseActor(shape->getActor());
    m_TreeShapes.clear();
}

void TerrainCollider::Cleanup()
{
    Collider::Cleanup();
    ReleaseTreeShapes();
    m_UserNode.RemoveFromList();
}

void TerrainCollider::TransformChanged(int changeMask)
{
    // The base class goes first, so the unrotated pose set below is the last one written.
    Collider::TransformChanged(changeMask);
    if (m_Shape != nullptr)
        SetPoseOnStaticActor();
}

void TerrainCollider::SetPoseOnStaticActor()
{
    Transform* transform = GetTransformPtr();
    if (m_Shape == nullptr || transform == nullptr)
        return;
    m_Shape->setGlobalPose(ToKitPose(transform->GetPosition(), Quaternionf::identity()));
}

// One function serves reading, writing, remapping and the type tree, so the order of fields here
// is the stored order. The reference travels as a plain instance ID and is put back afterwards,
// because reading and remapping can change it.
template <class TransferFunction>
void TerrainCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    int32_t terrainData = m_TerrainData.GetInstanceID();
    transfer.TransferPPtr(terrainData, "m_TerrainData", "PPtr<TerrainData>");
    m_TerrainData.SetInstanceID(terrainData);
    transfer.Transfer(m_CreateTreeColliders, "m_CreateTreeColliders");
}

void TerrainCollider::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void TerrainCollider::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void TerrainCollider::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void TerrainCollider::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "TerrainCollider", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace terraincollider_detail
{
void RegisterClass()
{
    // The base class has to be known before a class that derives from it is registered.
    RegisterBaseClassIfMissing(kColliderClassID);
    Object::RegisterClass(kTerrainColliderClassID, kColliderClassID, "TerrainCollider", sizeof(TerrainCollider),
                          ProduceObject<TerrainCollider>, false);
}
}  // namespace terraincollider_detail

void RegisterTerrainColliderClass()
{
    RegisterClassCallbacks(kTerrainColliderClassID, terraincollider_detail::RegisterClass,
                           TerrainCollider::InitializeClass, nullptr, nullptr);
}
