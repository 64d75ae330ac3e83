/*
 * Each press only sets isOn; the work happens in FixedUpdate, which passes the frame time to Step
 * while the contraption runs. Step hands the phase state to AdvancePulsePhase and, once that
 * reports the end of a phase, clears isOn and plays the matching sound. Awake finds the child
 * shapes that the later calls use, and OnGroupsChanged supplies the force and the group check that
 * Toggle relies on.
 */
#include "Game/Contraption/SinglePulseThrusterPart.h"


#include "Game/Contraption/PulseStroke.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"

MANAGED_REGISTER(Game::SinglePulseThrusterPart, Game::kGameImage, "", "SinglePulseThrusterPart")
{
    MANAGED_FIELD(forceSetting);
    MANAGED_FIELD(isOn).Private();
    MANAGED_FIELD(pushForce).Private();
    MANAGED_FIELD(shape).Private().NotSerialized();
    MANAGED_FIELD(strokeShape).Private().NotSerialized();
    MANAGED_FIELD(strokePhase).Private();
    MANAGED_FIELD(phaseTime).Private();
    MANAGED_FIELD(phaseDuration).Private();
    MANAGED_FIELD(restPosition).Private();
    MANAGED_FIELD(strokePosition).Private();
    MANAGED_FIELD(groupHasParts).Private();
    MANAGED_FIELD(restWidth).Private();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(SetOpen);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

void SinglePulseThrusterPart::Awake()
{
    Initialize();
    Ref<Transform> found = get_transform()->Find(managed::String::FromUtf8(kShapeName));
    shape = found ? found->get_gameObject() : nullptr;
    Ref<Transform> stroke = found ? found->Find(managed::String::FromUtf8(kStrokeShapeName)) : nullptr;
    strokeShape = stroke ? stroke->get_gameObject() : nullptr;
    const float z = found ? found->get_localPosition().z : 0.0f;
    // Both positions keep the shape's own z, so moving the shape does not change its depth.
    restPosition = Vector3(0, -0.05f, z);
    strokePosition = Vector3(0, 0.25f, z);
}

void SinglePulseThrusterPart::OnGroupsChanged()
{
    groupHasParts = contraption && contraption->GetGroupPartCount(groupIndex) > 1;
    // The group's power plays no part here: a forceSetting of 8 gives a push of 2.
    pushForce = forceSetting * kForceShare;
}

void SinglePulseThrusterPart::OnContraptionStart()
{
    PartBase::OnContraptionStart();
    const float z = shape ? shape->get_transform()->get_localPosition().z : 0.0f;
    // Replaces the raised position from Awake, so during a run the stroke position is y 0 and rest
    // stays at y -0.05.
    strokePosition = Vector3(0, 0, z);
    phaseDuration = 0.25f;
    restWidth = 1.0f;
    if (!shape)
        return;
    Ref<Transform> t = shape->get_transform();
    t->set_localPosition(strokePosition);
    t->set_localScale(Vector3(restWidth, 1, t->get_localScale().z));
}

void SinglePulseThrusterPart::Toggle()
{
    // Testing isOn first lets a running thruster be switched off even when its group no longer
    // holds another part.
    if (isOn || CanActivate())
        SetOn(!isOn);
}

void SinglePulseThrusterPart::FixedUpdate()
{
    if (contraption && contraption->IsRunning())
        Step(ZelvoEngine::Time::get_deltaTime());
}

void SinglePulseThrusterPart::Step(float dt)
{
    if (strokePhase)
        ApplyPulseAirResistance(*this);
    if (!isOn)
        return;
    // Copied before the phase advances, because PlayPhaseEnd needs the phase that has just run,
    // not the one that comes next.
    const bool strokeRan = strokePhase;
    if (!AdvancePulsePhase(*this, shape, strokePhase, phaseTime, phaseDuration, Frame(), pushForce, dt))
        return;
    isOn = false;
    PlayPhaseEnd(strokeRan);
}

void SinglePulseThrusterPart::SetOpen(int32_t open)
{
    const bool value = open != 0;
    // A repeated request leaves the renderer, collider and position untouched.
    if (value == strokePhase)
        return;
    strokePhase = value;
    if (strokeShape)
    {
        if (Ref<ZelvoEngine::Renderer> renderer = strokeShape->GetComponent<ZelvoEngine::Renderer>())
            renderer->set_enabled(value);
        if (Ref<ZelvoEngine::Collider> collider = strokeShape->GetComponent<ZelvoEngine::Collider>())
        {
            collider->set_enabled(value);
            // Closed, the collider is both disabled and a trigger; open, it is enabled and solid.
            collider->set_isTrigger(!value);
        }
    }
    if (shape)
        shape->get_transform()->set_localPosition(value ? strokePosition : restPosition);
}


void SinglePulseThrusterPart::PlayPhaseEnd(bool strokeEnded)
{
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    Ref<ZelvoEngine::AudioSource> sound = sounds ? (strokeEnded ? sounds->pulseStrokeEnd : sounds->pulseRecoveryEnd) : nullptr;
    // The player is looked up only when there is a sound, so one null check covers a missing
    // library, sound or player.
    Ref<SoundPlayer> player = sound ? SoundPlayer::get_Instance() : nullptr;
    if (!player)
        return;
    const Vector3 at = get_transform()->get_position();
    player->PlayAtPosition(sound, at.x, at.y, at.z);
}
}  // namespace Game
