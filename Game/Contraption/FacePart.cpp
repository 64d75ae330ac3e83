/*
 * Drives a face part's expression, eyes, blinking and impact effects. UpdatePart steers the eyes,
 * blinks when idle and, while the contraption runs, derives the expression from the body's
 * velocity; collisions and outside callers force one for a time through coroutines. Both ways end
 * in SetExpression, which changes the animator state and plays the voice. The expressionLocked
 * flag keeps UpdatePart from overriding a forced expression.
 */
#include "Game/Contraption/FacePart.h"

#include <cmath>

#include "Game/Contraption/EyeTracker.h"
#include "Game/Contraption/FaceExpressions.h"
#include "Game/Contraption/VisualStateSwitcher.h"
#include "Game/Contraption/WorldRotationLock.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Physics/Collision.h"

MANAGED_REGISTER(Game::FacePart, Game::kGameImage, "", "FacePart")
{
    MANAGED_FIELD(fearSpeedThreshold);
    MANAGED_FIELD(fallSpeedThreshold);
    MANAGED_FIELD(followTouch);
    MANAGED_FIELD(wanderPhase).Private();
    MANAGED_FIELD(impactEffect);
    MANAGED_FIELD(smallImpactEffect);
    MANAGED_FIELD(fearImpactEffect);
    MANAGED_FIELD(shockTimer).Private();
    MANAGED_FIELD(eyeController).Private().NotSerialized();
    MANAGED_FIELD(pupil).Private().NotSerialized();
    MANAGED_FIELD(faceAnimator).Private().NotSerialized();
    MANAGED_FIELD(expression).Private();
    MANAGED_FIELD(expressionChangeTime).Private();
    MANAGED_FIELD(blinkTimer).Private();
    MANAGED_FIELD(expressionLocked).Private();
    MANAGED_FIELD(voice).Private().NotSerialized();
    MANAGED_FIELD(fearSounds);
    MANAGED_FIELD(impactSounds);
    MANAGED_FIELD(eyeRatesScaled).Private();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnCollisionEnter);
    MANAGED_METHOD(SetExpression);
    MANAGED_METHOD(ShowExpressionFor);
    MANAGED_METHOD(PlayExpressionOnce);
    MANAGED_METHOD(ShowExpressionThen);
    MANAGED_METHOD(OnCheer);
    MANAGED_METHOD(ShowFor).Private();
    MANAGED_METHOD(ShowThen).Private();
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Mathf;
using ZelvoEngine::Time;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
Ref<Transform> FindFaceChild(const Ref<Transform>& parent, const char* name)
{
    if (!parent)
        return nullptr;
    // Direct children are tried before going deeper; below that the first branch with a match
    // wins, so names should be unique within a part.
    Ref<Transform> found = parent->Find(managed::String::FromUtf8(name));
    for (int32_t i = 0; !found && i < parent->get_childCount(); ++i)
        found = FindFaceChild(parent->GetChild(i), name);
    return found;
}
}  // namespace

void FacePart::Awake()
{
    Initialize();
    expression = 0;
    Ref<Transform> eyes = FindFaceChild(get_transform(), FaceExpressions::kEyesName);
    eyeController = eyes ? eyes->GetComponent<EyeTracker>() : nullptr;
    pupil = FindFaceChild(get_transform(), FaceExpressions::kPupilName);
    faceAnimator = GetComponentInChildren<VisualStateSwitcher>();
}

void FacePart::OnContraptionStart()
{
    if (!body)
        return;
    body->set_drag(0.5f);
    body->set_angularDrag(1.0f);
}

void FacePart::SetExpression(int32_t e)
{
    // Repeating the current expression neither restarts the voice nor renews expressionChangeTime,
    // so that time marks the last real change.
    if (e == expression)
        return;
    // An expression without a face state, such as kMoving, leaves the picture as it was but still
    // becomes the current expression below.
    if (const char* name = FaceExpressions::FaceStateName(e); name && faceAnimator)
        faceAnimator->SetState(managed::String::FromUtf8(name));
    const Ref<managed::Array<Ref<ZelvoEngine::AudioSource>>>& voices =
        e == FaceExpressions::kFear ? fearSounds : impactSounds;
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if ((e == FaceExpressions::kFear || e == FaceExpressions::kHurt) && voices && voices->GetLength() > 0 && player)
    {
        // The previous voice is cut off so that fear and hurt sounds do not overlap. Other
        // expressions let a running voice finish.
        if (voice)
            voice->Stop();
        voice = player->PlayRandomAttached(voices, get_transform());
    }
    expressionChangeTime = Time::get_time();
    expression = e;
}

void FacePart::ShowExpressionFor(int32_t e, float seconds) { StartCoroutine(ShowFor(e, seconds)); }

managed::IEnumerator FacePart::ShowFor(int32_t e, float seconds)
{
    // The lock stops the blinking and the motion-based choice in UpdatePart, but not direct calls
    // to SetExpression. Afterwards the expression stays until something else replaces it.
    expressionLocked = true;
    SetExpression(e);
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(seconds);
    expressionLocked = false;
}

void FacePart::PlayExpressionOnce(int32_t e)
{
    // The state's clips carry no length here: the expression shows for one second.
    if (FaceExpressions::FaceStateName(e))
        ShowExpressionFor(e, 1.0f);
}

void FacePart::ShowExpressionThen(int32_t a, int32_t b) { StartCoroutine(ShowThen(a, b)); }

managed::IEnumerator FacePart::ShowThen(int32_t a, int32_t b)
{
    expressionLocked = true;
    SetExpression(a);
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(1.0f);
    // Expression b is shown without the lock, so motion may replace it, though a real change to b
    // is first held for a second by ExpressionFromMotion.
    expressionLocked = false;
    SetExpression(b);
}

int32_t FacePart::ExpressionFromMotion(Vector3 v) const
{
    // Holds each expression for at least a second to prevent flicker: one set at time 10 is kept
    // up to and including 11.
    if (Time::get_time() <= expressionChangeTime + 1)
        return expression;
    // Vertical speed weighs extra. Falling at 5 gives 5 for the first test and 5 + 0.3 * 5 = 6.5
    // for the second; rising at 5 also gives 6.5 there, but cannot pass the first unless its
    // threshold is below -5.
    if (-v.y > fallSpeedThreshold || v.get_magnitude() + 0.3f * std::fabs(v.y) > fearSpeedThreshold)
        return FaceExpressions::kFear;
    return FaceExpressions::kIdle;
}

Vector3 FacePart::EyeTarget(float t, float dt)
{
    if (followTouch)
    {
        for (const char* tag : {kWorldCameraTag, kInterfaceCameraTag})
            if (Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::FindGameObjectWithTag(managed::String::FromUtf8(tag)))
                if (Ref<ZelvoEngine::Camera> camera = object->GetComponent<ZelvoEngine::Camera>())
                    return camera->ScreenToWorldPoint(ZelvoEngine::Input::get_mousePosition()) - get_transform()->get_position();
        return Vector3();
    }
    // Slow noise decides how fast the gaze wanders, and the power draws low values down: 0.25
    // becomes 0.125, so the eyes linger and then move on. The clamp matters because a negative
    // base with the exponent 1.5 would give NaN, which would stay in wanderPhase for good.
    const float w = std::pow(Mathf::Clamp(Mathf::PerlinNoise(0.6f * t, -1.5234f), 0.0f, 1.0f), 1.5f);
    wanderPhase += w * dt;
    // Two separate noise rows, each stretched from 0..1 to -1..1, so 0.75 becomes 0.5.
    const Vector3 d(2 * Mathf::PerlinNoise(wanderPhase, 0.123f) - 1, 2 * Mathf::PerlinNoise(wanderPhase, 5.9123f) - 1, 0);
    const float length = d.get_magnitude();
    // Keeps the direction but pulls short vectors in further: length 0.5 becomes about 0.44. The
    // test avoids dividing by zero.
    return length > 0 ? d * (std::pow(length, 1.2f) / length) : Vector3();
}

void FacePart::UpdatePart()
{
    const float dt = Time::get_deltaTime();
    // With a target set, the tracker's own Update does the steering, and this call would compete
    // with it.
    if (eyeController && !eyeController->HasTarget())
        eyeController->Look(EyeTarget(Time::get_time(), dt));
    if (!expressionLocked)
    {
        // The timer also runs down during other expressions, so a blink that has fallen due comes
        // as soon as the face is idle again.
        blinkTimer -= dt;
        bool blinked = false;
        if (blinkTimer <= 0 && expression == FaceExpressions::kIdle)
        {
            if (faceAnimator)
                faceAnimator->SetState(managed::String::FromUtf8(FaceExpressions::FaceStateName(FaceExpressions::kBlink)));
            if (pupil)
            {
                ZelvoEngine::Vector2 at;
                ZelvoEngine::Random::GetRandomUnitCircle(at);
                // Placed around the local origin rather than added to the last position, so
                // repeated blinks cannot carry the pupil away.
                pupil->set_localPosition(Vector3(0.05f * at.x, 0.05f * at.y, pupil->get_localPosition().z));
            }
            blinkTimer = ZelvoEngine::Random::Range(2.5f, 5.0f);
            blinked = true;
        }
        // An unlocked face on a contraption that is not running stops here: it can blink and look
        // about, but does not react to motion.
        if (!contraption || !contraption->IsRunning())
            return;
        // Skipped in the frame of a blink, so that a new expression does not replace the blink
        // state at once.
        if (!blinked)
            SetExpression(ExpressionFromMotion(body ? body->get_velocity() : Vector3()));
    }
    if (impactEffect && impactEffect->get_isPlaying())
    {
        // The emission thins out as the timer runs down: 8 at 4 seconds, 6 at 3, then from 2
        // seconds on the rate equals the timer, so it drops from about 4 to 2.
        impactEffect->set_emissionRate(shockTimer > 2 ? 2 * shockTimer : shockTimer);
        shockTimer -= dt;
        if (shockTimer <= 0)
            impactEffect->Stop();
    }
    // The flag is needed because the scaling multiplies: a rest depth of 0.5 becomes 0.005 once,
    // and would shrink further with every update.
    if (!eyeRatesScaled && !GetComponent<WorldRotationLock>() && eyeController)
    {
        eyeController->ScaleRestDepth(0.01f);
        eyeRatesScaled = true;
    }
}

void FacePart::OnCollisionEnter(Ref<ZelvoEngine::Collision> collision)
{
    PartBase::OnCollisionEnter(collision);
    if (!collision)
        return;
    const float hit = collision->get_relativeVelocity().get_magnitude();
    // The limits overlap: a hit of 5 plays only the small effect, 6 brings hurt and both effects,
    // and exactly 4 does neither.
    if (hit >= 6)
    {
        ShowExpressionFor(FaceExpressions::kHurt, 1);
        if (impactEffect)
            impactEffect->Play();
        // Refilled rather than added to, so a series of hard hits never runs longer than 4 seconds
        // past the last.
        shockTimer = 4;
    }
    if (hit > 4 && smallImpactEffect)
        smallImpactEffect->Play();
    // Has no speed limit of its own, so even a light touch plays it while the face shows fear.
    if (expression == FaceExpressions::kFear && fearImpactEffect)
        fearImpactEffect->Play();
}
}  // namespace Game
