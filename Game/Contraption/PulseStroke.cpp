/*
 * Computes the pose, push and air resistance of a pulsing shape. AdvancePulsePhase drives one
 * step: it moves the phase clock on, poses the shape, applies the force and flips the phase when
 * its time is up. Air resistance is a separate call. Clock, phase and frame belong to the caller;
 * nothing is kept here.
 */
#include "Game/Contraption/PulseStroke.h"

#include <algorithm>
#include <cmath>

#include "Game/Contraption/PartBase.h"
#include "ScriptApi/Math/Mathf.h"

namespace Game
{
using managed::Ref;
using ZelvoEngine::Mathf;
using ZelvoEngine::Vector3;

namespace
{
float LimitDrag(float force) { return std::fabs(force) > kPulseMaxDrag ? kPulseMaxDrag * Mathf::Sign(force) : force; }

// The air speed along an axis: the part of v that the axis takes, as a magnitude.
float SpeedAlong(Vector3 axis, Vector3 v) { return (v * Vector3::Dot(axis, v.get_normalized())).get_magnitude(); }
}  // namespace

// The cube puts most of the squeeze late in the phase: with restWidth 1.1, d = 0.5 gives f =
// 0.125, width 1.0125 and height 1.125.
PulseShapePose StrokePose(Vector3 strokePosition, Vector3 restPosition, float restWidth, float d)
{
    const float f = d * d * d;
    const Vector3 p = Vector3::Slerp(strokePosition, restPosition, d);
    PulseShapePose pose;
    pose.width = 0.4f * f + (1 - f) * restWidth;
    pose.height = 1 + f;
    pose.position = Vector3(p.x, p.y - 0.45f * f, p.z);
    return pose;
}

// Starts where the stroke ends (width 0.4, height 2, 0.45 below rest), so the flip shows no jump.
// With the sixth power the height is still about 1.98 at d = 0.5.
PulseShapePose RecoveryPose(Vector3 strokePosition, Vector3 restPosition, float restWidth, float d)
{
    const float d3 = d * d * d;
    const float f = d3 * d3;
    const Vector3 p = Vector3::Slerp(restPosition, strokePosition, d);
    PulseShapePose pose;
    pose.height = f + 2 * (1 - f);
    pose.width = f * restWidth + 0.4f * (1 - f);
    pose.position = Vector3(p.x, p.y - 0.45f * (pose.height - 1), p.z);
    return pose;
}

// SpeedAlong loses the sign, so the z of each cross product supplies it. With up (0, 1, 0) and
// right (1, 0, 0), rising at 5 gives -25, falling at 8 gives 64, cut to 60, and moving right at 4
// gives -8.
PulseDrag PulseAirResistance(Vector3 v, Vector3 up, Vector3 right)
{
    PulseDrag drag;
    const float a = SpeedAlong(up, v);
    drag.alongUp = LimitDrag(Mathf::Sign(Vector3::Cross(v, right).z) * a * a);
    const float b = SpeedAlong(right, v);
    drag.alongRight = LimitDrag(0.5f * Mathf::Sign(Vector3::Cross(up, v).z) * b * b);
    return drag;
}

void ApplyPulseAirResistance(PartBase& part)
{
    if (!part.body)
        return;
    Ref<ZelvoEngine::Transform> transform = part.get_transform();
    const Vector3 up = transform->get_up();
    const Vector3 right = transform->get_right();
    const Vector3 at = transform->get_position() + up * kPulseDragOffset;
    const Vector3 v = part.body->get_velocity() - part.GetWindVelocity();
    // Must follow the read above. Wind counts for one call, so it has to be set again before the
    // next.
    part.SetWindVelocity(Vector3::get_zero());
    const PulseDrag drag = PulseAirResistance(v, up, right);
    part.body->AddForceAtPosition(up * drag.alongUp, at);
    part.body->AddForceAtPosition(right * drag.alongRight, at);
}

void PoseShape(const Ref<ZelvoEngine::GameObject>& shape, bool stroke, const PulseShapeFrame& frame, float d)
{
    if (!shape)
        return;
    const PulseShapePose pose = stroke ? StrokePose(frame.strokePosition, frame.restPosition, frame.restWidth, d)
                                       : RecoveryPose(frame.strokePosition, frame.restPosition, frame.restWidth, d);
    Ref<ZelvoEngine::Transform> t = shape->get_transform();
    t->set_localScale(Vector3(pose.width, pose.height, t->get_localScale().z));
    t->set_localPosition(pose.position);
}

bool AdvancePulsePhase(PartBase& part, const Ref<ZelvoEngine::GameObject>& shape, bool& strokePhase, float& phaseTime,
                       float phaseDuration, const PulseShapeFrame& frame, float pushForce, float dt)
{
    phaseTime += dt;
    const float d = std::min(phaseTime / phaseDuration, 1.0f);
    PoseShape(shape, strokePhase, frame, d);
    const float force = strokePhase ? pushForce : kPulseRecoveryShare * pushForce;
    if (part.body)
        part.body->AddForce(part.get_transform()->get_up() * force);
    if (!(phaseTime > phaseDuration))
        return false;
    // The overshoot is dropped: a phase of 0.143 s stepped by 0.02 ends on the eighth step, at
    // 0.16, and the next starts from 0.
    phaseTime = 0;
    strokePhase = !strokePhase;
    return true;
}
}  // namespace Game
