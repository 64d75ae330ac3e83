/*
 * Provides scripted character controllers that move a kinematic capsule actor without testing for
 * collisions. The manager owns the controllers, and each controller in turn releases its actor
 * from the scene when destroyed, so the scene must outlive them. Hits and flags for a move are
 * queued beforehand with QueueMoveResult, and the next move consumes them.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Platform/Physics3D/ActorDesc.h"
#include "Platform/Physics3D/Fake/FakePhysics.h"
#include "Platform/Physics3D/ShapeDesc.h"

namespace physics3d
{
namespace
{
// %g keeps six significant digits, so 1234.5678 is logged as 1234.57 and positions closer than
// that look equal in the log.
std::string FormatExtended(const ExtendedVec3& p)
{
    char text[96];
    std::snprintf(text, sizeof(text), "(%g, %g, %g)", p.x, p.y, p.z);
    return text;
}

Vec3 ToVec3(const ExtendedVec3& p)
{
    return Vec3(float(p.x), float(p.y), float(p.z));
}
}

FakeController::FakeController(FakeControllerManager& manager, FakeScene& scene, Actor& actor,
                               const CapsuleControllerDesc& desc)
    : m_Manager(manager), m_Scene(scene), m_Actor(actor), m_Desc(desc)
{
    m_Name = manager.Log().NextName("controller");
    userData = desc.userData;
}

FakeController::~FakeController()
{
    m_Scene.releaseActor(m_Actor);
}

// Applies the full displacement unless it is shorter than minDistance; activeGroups and sharpness
// are only logged. Queued hits and flags are delivered either way: with minDistance 0.001, a
// displacement of 0.0005 leaves the position alone but still reports them.
uint32_t FakeController::move(const Vec3& displacement, uint32_t activeGroups, float minDistance, float sharpness)
{
    m_Manager.Log().Add(m_Name, "move", FormatArg(displacement) + ", " + std::to_string(activeGroups) + ", " +
                                            FormatArg(minDistance) + ", " + FormatArg(sharpness));
    std::vector<ControllerShapeHit> hits;
    // Emptying the queue before the callbacks run makes each result one-shot and lets a callback
    // queue results for the next move without disturbing this loop.
    hits.swap(m_QueuedHits);
    uint32_t flags = m_QueuedFlags;
    m_QueuedFlags = 0;
    if (Length(displacement) >= minDistance)
    {
        // Movement accumulates in the extended position and is narrowed only for the actor, so
        // float rounding in the actor's pose does not build up here.
        m_Desc.position.x += displacement.x;
        m_Desc.position.y += displacement.y;
        m_Desc.position.z += displacement.z;
        m_Actor.setGlobalPosition(ToVec3(m_Desc.position));
    }
    for (ControllerShapeHit& hit : hits)
    {
        // Callbacks run after the position update, so a handler that asks for the position sees
        // the new one. Whatever controller the queued hit named is replaced by this one.
        hit.controller = this;
        if (m_Desc.callback != nullptr)
            m_Desc.callback->onShapeHit(hit);
    }
    return flags;
}

bool FakeController::setPosition(const ExtendedVec3& position)
{
    m_Manager.Log().Add(m_Name, "setPosition", FormatExtended(position));
    // A NaN or infinite coordinate is refused before anything changes, though the attempt is
    // already in the log.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return false;
    m_Desc.position = position;
    m_Actor.setGlobalPosition(ToVec3(position));
    return true;
}

void FakeController::setCollision(bool enabled)
{
    m_Manager.Log().Add(m_Name, "setCollision", enabled ? "true" : "false");
    m_Collision = enabled;
}

void FakeController::reportSceneChanged()
{
    m_Manager.Log().Add(m_Name, "reportSceneChanged");
}

void FakeController::setStepOffset(float offset)
{
    m_Manager.Log().Add(m_Name, "setStepOffset", FormatArg(offset));
    m_Desc.stepOffset = offset;
}

// Zero, negative and non-finite values return false and keep the old radius. An accepted value
// changes only the descriptor, not the actor's capsule; setHeight works the same way.
bool FakeController::setRadius(float radius)
{
    m_Manager.Log().Add(m_Name, "setRadius", FormatArg(radius));
    if (!std::isfinite(radius) || radius <= 0.0f)
        return false;
    m_Desc.radius = radius;
    return true;
}

bool FakeController::setHeight(float height)
{
    m_Manager.Log().Add(m_Name, "setHeight", FormatArg(height));
    if (!std::isfinite(height) || height <= 0.0f)
        return false;
    m_Desc.height = height;
    return true;
}

// Replaces whatever was still queued rather than adding to it.
void FakeController::QueueMoveResult(std::vector<ControllerShapeHit> hits, uint32_t flags)
{
    m_QueuedHits = std::move(hits);
    m_QueuedFlags = flags;
}

ExtendedVec3 FakeController::getPosition() const { return m_Desc.position; }
ExtendedVec3 FakeController::getFilteredPosition() const { return m_Desc.position; }
Actor* FakeController::getActor() const { return &m_Actor; }
float FakeController::getStepOffset() const { return m_Desc.stepOffset; }
float FakeController::getRadius() const { return m_Desc.radius; }
float FakeController::getHeight() const { return m_Desc.height; }

FakeControllerManager::~FakeControllerManager() = default;

CallLog& FakeControllerManager::Log() const
{
    return m_SDK.Log();
}

// Logs the request before validating it, so refused calls appear too. Returns null for an invalid
// descriptor or when the scene creates no actor, and in both cases no controller is added.
CapsuleController* FakeControllerManager::createController(Scene& scene, const CapsuleControllerDesc& desc)
{
    Log().Add("controllers", "createController",
              FormatExtended(desc.position) + ", r " + FormatArg(desc.radius) + ", h " + FormatArg(desc.height));
    if (!desc.isValid())
        return nullptr;
    FakeScene& fakeScene = static_cast<FakeScene&>(scene);
    BodyDesc body;
    body.flags |= kBodyKinematic;
    CapsuleShapeDesc capsule;
    capsule.radius = desc.radius;
    capsule.height = desc.height;
    ActorDesc actorDesc;
    actorDesc.globalPose.t = ToVec3(desc.position);
    actorDesc.body = &body;
    actorDesc.shapes.push_back(&capsule);
    Actor* actor = fakeScene.createActor(actorDesc);
    if (actor == nullptr)
        return nullptr;
    // The manager keeps ownership and the caller gets a borrowed pointer, good until
    // releaseController or release. Holding controllers by unique_ptr keeps that pointer stable
    // when the vector grows.
    m_Controllers.push_back(std::make_unique<FakeController>(*this, fakeScene, *actor, desc));
    return m_Controllers.back().get();
}

void FakeControllerManager::releaseController(Controller& controller)
{
    auto found = std::find_if(m_Controllers.begin(), m_Controllers.end(),
                              [&](const std::unique_ptr<FakeController>& c) { return c.get() == &controller; });
    if (found == m_Controllers.end())
        return;
    // The name has to be read before the erase, which destroys the controller. A controller this
    // manager does not own returns earlier, unlogged.
    Log().Add("controllers", "releaseController", (*found)->Name());
    m_Controllers.erase(found);
}

void FakeControllerManager::release()
{
    Log().Add("controllers", "release");
    // Controllers go first because they refer back to this manager; deleting itself must come
    // last, and the manager has to be heap-allocated, as createControllerManager does.
    m_Controllers.clear();
    m_SDK.ForgetControllerManager(this);
    delete this;
}

ControllerManager* FakePhysicsSDK::createControllerManager(UserAllocator*)
{
    m_Log.Add("sdk", "createControllerManager");
    m_ControllerManager = new FakeControllerManager(*this);
    return m_ControllerManager;
}

void FakePhysicsSDK::ForgetControllerManager(FakeControllerManager* manager)
{
    // The comparison keeps the release of an older manager from clearing the pointer to a newer
    // one.
    if (m_ControllerManager == manager)
        m_ControllerManager = nullptr;
}
}
