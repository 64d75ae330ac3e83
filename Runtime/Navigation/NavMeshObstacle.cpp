/*
 * Keeps one obstacle in step with its transform, either as a cylinder in the crowd or as a box
 * that the carving scheduler cuts out of the mesh. AddToManager registers it, tries the crowd
 * first, then lets UpdateCarveState move it to the scheduler if m_Carve is set. From then on
 * transform messages go straight to the crowd while there is a handle, and also gather in
 * m_ChangeBits. NeedsRecarve weighs those bits against the state stored by TakeCarveSnapshot,
 * which clears them. A handle or index of -1 means the obstacle is not a member there.
 */
#include "Runtime/Navigation/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/RendererLocalBounds.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Navigation/Crowd/dtCrowdSimulation.h"
#include "Runtime/Navigation/NavMeshCarving.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeFlags.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace navmeshobstacle_detail
{
constexpr float kSmallestDimension = 1e-5f;
// The game object's message bit for "OnDidVelocityChange" from the physics.
constexpr uint32_t kVelocityChangeMessages = 32;

float NotBelow(float value, float minimum)
{
    // A NaN fails the comparison and so comes out as the minimum too; std::max(value, minimum)
    // would let it through.
    return value > minimum ? value : minimum;
}

NavMeshCarving* Carving()
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager != nullptr ? manager->GetCarving() : nullptr;
}

// Asked for anew each time, because the crowd is deleted when a mesh is unloaded.
dtCrowdSimulation* Crowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager != nullptr ? manager->GetCrowd() : nullptr;
}

// The angle between two rotations, in radians.
float RotationAngle(const Quaternionf& a, const Quaternionf& b)
{
    // q and -q are the same turn, hence the absolute value; the cap at 1 keeps a dot product
    // rounded slightly above 1 from making acos return NaN. A dot of 0.7071 gives 2 * 45 = 90
    // degrees, about 1.571.
    return 2.0f * std::acos(std::min(std::fabs(Dot(a, b)), 1.0f));
}

void ObstacleTransformChangedHandler(Object* receiver, int, MessageData& data)
{
    static_cast<NavMeshObstacle*>(receiver)->OnTransformChanged(data.GetInt());
}

void VelocityChangedHandler(Object* receiver, int, MessageData& data)
{
    if (const auto* velocity = static_cast<const Vector3f*>(data.GetPointer()))
        static_cast<NavMeshObstacle*>(receiver)->OnVelocityChanged(*velocity);
}

void RegisterObstacleClassRecord()
{
    RegisterBaseClassIfMissing(kBehaviourClassID);
    Object::RegisterClass(kNavMeshObstacleClassID, kBehaviourClassID, "NavMeshObstacle", sizeof(NavMeshObstacle),
                          ProduceObject<NavMeshObstacle>, false);
}
}  // namespace navmeshobstacle_detail

using namespace navmeshobstacle_detail;

NavMeshObstacle::NavMeshObstacle(MemoryLabel label) : Behaviour(label) {}

void NavMeshObstacle::InitializeClass()
{
    RegisterMessageHandler(kNavMeshObstacleClassID, kOnTransformChanged, ObstacleTransformChangedHandler,
                           kIntMessageParameter);
    RegisterMessageHandler(kNavMeshObstacleClassID, kOnDidVelocityChange, VelocityChangedHandler,
                           kVector3PointerMessageParameter);
}

Transform* NavMeshObstacle::GetTransform() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
}

// ---- object and component operations ----

void NavMeshObstacle::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    // Loading may have changed m_Carve or the size, so a registered obstacle changes sides if
    // needed and is cut again. This comes before the crowd part because it can add or drop the
    // handle tested there.
    if (m_ManagerIndex != -1)
        UpdateCarveState();
    if (Crowd() != nullptr && HasCrowdHandle())
    {
        SyncCrowdPosition();
        SyncCrowdShape();
    }
}

void NavMeshObstacle::CheckConsistency()
{
    Behaviour::CheckConsistency();
    ClampSettings();
}

void NavMeshObstacle::ClampSettings()
{
    m_Radius = NotBelow(m_Radius, kSmallestDimension);
    m_Height = NotBelow(m_Height, kSmallestDimension);
    m_MoveThreshold = NotBelow(m_MoveThreshold, 0.0f);
}

void NavMeshObstacle::Reset()
{
    Behaviour::Reset();
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_MoveThreshold = 0.0f;
    m_Carve = false;
}

void NavMeshObstacle::ResetToContextDefaults()
{
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && GetLocalRendererBounds(*gameObject, bounds))
    {
        const Vector3f& c = bounds.center;
        const Vector3f& e = bounds.extents;
        // The reach of the bounds from the local origin on the positive side, not just their size:
        // centre x 0.2 with extent 0.5 gives 0.7. The setters clamp the result and pass it on to
        // the crowd.
        SetRadius(std::max(c.x + e.x, c.z + e.z));
        SetHeight(2.0f * (c.y + e.y));
        return;
    }
    SetRadius(0.5f);
    SetHeight(2.0f);
}

template <class TransferFunction>
void NavMeshObstacle::Transfer(TransferFunction& transfer)
{
    // Reading, writing and the type tree all run through this one list, so its order and names are
    // the stored format.
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_MoveThreshold, "m_MoveThreshold");
    transfer.Transfer(m_Carve, "m_Carve");
}

void NavMeshObstacle::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void NavMeshObstacle::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // Only the values: the game object may still be loading on another thread.
    ClampSettings();
}

void NavMeshObstacle::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    // Only the base class part runs, since the fields added here hold no object references.
    Behaviour::Transfer(transfer);
}

void NavMeshObstacle::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "NavMeshObstacle", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

uint32_t NavMeshObstacle::ComputeMessageMask() const
{
    return kVelocityChangeMessages;
}

void NavMeshObstacle::AddToManager()
{
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->RegisterObstacle(*this, m_ManagerIndex);
    // The crowd comes first, so that an obstacle still stands there when no scheduler exists; with
    // m_Carve set and a scheduler present, the next call takes it out again.
    AddToCrowd();
    UpdateCarveState();
}

void NavMeshObstacle::RemoveFromManager()
{
    RemoveFromCrowd();
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnregisterObstacle(m_ManagerIndex);
    // The index is reset even when the scheduler is already gone, since UpdateCarveState adds an
    // obstacle only at -1.
    if (m_CarvingIndex != -1)
    {
        if (NavMeshCarving* carving = Carving())
            carving->RemoveObstacle(m_CarvingIndex);
        m_CarvingIndex = -1;
    }
}

// ---- the crowd ----

void NavMeshObstacle::GetScaledDimensions(float& radius, float& height) const
{
    const Transform* transform = GetTransform();
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    // A cylinder has one radius, so the wider horizontal scale counts; absolute values keep
    // mirrored objects positive. Radius 0.5 under scale (2, 1, -3) becomes 0.5 * 3 = 1.5.
    radius = m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    height = m_Height * std::fabs(scale.y);
}

void NavMeshObstacle::SyncCrowdPosition()
{
    const Transform* transform = GetTransform();
    dtCrowdSimulation* crowd = Crowd();
    if (transform == nullptr || crowd == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    crowd->setObstaclePosition(m_CrowdHandle, &position.x);
}

void NavMeshObstacle::SyncCrowdShape()
{
    dtCrowdSimulation* crowd = Crowd();
    if (crowd == nullptr)
        return;
    float radius = 0.0f, height = 0.0f;
    GetScaledDimensions(radius, height);
    crowd->setObstacleShape(m_CrowdHandle, radius, height);
}

void NavMeshObstacle::AddToCrowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    // HasNavMesh vouches for the crowd pointer, which is used below without a test. The handle
    // check keeps repeated calls from adding the obstacle twice.
    if (!IsPlayMode() || HasCrowdHandle() || manager == nullptr || !manager->HasNavMesh())
        return;
    if (!manager->GetCrowd()->addObstacle(&m_CrowdHandle))
        return;
    SyncCrowdPosition();
    SyncCrowdShape();
}

void NavMeshObstacle::RemoveFromCrowd()
{
    if (!HasCrowdHandle())
        return;
    if (dtCrowdSimulation* crowd = Crowd())
        crowd->removeObstacle(&m_CrowdHandle);
    // Cleared even without a crowd: a handle left from a deleted crowd would block the next
    // AddToCrowd and could name another entry in a new one.
    m_CrowdHandle = -1;
}

// ---- carving ----

void NavMeshObstacle::UpdateCarveState()
{
    NavMeshCarving* carving = Carving();
    if (carving == nullptr)
        return;
    // The index shows where the obstacle is and m_Carve where it should be, so a repeated call
    // with the same setting moves nothing.
    if (m_Carve && m_CarvingIndex == -1)
    {
        carving->AddObstacle(*this, m_CarvingIndex);
        RemoveFromCrowd();
    }
    else if (!m_Carve && m_CarvingIndex != -1)
    {
        carving->RemoveObstacle(m_CarvingIndex);
        AddToCrowd();
    }
    // Set even when nothing changed sides, because the caller may have changed the size, which the
    // movement tests in NeedsRecarve cannot see.
    m_ChangeBits |= kForceRecarve;
}

bool NavMeshObstacle::NeedsRecarve() const
{
    // The bits are left as they are, so movement below the threshold is measured again from the
    // last cut. With a threshold of 1, two steps of 0.6 the same way give 0.36, then 1.44, and the
    // second asks for a cut.
    if (m_ChangeBits == 0)
        return false;
    if ((m_ChangeBits & kForceRecarve) != 0)
        return true;
    const Transform* transform = GetTransform();
    if (transform == nullptr)
        return false;
    const float thresholdSq = m_MoveThreshold * m_MoveThreshold;
    if ((m_ChangeBits & kMoved) != 0 && SqrMagnitude(transform->GetPosition() - m_CarvedPosition) > thresholdSq)
        return true;
    if ((m_ChangeBits & kRotated) != 0)
    {
        // The arc the box's farthest corner travels.
        const float angle = RotationAngle(transform->GetRotation(), m_CarvedRotation);
        // Multiplying the two squared lengths gives an upper bound for the corner's squared
        // distance. Half extents (1, 1, 1) at scale 1 give 3 * 3 = 9, so a turn of 0.1 makes 0.01
        // * 9 = 0.09: above a threshold of 0.2 (0.04), below one of 0.5 (0.25).
        if (angle * angle * m_CarvedExtent * SqrMagnitude(m_CarvedScale) > thresholdSq)
            return true;
    }
    if ((m_ChangeBits & kScaled) != 0 &&
        SqrMagnitude(transform->GetWorldScaleLossy() - m_CarvedScale) * m_CarvedExtent > thresholdSq)
        return true;
    return false;
}

void NavMeshObstacle::TakeCarveSnapshot(CarveObstacle& entry)
{
    const Transform* transform = GetTransform();
    // Leaving here keeps the change bits, so nothing pending is lost.
    if (transform == nullptr)
        return;
    entry.shape = transform->GetLocalToWorldMatrix();
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    // The renderer's size is the box; its centre is not used.
    if (gameObject != nullptr && GetLocalRendererBounds(*gameObject, bounds))
        entry.halfExtents = bounds.extents;
    else
        entry.halfExtents = Vector3f(m_Radius, m_Height, m_Radius);
    // The baseline for NeedsRecarve, taken together with the matrix so that both describe the same
    // pose. The extent is a squared length in local space, which is why the tests there multiply
    // it by a squared scale.
    m_CarvedPosition = transform->GetPosition();
    m_CarvedRotation = transform->GetRotation();
    m_CarvedScale = transform->GetWorldScaleLossy();
    m_CarvedExtent = SqrMagnitude(entry.halfExtents);
    m_ChangeBits = 0;
}

// ---- messages ----

void NavMeshObstacle::OnTransformChanged(int mask)
{
    if ((mask & kPositionChanged) != 0)
        m_ChangeBits |= kMoved;
    if ((mask & kRotationChanged) != 0)
        m_ChangeBits |= kRotated;
    if ((mask & kScaleChanged) != 0)
        m_ChangeBits |= kScaled;
    // The bits gather with or without a handle; only the crowd's copy needs one. A turn sends
    // nothing there, since the crowd's shape is just radius and height.
    if (!HasCrowdHandle())
        return;
    if ((mask & kPositionChanged) != 0)
        SyncCrowdPosition();
    if ((mask & kScaleChanged) != 0)
        SyncCrowdShape();
}

void NavMeshObstacle::OnVelocityChanged(const Vector3f& velocity)
{
    m_Velocity = velocity;
    if (dtCrowdSimulation* crowd = Crowd(); crowd != nullptr && HasCrowdHandle())
        crowd->setObstacleVelocity(m_CrowdHandle, &m_Velocity.x);
}

// ---- settings ----

void NavMeshObstacle::SetRadius(float radius)
{
    m_Radius = NotBelow(radius, kSmallestDimension);
    if (HasCrowdHandle())
        SyncCrowdShape();
}

void NavMeshObstacle::SetHeight(float height)
{
    m_Height = NotBelow(height, kSmallestDimension);
    if (HasCrowdHandle())
        SyncCrowdShape();
}

void NavMeshObstacle::SetMoveThreshold(float threshold)
{
    m_MoveThreshold = NotBelow(threshold, 0.0f);
}

void NavMeshObstacle::SetCarving(bool carve)
{
    m_Carve = carve;
    // An obstacle not yet registered just keeps the value; AddToManager acts on it later.
    if (m_ManagerIndex != -1)
        UpdateCarveState();
}

void RegisterNavMeshObstacleClass()
{
    RegisterClassCallbacks(kNavMeshObstacleClassID, RegisterObstacleClassRecord, NavMeshObstacle::InitializeClass, nullptr,
                           nullptr);
}
