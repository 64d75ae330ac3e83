/*
 * Turns a group's power factor into a stroke rate and a push, then runs the stroke on each fixed
 * step while the contraption runs. OnGroupsChanged derives duration and force, OnContraptionStart
 * sets the first pose, and Step hands the stored phase and clock to the shared pulse functions.
 * Switching goes through SetOn, which has the contraption refresh the group's power.
 */
#include "Game/Contraption/PulseThrusterPart.h"

#include <cmath>
#include <limits>

#include "Game/Contraption/PulseStroke.h"
#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Time.h"

MANAGED_REGISTER(Game::PulseThrusterPart, Game::kGameImage, "", "PulseThrusterPart")
{
    MANAGED_FIELD(forceSetting);
    MANAGED_FIELD(isOn).Private();
    MANAGED_FIELD(pushForce).Private();
    MANAGED_FIELD(shape).Private().NotSerialized();
    MANAGED_FIELD(strokePhase).Private();
    MANAGED_FIELD(phaseTime).Private();
    MANAGED_FIELD(phaseDuration).Private();
    MANAGED_FIELD(restPosition).Private();
    MANAGED_FIELD(strokePosition).Private();
    MANAGED_FIELD(hasPower).Private();
    MANAGED_FIELD(restWidth).Private();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(FixedUpdate);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

void PulseThrusterPart::Awake()
{
    Initialize();
    Ref<Transform> found = get_transform()->Find(managed::String::FromUtf8(kShapeName));
    shape = found ? found->get_gameObject() : nullptr;
    const float z = found ? found->get_localPosition().z : 0.0f;
    restPosition = Vector3(0, -0.05f, z);
    strokePosition = Vector3(0, 0.25f, z);
}

// Examples: factor 0.5 gives 1 / 3.5, about 0.286 s; factor 16 counts as 16^0.75 = 8 and gives 1 /
// 56, about 0.018 s.
float PulseThrusterPart::PhaseDurationFor(float powerFactor)
{
    // Without power the phase never ends: a part left on holds its pose.
    if (!(powerFactor > 0))
        return std::numeric_limits<float>::infinity();
    const float p = powerFactor > 1 ? std::pow(powerFactor, 0.75f) : powerFactor;
    return 1.0f / (7.0f * p);
}

void PulseThrusterPart::OnGroupsChanged()
{
    float p = contraption ? contraption->GetPowerFactor(Ref<PartBase>(this)) : 0.0f;
    hasPower = p > 0;
    // Takes the raw factor, because PhaseDurationFor applies the 0.75 power itself; after the
    // lines below it would be applied twice.
    phaseDuration = PhaseDurationFor(p);
    if (p > 1)
        p = std::pow(p, 0.75f);
    strokePosition = Vector3(0, 0.25f, 0);
    restWidth = 1.1f;
    const bool powered = contraption && contraption->GroupHasPoweredPart(groupIndex);
    // A group without a powered part pushes at half force: forceSetting 10 and factor 16 give 80
    // with one, 40 without.
    pushForce = powered ? forceSetting * p : forceSetting * p / 2;
}

void PulseThrusterPart::OnContraptionStart()
{
    if (!shape)
        return;
    Ref<Transform> t = shape->get_transform();
    if (strokePhase)
    {
        t->set_localPosition(strokePosition);
        t->set_localScale(Vector3(restWidth, 1, t->get_localScale().z));
        phaseTime = 0;
        PoseShape(shape, true, Frame(), 0);
    }
    else
        t->set_localPosition(restPosition);
}

void PulseThrusterPart::SetOn(bool on)
{
    // Set before the refresh, so that a power count asking IsOn sees the new state.
    isOn = on;
    if (contraption)
        contraption->RefreshGroupPower(groupIndex);
}

void PulseThrusterPart::Toggle()
{
    // Switching off works even without power; switching on needs it.
    if (isOn || CanActivate())
        SetOn(!isOn);
}

void PulseThrusterPart::FixedUpdate()
{
    if (contraption && contraption->IsRunning())
        Step(ZelvoEngine::Time::get_deltaTime());
}

void PulseThrusterPart::Step(float dt)
{
    // Tested before the phase can flip below, so the step that ends a stroke still meets
    // resistance, and the recovery meets none.
    if (strokePhase)
        ApplyPulseAirResistance(*this);
    if (!isOn)
        return;
    AdvancePulsePhase(*this, shape, strokePhase, phaseTime, phaseDuration, Frame(), pushForce, dt);
}

}  // namespace Game
