#pragma once
// PulseStroke: the shared shape and air-resistance rules of the pulse thrusters. A stroke phase
// sweeps the shape down from its raised position while squeezing it to 0.4 of its width and twice
// its height; the recovery phase brings it back. The air resistance is quadratic in the air speed
// along the part's up and right axes, limited to kMaxDrag each.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class PartBase;

// The shape's local pose at fraction d (0 to 1) of a phase; z of `scale` is not set.
struct PulseShapePose
{
    ZelvoEngine::Vector3 position;
    float width = 1.0f;
    float height = 1.0f;
};

// The two resistance forces along the part's up and right axes.
struct PulseDrag
{
    float alongUp = 0;
    float alongRight = 0;
};

constexpr float kPulseMaxDrag = 60.0f;
// The resistance acts this far along the part's up from its position.
constexpr float kPulseDragOffset = 0.2f;
// The recovery pulls back with this share of the stroke force.
constexpr float kPulseRecoveryShare = -0.2f;

PulseShapePose StrokePose(ZelvoEngine::Vector3 strokePosition, ZelvoEngine::Vector3 restPosition, float restWidth,
                          float d);
PulseShapePose RecoveryPose(ZelvoEngine::Vector3 strokePosition, ZelvoEngine::Vector3 restPosition, float restWidth,
                            float d);
// Where a thruster's shape rests and where its stroke starts, and its width at rest.
struct PulseShapeFrame
{
    ZelvoEngine::Vector3 strokePosition;
    ZelvoEngine::Vector3 restPosition;
    float restWidth = 1.0f;
};

// Puts the shape at its pose of fraction d of the stroke or recovery phase (its z scale kept).
void PoseShape(const managed::Ref<ZelvoEngine::GameObject>& shape, bool stroke, const PulseShapeFrame& frame, float d);
// One step of dt seconds of a thruster that is on: poses the shape, pushes the body along the
// part's up (the stroke force, or its recovery share back) and, when the phase is over, restarts
// the phase clock and flips the phase. True when the phase ended.
bool AdvancePulsePhase(PartBase& part, const managed::Ref<ZelvoEngine::GameObject>& shape, bool& strokePhase,
                       float& phaseTime, float phaseDuration, const PulseShapeFrame& frame, float pushForce, float dt);
// The resistance for air velocity v on a part whose axes are up and right.
PulseDrag PulseAirResistance(ZelvoEngine::Vector3 v, ZelvoEngine::Vector3 up, ZelvoEngine::Vector3 right);
// Applies the resistance to the part's body against its velocity less its wind, then clears the
// part's wind.
void ApplyPulseAirResistance(PartBase& part);
}  // namespace Game
