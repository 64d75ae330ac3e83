/*
 * Swings a hinged child between two rotations in answer to switch events. The event handlers only
 * change state; FixedUpdate does the physics, applying torque until the hinge angle is close
 * enough, when Arrive snaps the child to the exact rotation and goes idle. Start checks the
 * settings first, because the limits and the target rotation are derived from angle. Without the
 * child, its hinge or its rigidbody, events still change state but nothing moves.
 */
#include "Game/Utility/SwitchHingeFlap.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Utility/SettingCheck.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"

MANAGED_REGISTER(Game::SwitchHingeFlap, Game::kGameImage, "", "SwitchHingeFlap")
{
    MANAGED_FIELD(channel);
    MANAGED_FIELD(angle);
    MANAGED_FIELD(inverted);
    MANAGED_FIELD(torqueFactor);
    MANAGED_FIELD(child).Private().NotSerialized();
    MANAGED_FIELD(restRotation).Private().NotSerialized();
    MANAGED_FIELD(targetRotation).Private().NotSerialized();
    MANAGED_FIELD(hinge).Private().NotSerialized();
    MANAGED_FIELD(state).Private().NotSerialized();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(OnSwitchActivated);
    MANAGED_METHOD(OnSwitchDeactivated);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Quaternion;
using ZelvoEngine::Vector3;
using FlapOnHub = TypedEventHub<SwitchActivated>;
using FlapOffHub = TypedEventHub<SwitchDeactivated>;

namespace
{
constexpr float kFlapArrivalDegrees = 1.0f;
constexpr float kFlapLargestTorqueFactor = 1.0e4f;
}  // namespace

// Level data may give anything: a NaN angle or torque must not reach the physics.
void SwitchHingeFlap::CheckSettings()
{
    angle = CheckSetting(angle, -360.0f, 360.0f, 0.0f, "angle", this);
    torqueFactor = CheckSetting(torqueFactor, -kFlapLargestTorqueFactor, kFlapLargestTorqueFactor, 100.0f, "torqueFactor", this);
}

void SwitchHingeFlap::SetLimits()
{
    ZelvoEngine::JointLimits limits;
    // Only the side the flap opens to gets a limit: 90 sets max to 90, -90 sets min to -90, and 0
    // leaves the limits as constructed.
    if (angle > 0)
        limits.max = angle;
    else if (angle < 0)
        limits.min = angle;
    hinge->set_limits(limits);
}

void SwitchHingeFlap::Start()
{
    CheckSettings();
    child = get_transform()->Find(managed::String::FromUtf8(kFlapName));
    if (!child)
        ReportSettingProblem(this, "flap has no child named Flap; it does not move");
    else
    {
        restRotation = child->get_localRotation();
        hinge = child->GetComponent<ZelvoEngine::HingeJoint>();
        if (hinge)
            SetLimits();
    }
    targetRotation = Quaternion::AngleAxis(angle, Vector3(0, 0, 1));
    FlapOnHub::AddListener(FlapOnHub::Handler::FromMethod(Ref<SwitchHingeFlap>(this), &SwitchHingeFlap::OnSwitchActivated));
    FlapOffHub::AddListener(FlapOffHub::Handler::FromMethod(Ref<SwitchHingeFlap>(this), &SwitchHingeFlap::OnSwitchDeactivated));
    // An inverted flap sets off for its target without waiting for an event; any other keeps the
    // initial kToRest and settles at rest.
    if (inverted)
        state = kToTarget;
}

void SwitchHingeFlap::OnDestroy()
{
    // Start keeps no references to its handlers, so matching ones are built from the same object
    // and methods.
    FlapOnHub::RemoveListener(FlapOnHub::Handler::FromMethod(Ref<SwitchHingeFlap>(this), &SwitchHingeFlap::OnSwitchActivated));
    FlapOffHub::RemoveListener(FlapOffHub::Handler::FromMethod(Ref<SwitchHingeFlap>(this), &SwitchHingeFlap::OnSwitchDeactivated));
}

void SwitchHingeFlap::OnSwitchActivated(SwitchActivated e)
{
    if (e.channel == channel)
        state = inverted ? kToRest : kToTarget;
}

void SwitchHingeFlap::OnSwitchDeactivated(SwitchDeactivated e)
{
    if (e.channel == channel)
        state = inverted ? kToTarget : kToRest;
}

void SwitchHingeFlap::Arrive(Quaternion rotation)
{
    // The body is still non-kinematic in this step; the next FixedUpdate finds the idle state and
    // makes it kinematic.
    state = kIdle;
    child->set_localRotation(rotation);
}

void SwitchHingeFlap::FixedUpdate()
{
    if (!hinge || !child)
        return;
    Ref<ZelvoEngine::Rigidbody> body = child->GetComponent<ZelvoEngine::Rigidbody>();
    if (!body)
        return;
    const float current = hinge->get_angle();
    if (state == kToTarget)
    {
        // A kinematic body does not respond to torque, so it is released first.
        body->set_isKinematic(false);
        // Absolute values serve both opening directions, and an overshoot counts as arrived: for
        // an angle of -90, a current of -89.5 gives 0.5 and one of -95 gives -5, both below 1.
        if (std::fabs(angle) - std::fabs(current) < kFlapArrivalDegrees)
            Arrive(targetRotation);
        else
            body->AddTorque(Vector3(0, 0, angle * torqueFactor));
    }
    else if (state == kToRest)
    {
        body->set_isKinematic(false);
        if (std::fabs(current) <= kFlapArrivalDegrees)
            Arrive(restRotation);
        else
            body->AddTorque(Vector3(0, 0, -angle * torqueFactor));
    }
    else if (!body->get_isKinematic())
        body->set_isKinematic(true);
}
}  // namespace Game
