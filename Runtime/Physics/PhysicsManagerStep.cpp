// The player loop's physics work: the fixed step with its write-back, the
// interpolation between steps, the zero-time step and the scene reset.

#include <algorithm>
#include <cmath>

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Platform/Physics3D/Scene.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsConstants.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace physicsmanagerstep_detail
{

// Carries poses from the simulated actors to the transforms, during and between fixed steps.
// FixedUpdate saves the pre-step pose of interpolating bodies, simulates, writes the results back
// and then sends the reports. InterpolateTransforms later blends from the saved pose to the
// actor's current one, and ResetInterpolatedTransforms undoes that blend before stepping resumes.
// The interpolated-body nodes are the state these three share. StepZeroTime only simulates and
// reports, and ResetSceneAfterUnload swaps an empty main scene for a new one.
Transform* BodyTransform(Rigidbody& body)
{
    GameObject* gameObject = body.GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
}

// Switches the message for the whole rigidbody class, not for one body, and does nothing while
// there is no handler table.
void SetRigidbodyTransformMessages(bool enable)
{
    if (HasMessageHandlerTable())
        GetMessageHandlerTable().SetSupportBit(kRigidbodyClassID, kOnTransformChanged.messageIndex, enable);
}

// One pose read per body: the kit computes the actor's frame from its centre of mass.
void ReadPose(const physics3d::Actor& actor, Vector3f& position, Quaternionf& rotation)
{
    physics3d::Mat34 pose = actor.getGlobalPose();
    position = FromKit(pose.t);
    rotation = FromKit(pose.M.ToQuat());
}

bool IsFinitePose(const Vector3f& position, const Quaternionf& rotation)
{
    return IsFiniteVector(position) && IsFiniteQuaternion(rotation);
}

// A body whose simulation ran off to infinity goes back to its transform's
// last valid pose, at rest, rather than spreading the NaN into the scene.
void RecoverDivergedBody(Rigidbody& body)
{
    ErrorStringObject(std::string("Rigidbody on '") + body.GetGameObject().GetName() +
                          "': the simulation gave a pose of infinity or nan; the body is put back at its last "
                          "valid pose and stopped.",
                      body.GetInstanceID());
    // The caller checks the pose before writing it, so the transform does not hold the bad values
    // yet. Clearing both velocities keeps them from carrying the body off again in the next step.
    body.SetPoseFromTransform();
    body.SetVelocity(Vector3f(0, 0, 0));
    body.SetAngularVelocity(Vector3f(0, 0, 0));
}

// Turns the rotation about the fixed axis of the angular velocity for the elapsed seconds. At 2
// radians per second and 0.01 seconds the angle is 0.02, so the half angle given to sine and
// cosine is 0.01.
Quaternionf ExtrapolatedRotation(const Quaternionf& rotation, const Vector3f& angularVelocity, float elapsed)
{
    float speed = Magnitude(angularVelocity);
    // Written as a negated comparison so that a NaN speed also returns here, before the division.
    if (!(speed > kDegenerateLength))
        return rotation;
    Vector3f axis = angularVelocity / speed;
    float halfAngle = elapsed * speed * 0.5f;
    float s = std::sin(halfAngle);
    Quaternionf step(axis.x * s, axis.y * s, axis.z * s, std::cos(halfAngle));
    float norm = Magnitude(step);
    step = norm < kDegenerateLength ? Quaternionf::identity() : step / norm;
    // The step stands on the left, so it turns the body about world axes, not its own.
    return step * rotation;
}
}

using namespace physicsmanagerstep_detail;

void PhysicsManager::FixedUpdate(float fixedDeltaTime)
{
    PhysicsKit& kit = GetPhysicsKit();
    if (kit.sdk == nullptr || kit.mainScene == nullptr)
        return;

    for (PhysicsListLink* link = m_InterpolatedBodies.First(); link != m_InterpolatedBodies.End(); link = link->next)
    {
        InterpolatedBody& node = *static_cast<InterpolatedBody*>(link);
        // InterpolateTransforms passes over a node whose skip is not zero; every fixed step makes
        // the node eligible again.
        node.skip = 0;
        physics3d::Actor* actor = node.body->GetActor();
        // Has to happen before simulate, after which the actor no longer gives the old pose.
        // Extrapolating bodies work from the current pose and velocity and need no saved one.
        if (node.body->GetInterpolation() == Rigidbody::kInterpolate && actor != nullptr)
            ReadPose(*actor, node.previousPosition, node.previousRotation);
    }

    if (kit.inactiveScene != nullptr)
        kit.inactiveScene->flushCaches();
    kit.mainScene->simulate(fixedDeltaTime);
    kit.mainScene->flushStream();
    // Has to come before WriteBackBodies, which reads the poses this step produced.
    kit.mainScene->fetchResults(physics3d::kRigidBodyFinished, true);

    EnableTransformMessages(false);
    WriteBackBodies();
    // Back on before the reports go out, so that colliders react again to transforms moved by
    // message handlers.
    EnableTransformMessages(true);
    ProcessReports();
}

void PhysicsManager::WriteBackBodies()
{
    // Goes from the shallowest list to the deepest: a child placed before its parent would be
    // dragged along when the parent's transform is set.
    for (PhysicsList& list : m_DepthLists)
    {
        PhysicsListLink* link = list.First();
        while (link != list.End())
        {
            // A velocity handler may unlink this body.
            PhysicsListLink* next = link->next;
            Rigidbody& body = *static_cast<RigidbodyDepthLink*>(link)->owner;
            physics3d::Actor* actor = body.GetActor();
            Transform* transform = BodyTransform(body);
            // A sleeping body has no new pose to write, and for a transform-driven body the
            // transform is the source, not the result.
            if (actor != nullptr && transform != nullptr && !actor->isSleeping() && !body.IsTransformDriven())
            {
                Vector3f position;
                Quaternionf rotation;
                ReadPose(*actor, position, rotation);
                if (!IsFinitePose(position, rotation))
                {
                    RecoverDivergedBody(body);
                    link = next;
                    continue;
                }
                transform->SetPositionAndRotation(position, rotation);
                GameObject& gameObject = body.GetGameObject();
                if (gameObject.GetSupportedMessages() & kVelocityChangeMessageBit)
                {
                    // The message carries a pointer to this local, so a receiver must copy the
                    // velocity if it wants to keep it.
                    Vector3f velocity = FromKit(actor->getLinearVelocity());
                    MessageData data = MessageData::FromPointer(&velocity, kVector3PointerMessageParameter);
                    gameObject.SendMessageAny(kOnDidVelocityChange, data);
                }
            }
            link = next;
        }
    }
}

void PhysicsManager::ResetInterpolatedTransforms()
{
    for (PhysicsListLink* link = m_InterpolatedBodies.First(); link != m_InterpolatedBodies.End(); link = link->next)
    {
        Rigidbody& body = *static_cast<InterpolatedBody*>(link)->body;
        physics3d::Actor* actor = body.GetActor();
        Transform* transform = BodyTransform(body);
        if (actor == nullptr || transform == nullptr || actor->isSleeping())
            continue;
        Vector3f position;
        Quaternionf rotation;
        ReadPose(*actor, position, rotation);
        // This write tells nobody about the change, so the cached matrices are invalidated by
        // hand; otherwise they could still describe the blended pose.
        transform->SetPositionAndRotationWithoutNotification(position, rotation);
        transform->InvalidateCachedMatrices();
    }
}

void PhysicsManager::InterpolateTransforms(double currentTime, double lastFixedStepTime, float fixedDeltaTime)
{
    if (GetPhysicsSDK() == nullptr)
        return;
    EnableTransformMessages(false);
    SetRigidbodyTransformMessages(false);

    // The difference of the double times keeps its precision however long the session.
    const float elapsed = static_cast<float>(currentTime - lastFixedStepTime);
    // With a step of 0.02 and 0.005 seconds elapsed, t is 0.25: a quarter of the current pose and
    // three quarters of the previous one. A step of zero or less gives 1, the simulated pose
    // itself.
    float t = fixedDeltaTime > 0.0f ? elapsed / fixedDeltaTime : 1.0f;
    // Clamping alone would let a NaN through, since its comparisons are all false.
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);

    for (PhysicsListLink* link = m_InterpolatedBodies.First(); link != m_InterpolatedBodies.End(); link = link->next)
    {
        InterpolatedBody& node = *static_cast<InterpolatedBody*>(link);
        Rigidbody& body = *node.body;
        physics3d::Actor* actor = body.GetActor();
        Transform* transform = BodyTransform(body);
        if (node.skip != 0 || actor == nullptr || transform == nullptr || actor->isSleeping())
            continue;
        Vector3f position;
        Quaternionf rotation;
        ReadPose(*actor, position, rotation);
        if (body.GetInterpolation() == Rigidbody::kExtrapolate)
        {
            // Uses the elapsed seconds, not the clamped t: at 3 units per second and 0.01 seconds
            // the body is shown 0.03 units ahead.
            position = position + FromKit(actor->getLinearVelocity()) * elapsed;
            rotation = ExtrapolatedRotation(rotation, FromKit(actor->getAngularVelocity()), elapsed);
        }
        else if (body.GetInterpolation() == Rigidbody::kInterpolate)
        {
            position = position * t + node.previousPosition * (1.0f - t);
            rotation = QuaternionSlerp(node.previousRotation, rotation, t);
        }
        // A pose that is not finite leaves the transform as it was; putting the body back is left
        // to WriteBackBodies.
        if (IsFinitePose(position, rotation))
            transform->SetPositionAndRotation(position, rotation);
    }

    // Both switches are set to on, not to their earlier state, so a caller that had turned them
    // off finds them on afterwards.
    EnableTransformMessages(true);
    SetRigidbodyTransformMessages(true);
}

void PhysicsManager::StepZeroTime()
{
    PhysicsKit& kit = GetPhysicsKit();
    if (kit.sdk == nullptr || kit.mainScene == nullptr)
        return;
    // No time passes, so no poses are written back; the step is run for its reports.
    kit.mainScene->simulate(0.0f);
    kit.mainScene->flushCaches();
    kit.mainScene->flushStream();
    kit.mainScene->fetchResults(physics3d::kRigidBodyFinished, true);
    ProcessReports();
}

void PhysicsManager::ResetSceneAfterUnload()
{
    PhysicsKit& kit = GetPhysicsKit();
    if (kit.sdk == nullptr || kit.mainScene == nullptr)
        return;
    physics3d::Scene& scene = *kit.mainScene;
    // A single remaining actor, static shape or joint is enough to keep the old scene.
    if (scene.getNbActors() != 0 || scene.getNbStaticShapes() != 0 || scene.getNbJoints() != 0)
        return;

    std::vector<Object*> materials;
    Object::FindObjectsOfType(kPhysicMaterialClassID, &materials, false);
    std::vector<std::pair<PhysicMaterial*, physics3d::MaterialDesc>> saved;
    for (Object* object : materials)
    {
        PhysicMaterial& material = *static_cast<PhysicMaterial*>(object);
        physics3d::MaterialDesc desc;
        // A material that has nothing to save is still released below, but is not in the list
        // restored later.
        if (material.SaveKitMaterial(desc))
            saved.emplace_back(&material, desc);
        material.ReleaseKitMaterial();
    }

    // Reports are taken down while the old scene still exists and set up again only after
    // CreateScene has run.
    CleanupReports();
    kit.sdk->releaseScene(scene);
    // The kit is shared by reference, so clearing the pointer keeps others from reaching the
    // released scene.
    kit.mainScene = nullptr;
    CreateScene();
    SetupReports();

    for (auto& [material, desc] : saved)
    {
        material->RestoreKitMaterial(desc);
        material->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    // Comes last, when the new scene, the reports and the saved materials are back in place.
    AwakeFromLoad(kDefaultAwakeFromLoad);
}
