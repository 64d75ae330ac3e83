#pragma once
// FacePart: a simpler character part that menus and scripted scenes also drive. Its face picks fear
// from fast or falling motion, blinks, looks around (or at the touch point), and shows a hurt face
// and bursts of particles after hard impacts.
#include "Game/Contraption/PartBase.h"
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/ParticleSystem.h"

namespace Game
{
class EyeTracker;
class VisualStateSwitcher;

class FacePart : public PartBase
{
    MANAGED_CLASS(FacePart, PartBase)
public:
    float fearSpeedThreshold = 0;
    float fallSpeedThreshold = 0;
    bool followTouch = false;
    float wanderPhase = 0;
    managed::Ref<ZelvoEngine::ParticleSystem> impactEffect;
    managed::Ref<ZelvoEngine::ParticleSystem> smallImpactEffect;
    managed::Ref<ZelvoEngine::ParticleSystem> fearImpactEffect;
    float shockTimer = 0;
    managed::Ref<EyeTracker> eyeController;
    managed::Ref<ZelvoEngine::Transform> pupil;
    managed::Ref<VisualStateSwitcher> faceAnimator;
    int32_t expression = 0;
    float expressionChangeTime = 0;
    float blinkTimer = 0;
    bool expressionLocked = false;
    managed::Ref<ZelvoEngine::AudioSource> voice;
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::AudioSource>>> fearSounds;
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::AudioSource>>> impactSounds;
    bool eyeRatesScaled = false;

    bool CanBeHeld() override { return true; }
    void OnContraptionStart() override;
    void UpdatePart() override;
    void OnCollisionEnter(managed::Ref<ZelvoEngine::Collision> collision) override;
    void Awake();

    void SetExpression(int32_t e);
    void ShowExpressionFor(int32_t e, float seconds);
    void PlayExpressionOnce(int32_t e);
    void ShowExpressionThen(int32_t a, int32_t b);
    void OnCheer() { ShowExpressionFor(1, 2.5f); }
    int32_t ExpressionFromMotion(ZelvoEngine::Vector3 v) const;

private:
    managed::IEnumerator ShowFor(int32_t e, float seconds);
    managed::IEnumerator ShowThen(int32_t a, int32_t b);
    ZelvoEngine::Vector3 EyeTarget(float t, float dt);
};
}  // namespace Game
