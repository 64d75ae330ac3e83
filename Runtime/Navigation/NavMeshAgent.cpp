/*
 * Links a component's settings and transform to one agent in the crowd simulation, found through
 * m_CrowdHandle. Settings are clamped and sent in as a parameter block, and destinations are
 * turned into a polygon and a point on it. UpdateState decides on stopping and re-pathing from the
 * crowd's answers, and UpdateTransform copies the simulated position and a smoothed heading back
 * to the transform. Transform changes from elsewhere travel the other way and warp the crowd
 * agent, which is why the component's own writes are sent with that handling switched off. Crowd
 * calls need both a placed agent and a live crowd.
 */
#include "Runtime/Navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/RendererLocalBounds.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Navigation/Crowd/dtCrowdSimulation.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"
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

namespace navmeshagent_detail
{
constexpr float kSmallestSize = 1e-5f;
constexpr float kLargestSpeed = 1e15f;
constexpr int kLowestPriority = 99;
constexpr int kLastAvoidanceType = 4;
constexpr float kTurningSpeedSq = 0.001f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

const char* const kSetDestinationNotPlaced =
    "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.";
const char* const kRemainingDistanceNotPlaced =
    "\"GetRemainingDistance\" can only be called on an active agent that has been placed on a NavMesh.";

// Doubles as the mark for a value not yet known: an infinite m_CachedYaw makes UpdateRotation read
// the heading from the transform again.
float Infinity()
{
    return std::numeric_limits<float>::infinity();
}

// value when it is above minimum, else minimum (NaN included).
float AtLeast(float value, float minimum)
{
    return value > minimum ? value : minimum;
}

// The cast is unchecked and relies on InitializeClass registering this handler for the agent
// class.
void AgentTransformChangedHandler(Object* receiver, int, MessageData& data)
{
    static_cast<NavMeshAgent*>(receiver)->OnTransformChanged(data.GetInt());
}

void RegisterAgentClassRecord()
{
    RegisterBaseClassIfMissing(kBehaviourClassID);
    Object::RegisterClass(kNavMeshAgentClassID, kBehaviourClassID, "NavMeshAgent", sizeof(NavMeshAgent),
                          ProduceObject<NavMeshAgent>, false);
}

// Sends the change of the agent's own write-back with the agents' handling of it switched off,
// so that no agent warps itself back.
void SendOwnTransformChange(Transform& transform, int mask)
{
    // With no handler table, or with the message not yet given an index, there is no bit to
    // switch, so the change is sent plainly.
    if (!HasMessageHandlerTable() || kOnTransformChanged.messageIndex < 0)
    {
        transform.SendTransformChanged(mask);
        return;
    }
    MessageHandler& table = GetMessageHandlerTable();
    // The bit is set per class, not per object, so other agents that receive this change, such as
    // children of the transform, do not handle it either. It has to be switched back on right
    // after the send.
    table.SetSupportBit(kNavMeshAgentClassID, kOnTransformChanged.messageIndex, false);
    transform.SendTransformChanged(mask);
    table.SetSupportBit(kNavMeshAgentClassID, kOnTransformChanged.messageIndex, true);
}
}  // namespace navmeshagent_detail

using namespace navmeshagent_detail;

NavMeshAgent::NavMeshAgent(MemoryLabel label)
    : Behaviour(label), m_SteeringTarget(Infinity(), Infinity(), Infinity()),
      m_RequestedDestination(Infinity(), Infinity(), Infinity()), m_CachedYaw(Infinity())
{
}

void NavMeshAgent::InitializeClass()
{
    RegisterMessageHandler(kNavMeshAgentClassID, kOnTransformChanged, AgentTransformChangedHandler, kIntMessageParameter);
}

// Looked up on each call instead of being cached, because the manager can unload the crowd while
// agents still exist. Null means no manager or no crowd.
dtCrowdSimulation* NavMeshAgent::Crowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager != nullptr ? manager->GetCrowd() : nullptr;
}

Transform* NavMeshAgent::GetTransform() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
}

// The base offset is applied in local space, so scale and rotation affect it. An upright transform
// at height 5 with scale 2 and offset 1 has its feet at height 3. Without a transform the origin
// is returned.
Vector3f NavMeshAgent::GetFeetPosition() const
{
    const Transform* transform = GetTransform();
    return transform != nullptr ? transform->TransformPoint(Vector3f(0.0f, -m_BaseOffset, 0.0f)) : Vector3f(0, 0, 0);
}

// The crowd's agent has a single radius, so the larger of the two horizontal scales is used, and
// signs are dropped. A scale of (-2, 1, 3) gives 3 horizontally and 1 vertically.
void NavMeshAgent::GetScaleFactors(float& horizontal, float& vertical) const
{
    const Transform* transform = GetTransform();
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    horizontal = std::max(std::fabs(scale.x), std::fabs(scale.z));
    vertical = std::fabs(scale.y);
}

// ---- object and component operations ----

void NavMeshAgent::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    UpdateCrowdParams();
}

void NavMeshAgent::CheckConsistency()
{
    Behaviour::CheckConsistency();
    ClampSettings();
}

// Brings the settings into the ranges that MakeCrowdParams and the update steps count on. The
// float comparisons are written so that NaN fails them and falls to the minimum.
void NavMeshAgent::ClampSettings()
{
    m_AvoidancePriority = std::clamp(m_AvoidancePriority, 0, kLowestPriority);
    // The upper limit turns an infinite speed into a finite one whose square, 1e30, still fits in
    // a float.
    m_Speed = m_Speed > 0.0f ? std::min(m_Speed, kLargestSpeed) : 0.0f;
    m_StoppingDistance = AtLeast(m_StoppingDistance, 0.0f);
    m_Acceleration = AtLeast(m_Acceleration, 0.0f);
    m_AngularSpeed = AtLeast(m_AngularSpeed, 0.0f);
    m_Height = AtLeast(m_Height, kSmallestSize);
    m_Radius = AtLeast(m_Radius, kSmallestSize);
    // The type picks one of the crowd's five avoidance slots.
    if (m_ObstacleAvoidanceType < 0 || m_ObstacleAvoidanceType > kLastAvoidanceType)
    {
        // A type of 7 becomes 4 and a type of -1 becomes 0. The corrected value is stored, so the
        // error is not logged again for the same setting.
        const int clamped = std::clamp(m_ObstacleAvoidanceType, 0, kLastAvoidanceType);
        ErrorStringObject(FormatString("NavMeshAgent: obstacle avoidance type %d is out of range (0 to %d); %d is used",
                                       m_ObstacleAvoidanceType, kLastAvoidanceType, clamped),
                          GetInstanceID());
        m_ObstacleAvoidanceType = clamped;
    }
}

// Stores defaults without telling the crowd; a placed agent gets them with the next
// UpdateCrowdParams.
void NavMeshAgent::Reset()
{
    Behaviour::Reset();
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_BaseOffset = 0.0f;
    m_Speed = 3.5f;
    m_AngularSpeed = 120.0f;
    m_Acceleration = 8.0f;
    m_StoppingDistance = 0.0f;
    m_ObstacleAvoidanceType = kLastAvoidanceType;
    m_WalkableMask = 0xFFFFFFFFu;
    m_AvoidancePriority = 50;
    m_AutoTraverseOffMeshLink = true;
    m_AutoBraking = true;
    m_AutoRepath = true;
    // Only the three flags named here change, so a remembered destination or a stopped state
    // survives the reset.
    m_StateFlags = uint8_t((m_StateFlags | kAgentFlagUpdatePosition | kAgentFlagUpdateRotation) &
                           ~kAgentFlagFreezeRotation);
}

// Sizes the agent from its renderer's local bounds, with the pivot taken as the middle of the
// body. Bounds centred on the pivot with extents 0.5, 1 and 0.5 give a radius of 0.5, a height of
// 2 and a base offset of 1. Without bounds the fixed sizes below are used.
void NavMeshAgent::ResetToContextDefaults()
{
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && GetLocalRendererBounds(*gameObject, bounds))
    {
        const Vector3f& c = bounds.center;
        const Vector3f& e = bounds.extents;
        m_Radius = AtLeast(std::max(c.x + e.x, c.z + e.z), kSmallestSize);
        UpdateCrowdParams();
        m_Height = AtLeast(2.0f * (c.y + e.y), kSmallestSize);
        UpdateCrowdParams();
        // Goes through the setter because a placed agent's transform has to move with the new
        // offset.
        SetBaseOffset(c.y + e.y);
        return;
    }
    m_Radius = 0.5f;
    UpdateCrowdParams();
    m_Height = 2.0f;
    UpdateCrowdParams();
    SetBaseOffset(0.0f);
}

// The order of these calls is the stored format, and the same function serves reading, writing and
// the type tree, so moving a line changes all three.
template <class TransferFunction>
void NavMeshAgent::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Acceleration, "m_Acceleration");
    transfer.Transfer(m_AvoidancePriority, "avoidancePriority");
    transfer.Transfer(m_AngularSpeed, "m_AngularSpeed");
    transfer.Transfer(m_StoppingDistance, "m_StoppingDistance");
    transfer.Transfer(m_AutoTraverseOffMeshLink, "m_AutoTraverseOffMeshLink");
    transfer.Transfer(m_AutoBraking, "m_AutoBraking");
    transfer.Transfer(m_AutoRepath, "m_AutoRepath");
    // The three flags before this leave the stream off a word boundary; readers and writers must
    // align at the same place.
    transfer.Align();
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_BaseOffset, "m_BaseOffset");
    transfer.Transfer(m_WalkableMask, "m_WalkableMask");
    transfer.Transfer(m_ObstacleAvoidanceType, "m_ObstacleAvoidanceType");
}

void NavMeshAgent::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void NavMeshAgent::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // Only the values: the game object may still be loading on another thread.
    ClampSettings();
}

// The agent's own fields hold no object references, so the base class's part is enough.
void NavMeshAgent::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Behaviour::Transfer(transfer);
}

void NavMeshAgent::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "NavMeshAgent", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

// Registration comes first and stands even if placement fails, so the manager still knows an agent
// that found no mesh. RemoveFromManager undoes the two steps in reverse.
void NavMeshAgent::AddToManager()
{
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->RegisterAgent(*this, m_ManagerIndex);
    AddToCrowd();
}

void NavMeshAgent::RemoveFromManager()
{
    RemoveFromCrowd();
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnregisterAgent(m_ManagerIndex);
}

// ---- crowd parameters ----

void NavMeshAgent::MakeCrowdParams(dtSimAgentParams& params) const
{
    float horizontal = 1.0f, vertical = 1.0f;
    GetScaleFactors(horizontal, vertical);
    // Clamped a second time because a zero scale would bring the product down to zero.
    params.radius = AtLeast(m_Radius * horizontal, kSmallestSize);
    params.height = AtLeast(m_Height * vertical, kSmallestSize);
    params.maxAcceleration = m_Acceleration;
    params.maxSpeed = m_Speed;
    // The scale is turned round for the crowd: a setting of 0 becomes 99, 50 becomes 49 and 99
    // becomes 0.
    params.priority = kLowestPriority - m_AvoidancePriority;
    // Avoidance type 0 means none, so it clears the avoid flag while the other types set it.
    params.updateFlags = uint8_t((m_ObstacleAvoidanceType != 0 ? kAgentAvoid : 0) |
                                 (m_AutoTraverseOffMeshLink ? kAgentAutoTraverseLinks : 0) |
                                 (m_AutoBraking ? kAgentAutoBraking : 0));
    params.avoidanceType = uint8_t(m_ObstacleAvoidanceType);
    params.walkableMask = int32_t(m_WalkableMask);
}

// Clamping comes before the placement test, so an unplaced agent's settings are corrected too and
// are ready when it is added.
void NavMeshAgent::UpdateCrowdParams()
{
    ClampSettings();
    dtCrowdSimulation* crowd = Crowd();
    if (!IsPlaced() || crowd == nullptr)
        return;
    dtSimAgentParams params;
    MakeCrowdParams(params);
    crowd->updateAgentParameters(m_CrowdHandle, params);
}

// ---- placement ----

void NavMeshAgent::AddToCrowd()
{
    // Agents join the crowd in play mode only, and the second test makes a repeated call harmless
    // instead of adding a second agent.
    if (!IsPlayMode() || IsPlaced())
        return;
    NavMeshManager* manager = GetNavMeshManager();
    if (manager == nullptr || !manager->HasNavMesh())
    {
        WarningStringObject("Failed to create agent because there is no valid NavMesh", GetInstanceID());
        return;
    }
    dtCrowdSimulation& crowd = *manager->GetCrowd();
    dtSimAgentParams params;
    MakeCrowdParams(params);
    const Vector3f feet = GetFeetPosition();
    int handle = -1;
    if (!crowd.addAgent(&feet.x, params, &handle))
    {
        WarningStringObject("Failed to create agent because it is not close enough to the NavMesh", GetInstanceID());
        return;
    }
    // The handle is stored only after success, so a failed attempt leaves the agent unplaced and
    // free to try again.
    m_CrowdHandle = handle;
    const dtAgentCorridor& corridor = crowd.getAgent(handle)->corridor;
    // The start is taken from the corridor the crowd made, not from the feet position that was
    // asked for. Overwriting the requested destination also drops one left from an earlier
    // placement, so a later re-path does not chase it.
    m_TargetPolygon = corridor.firstPolygon();
    m_SteeringTarget = Vector3f(corridor.position[0], corridor.position[1], corridor.position[2]);
    m_RequestedDestination = m_SteeringTarget;
    m_CachedYaw = Infinity();
    // Costs are taken here only: later changes reach an agent when it is placed again.
    if (const NavMeshLayers* layers = GetNavMeshLayers())
    {
        float costs[NavMeshLayers::kLayerCount];
        for (int i = 0; i < NavMeshLayers::kLayerCount; ++i)
            costs[i] = layers->GetLayerCost(i);
        crowd.setAgentAreaCosts(handle, costs, NavMeshLayers::kLayerCount);
    }
}

void NavMeshAgent::RemoveFromCrowd()
{
    if (!IsPlaced())
        return;
    if (dtCrowdSimulation* crowd = Crowd())
        crowd->removeAgent(&m_CrowdHandle);
    // Cleared here as well for the case where the crowd is already gone and removeAgent was not
    // called.
    m_CrowdHandle = -1;
    m_TargetPolygon = kNoPolygon;
}

void NavMeshAgent::OnNavMeshChanged()
{
    if (IsPlaced())
        ReplaceOnNavMesh();
    else
        AddToCrowd();
}

void NavMeshAgent::ReplaceOnNavMesh()
{
    // The polygon reference belongs to the mesh as it was. Forgetting it makes SetDestination ask
    // for a new path instead of adjusting the old one.
    m_TargetPolygon = kNoPolygon;
    dtCrowdSimulation* crowd = Crowd();
    // An agent that cannot be put back on the mesh is removed, and the next OnNavMeshChanged then
    // tries to add it afresh.
    if (crowd == nullptr || !crowd->replaceAgentOnMesh(m_CrowdHandle))
    {
        RemoveFromCrowd();
        return;
    }
    if (!m_AutoRepath || (m_StateFlags & kAgentFlagHasDestination) == 0)
        return;
    // SetDestination resumes a stopped agent and switches position updates on, which a mesh change
    // must not do. The two flags are saved here and put back afterwards, so a stopped agent gets
    // its new path but stays stopped.
    const uint8_t remembered = m_StateFlags;
    SetDestination(m_RequestedDestination);
    m_StateFlags = uint8_t((m_StateFlags & ~kAgentFlagStopped) | (remembered & kAgentFlagStopped));
    SetUpdatePosition((remembered & kAgentFlagUpdatePosition) != 0);
}

// ---- destinations ----

bool NavMeshAgent::SetDestination(const Vector3f& point)
{
    dtCrowdSimulation* crowd = Crowd();
    if (!IsPlaced() || crowd == nullptr)
    {
        ErrorStringObject(kSetDestinationNotPlaced, GetInstanceID());
        return false;
    }
    // A point that is not finite has no polygon, and remembered it would send the next re-path
    // nowhere: it is refused before it replaces the destination.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return false;
    // Remembered before the search, so with automatic re-pathing a point that has no polygon now
    // can be tried again later.
    m_RequestedDestination = point;
    m_StateFlags |= kAgentFlagHasDestination;
    dtPolyRef found = 0;
    float nearest[3];
    crowd->mainQuery()->findNearestPoly(&point.x, crowd->queryExtents(), *crowd->getAgentFilter(m_CrowdHandle),
                                        &found, nearest);
    if (found == 0)
        return false;
    // A new path is requested when the target polygon changes or the path is stale. Otherwise the
    // target is only moved within the polygon it already has.
    if (m_TargetPolygon == kNoPolygon || m_TargetPolygon != found || IsPathStale())
    {
        if (!crowd->setAgentDestination(m_CrowdHandle, found, nearest))
            return false;
        m_TargetPolygon = found;
    }
    else if (!crowd->moveAgentDestination(m_CrowdHandle, m_TargetPolygon, nearest))
    {
        return false;
    }
    m_SteeringTarget = Vector3f(nearest[0], nearest[1], nearest[2]);
    // A new destination also resumes a stopped agent. If position updates were off, switching them
    // on warps the crowd agent to the transform.
    if ((m_StateFlags & kAgentFlagStopped) != 0)
    {
        m_StateFlags &= uint8_t(~kAgentFlagStopped);
        SetUpdatePosition(true);
    }
    return true;
}

// Infinity is the answer for an unplaced agent, along with an error, so callers that may run
// unplaced should test first.
float NavMeshAgent::GetRemainingDistance() const
{
    const dtCrowdSimulation* crowd = Crowd();
    if (!IsPlaced() || crowd == nullptr)
    {
        ErrorStringObject(kRemainingDistanceNotPlaced, GetInstanceID());
        return Infinity();
    }
    return crowd->getRemainingDistance(m_CrowdHandle);
}

// The flag is kept even when unplaced. UpdateStopping reads it on later updates and keeps the hold
// in force.
void NavMeshAgent::Stop()
{
    m_StateFlags |= kAgentFlagStopped;
    if (dtCrowdSimulation* crowd = Crowd(); crowd != nullptr && IsPlaced())
        crowd->setAgentStopped(m_CrowdHandle, true);
}

void NavMeshAgent::Resume()
{
    // Only the flag changes here. The crowd's hold is lifted by the next UpdateStopping, and stays
    // if the agent is within its stopping distance.
    m_StateFlags &= uint8_t(~kAgentFlagStopped);
}

void NavMeshAgent::CompleteOffMeshLink()
{
    if (dtCrowdSimulation* crowd = Crowd(); crowd != nullptr && IsPlaced())
        crowd->finishLinkTraversal(m_CrowdHandle);
}

void NavMeshAgent::SetUpdatePosition(bool update)
{
    const bool was = (m_StateFlags & kAgentFlagUpdatePosition) != 0;
    m_StateFlags = update ? uint8_t(m_StateFlags | kAgentFlagUpdatePosition)
                          : uint8_t(m_StateFlags & ~kAgentFlagUpdatePosition);
    dtCrowdSimulation* crowd = Crowd();
    // While updates were off, transform and crowd agent could drift apart. Warping at the moment
    // they come back on makes the transform win; otherwise the next UpdateTransform would pull it
    // to the crowd's position.
    if (update && !was && IsPlaced() && crowd != nullptr)
    {
        const Vector3f feet = GetFeetPosition();
        crowd->warpAgent(m_CrowdHandle, &feet.x);
    }
}

void NavMeshAgent::SetUpdateRotation(bool update)
{
    m_StateFlags = update ? uint8_t(m_StateFlags | kAgentFlagUpdateRotation)
                          : uint8_t(m_StateFlags & ~kAgentFlagUpdateRotation);
}

// The crowd position stays put and the transform moves around it: at unit scale, going from offset
// 0 to 1 lifts an upright transform by 1.
void NavMeshAgent::SetBaseOffset(float offset)
{
    m_BaseOffset = offset;
    if (!IsPlaced() || (m_StateFlags & kAgentFlagUpdatePosition) == 0 || Crowd() == nullptr)
        return;
    if (Transform* transform = GetTransform())
    {
        PlaceTransformOnCrowdPosition();
        SendOwnTransformChange(*transform, kPositionChanged);
    }
}

// ---- every frame ----

void NavMeshAgent::OnTransformChanged(int mask)
{
    dtCrowdSimulation* crowd = Crowd();
    if (!IsPlaced() || crowd == nullptr)
        return;
    if ((mask & kPositionChanged) != 0)
    {
        const Vector3f feet = GetFeetPosition();
        crowd->warpAgent(m_CrowdHandle, &feet.x);
    }
    if ((mask & kRotationChanged) != 0)
        m_CachedYaw = Infinity();
    // Radius and height in the crowd include the scale, so they have to be sent again.
    if ((mask & kScaleChanged) != 0)
        UpdateCrowdParams();
}

void NavMeshAgent::UpdateState()
{
    // Tested before GetRemainingDistance, which would otherwise log an error on each update of an
    // unplaced agent.
    if (!IsPlaced() || Crowd() == nullptr)
        return;
    const float remaining = GetRemainingDistance();
    UpdateStopping(remaining);
    if (m_AutoRepath && (m_StateFlags & kAgentFlagHasDestination) != 0)
        CheckRepath(remaining);
}

// Recomputes the stopping state from scratch and sends the crowd one combined hold, set by either
// the stopping range or an explicit stop. The caller must have checked the crowd.
void NavMeshAgent::UpdateStopping(float remainingDistance)
{
    // The comparison is strict, so a stopping distance of 0 does not hold an agent whose remaining
    // distance is 0. With a distance of 2, an agent 1.5 from its goal is held and an infinite
    // remaining distance is not.
    if (m_StoppingDistance > remainingDistance && IsFollowingPath())
        m_StateFlags |= kAgentFlagInStoppingRange;
    else
        m_StateFlags &= uint8_t(~kAgentFlagInStoppingRange);
    // The rotation freeze lasts only as long as the stop it goes with.
    if ((m_StateFlags & kAgentFlagStopped) == 0)
        m_StateFlags &= uint8_t(~kAgentFlagFreezeRotation);
    const bool hold = (m_StateFlags & (kAgentFlagInStoppingRange | kAgentFlagStopped)) != 0;
    Crowd()->setAgentStopped(m_CrowdHandle, hold);
}

// Asks for a new path when the corridor is invalid, or when a partial and stale path is nearly
// used up. With a radius of 0.5, such a path is kept at 3 units remaining and replaced at 0.4. An
// agent on a link is exempt from the second case.
void NavMeshAgent::CheckRepath(float remainingDistance)
{
    const dtSimAgent& agent = *Crowd()->getAgent(m_CrowdHandle);
    const dtAgentCorridor& corridor = agent.corridor;
    const bool lost = !corridor.isValid();
    const bool shortAndStale =
        corridor.isPartial() && !IsOnOffMeshLink() && IsPathStale() && remainingDistance <= agent.radius;
    if (!lost && !shortAndStale)
        return;
    // Without this, SetDestination could find the same polygon and merely move the old target.
    m_TargetPolygon = kNoPolygon;
    SetDestination(m_RequestedDestination);
}

// The reverse of GetFeetPosition: finds the transform position that puts the feet on the crowd's
// position. It does not notify, so the caller sends the change, and the caller must also have
// checked the crowd.
void NavMeshAgent::PlaceTransformOnCrowdPosition()
{
    Transform* transform = GetTransform();
    const dtSimAgent* agent = Crowd()->getAgent(m_CrowdHandle);
    if (transform == nullptr || agent == nullptr)
        return;
    const Vector3f position(agent->position[0], agent->position[1], agent->position[2]);
    transform->SetPositionWithoutNotification(
        transform->GetPositionForLocalPoint(position, Vector3f(0.0f, -m_BaseOffset, 0.0f)));
}

void NavMeshAgent::UpdateTransform(float dt)
{
    Transform* transform = GetTransform();
    if (!IsPlaced() || Crowd() == nullptr || transform == nullptr)
        return;
    int mask = 0;
    if ((m_StateFlags & kAgentFlagUpdatePosition) != 0)
    {
        PlaceTransformOnCrowdPosition();
        mask |= kPositionChanged;
    }
    if ((m_StateFlags & kAgentFlagUpdateRotation) != 0 && (m_StateFlags & kAgentFlagFreezeRotation) == 0)
    {
        UpdateRotation(dt);
        mask |= kRotationChanged;
    }
    // Position and rotation go out in one message after both are written, so receivers do not see
    // a half-updated transform.
    if (mask != 0)
        SendOwnTransformChange(*transform, mask);
}

// Turns the cached yaw toward the velocity by a limited step and writes it as the whole rotation.
// Relies on UpdateTransform having checked the transform, the crowd and the placement.
void NavMeshAgent::UpdateRotation(float dt)
{
    Transform& transform = *GetTransform();
    if (std::isinf(m_CachedYaw))
        m_CachedYaw = QuaternionToEuler(transform.GetRotation()).y;
    const float* v = Crowd()->getAgent(m_CrowdHandle)->velocity;
    if (v[0] * v[0] + v[2] * v[2] > kTurningSpeedSq)
    {
        // Yaw 0 faces along z, so x is the first argument: a velocity along positive x gives a
        // quarter turn.
        const float target = std::atan2(v[0], v[2]);
        float difference = target - m_CachedYaw;
        // Wraps the difference to at most half a turn either way. With a target of -3 and a yaw of
        // 3, the raw -6 becomes about 0.28, so the agent turns the short way.
        difference -= std::floor(difference / kTwoPi) * kTwoPi;
        if (difference > kPi)
            difference -= kTwoPi;
        const float speed = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // The rate grows with the angle left and with speed, up to the angular speed converted
        // from degrees. At 120 degrees the cap is about 2.09 radians per second, so a difference
        // of 1 at speed 3 asks for 4 and gets 2.09.
        const float step =
            std::min(std::fabs(difference) * (speed + 1.0f), m_AngularSpeed / 360.0f * kTwoPi) * dt;
        // Keeps a long frame from turning past the target.
        const float turn = std::min(std::fabs(difference), step);
        m_CachedYaw += difference < 0.0f ? -turn : turn;
    }
    // A rotation about y alone, so pitch and roll on the transform are cleared, even while the
    // agent stands still.
    transform.SetRotationWithoutNotification(
        Quaternionf(0.0f, std::sin(m_CachedYaw * 0.5f), 0.0f, std::cos(m_CachedYaw * 0.5f)));
}

// ---- questions ----

uint32_t NavMeshAgent::GetCurrentOffMeshLinkRef() const
{
    const dtCrowdSimulation* crowd = Crowd();
    // 0 stands for no link here, and is also the answer for an unplaced agent.
    if (!IsPlaced() || crowd == nullptr)
        return 0;
    return crowd->getLinkTraversal(m_CrowdHandle)->connection;
}

void NavMeshAgent::SetCurrentOffMeshLinkRef(uint32_t ref)
{
    if (dtCrowdSimulation* crowd = Crowd(); crowd != nullptr && IsPlaced())
        crowd->setLinkTraversalRef(m_CrowdHandle, ref);
}

bool NavMeshAgent::IsOnOffMeshLink() const
{
    const dtCrowdSimulation* crowd = Crowd();
    return IsPlaced() && crowd != nullptr && crowd->getAgent(m_CrowdHandle)->state == kAgentOnLink;
}

// False for an unplaced agent too, so it does not by itself prove that the path is current.
bool NavMeshAgent::IsPathStale() const
{
    const dtCrowdSimulation* crowd = Crowd();
    return IsPlaced() && crowd != nullptr && crowd->getAgent(m_CrowdHandle)->corridor.isStale();
}

bool NavMeshAgent::HasValidPath() const
{
    const dtCrowdSimulation* crowd = Crowd();
    return IsPlaced() && crowd != nullptr && crowd->getAgent(m_CrowdHandle)->corridor.isValid();
}

bool NavMeshAgent::HasPartialPath() const
{
    const dtCrowdSimulation* crowd = Crowd();
    return IsPlaced() && crowd != nullptr && crowd->getAgent(m_CrowdHandle)->corridor.isPartial();
}

// True while the agent has somewhere to go: on a link, waiting for one, or walking with at least
// one corner ahead. UpdateStopping uses it so that an idle agent is not counted as within stopping
// range.
bool NavMeshAgent::IsFollowingPath() const
{
    const dtCrowdSimulation* crowd = Crowd();
    if (!IsPlaced() || crowd == nullptr || m_TargetPolygon == kNoPolygon)
        return false;
    const dtSimAgent& agent = *crowd->getAgent(m_CrowdHandle);
    return agent.state == kAgentOnLink || agent.state == kAgentWaitingForLink ||
           (agent.state == kAgentWalking && agent.cornerCount >= 1);
}

// ---- settings ----

void NavMeshAgent::SetRadius(float radius)
{
    m_Radius = radius;
    UpdateCrowdParams();
}

void NavMeshAgent::SetHeight(float height)
{
    m_Height = height;
    UpdateCrowdParams();
}

void NavMeshAgent::SetSpeed(float speed)
{
    m_Speed = speed;
    UpdateCrowdParams();
}

void NavMeshAgent::SetAngularSpeed(float speed)
{
    m_AngularSpeed = speed;
    // The angular speed is used by UpdateRotation alone and is not part of the crowd's parameters,
    // so clamping is enough.
    ClampSettings();
}

void NavMeshAgent::SetAcceleration(float acceleration)
{
    m_Acceleration = acceleration;
    UpdateCrowdParams();
}

void NavMeshAgent::SetStoppingDistance(float distance)
{
    m_StoppingDistance = distance;
    // The crowd is not told this distance; UpdateStopping reads it and turns it into a hold.
    ClampSettings();
}

void NavMeshAgent::SetObstacleAvoidanceType(int type)
{
    m_ObstacleAvoidanceType = type;
    // An out-of-range type is logged and replaced here before it can reach the crowd.
    UpdateCrowdParams();
}

void NavMeshAgent::SetWalkableMask(uint32_t mask)
{
    m_WalkableMask = mask;
    UpdateCrowdParams();
}

void NavMeshAgent::SetAvoidancePriority(int priority)
{
    m_AvoidancePriority = priority;
    UpdateCrowdParams();
}

void NavMeshAgent::SetAutoTraverseOffMeshLink(bool traverse)
{
    m_AutoTraverseOffMeshLink = traverse;
    UpdateCrowdParams();
}

void NavMeshAgent::SetAutoBraking(bool braking)
{
    m_AutoBraking = braking;
    UpdateCrowdParams();
}

// Passes InitializeClass along with the class record, so the transform-change handler is set up as
// part of class registration.
void RegisterNavMeshAgentClass()
{
    RegisterClassCallbacks(kNavMeshAgentClassID, RegisterAgentClassRecord, NavMeshAgent::InitializeClass, nullptr, nullptr);
}
