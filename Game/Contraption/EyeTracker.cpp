/*
 * Turns a look vector into pupil positions and scales. Update picks the vector from the pointer or
 * a set target, brings it into local space, limits its length and passes it to Look, which other
 * code may also call directly. OnEnable has to record the rest positions first, since Look places
 * pupils relative to them.
 */
#include "Game/Contraption/EyeTracker.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/Math/Quaternion.h"

MANAGED_REGISTER(Game::EyeEntry, Game::kGameImage, "", "EyeEntry")
{
    builder.Serializable();
    MANAGED_FIELD(lockX);
    MANAGED_FIELD(lockY);
    MANAGED_FIELD(pupil);
    MANAGED_FIELD(depth);
    MANAGED_FIELD(squash);
    MANAGED_FIELD(restPosition);
}

MANAGED_REGISTER(Game::EyeTracker, Game::kGameImage, "", "EyeTracker")
{
    MANAGED_FIELD(followPointer);
    MANAGED_FIELD(lookScale);
    MANAGED_FIELD(eyeDepth);
    MANAGED_FIELD(eyes);
    MANAGED_FIELD(lookVector).Private();
    MANAGED_FIELD(target).Private();
    MANAGED_FIELD(hasTarget).Private();
    MANAGED_FIELD(restRecorded).Private();
    MANAGED_METHOD(SetLookTarget);
    MANAGED_METHOD(ScaleRestDepth);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(Update);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Quaternion;
using ZelvoEngine::Vector3;

namespace
{
bool EyeFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Ref<ZelvoEngine::Camera> PointerCamera()
{
    // The first tag wins if its object has a camera; otherwise the second is tried.
    for (const char* tag : {EyeTracker::kPointerCameraTagA, EyeTracker::kPointerCameraTagB})
        if (Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::FindGameObjectWithTag(managed::String::FromUtf8(tag)))
            if (Ref<ZelvoEngine::Camera> camera = object->GetComponent<ZelvoEngine::Camera>())
                return camera;
    return nullptr;
}
}  // namespace

void EyeTracker::SetLookTarget(Vector3 look)
{
    if (followPointer)
        return;
    // A target that is not finite becomes zero, which means looking straight ahead.
    target = EyeFinite(look) ? look : Vector3(0, 0, 0);
    hasTarget = true;
}

void EyeTracker::ScaleRestDepth(float factor)
{
    for (int32_t i = 0; eyes && i < eyes->get_Count(); ++i)
        if (Ref<EyeEntry> eye = eyes->get_Item(i))
            eye->restPosition.z *= factor;
}

void EyeTracker::OnEnable()
{
    // Recorded once only, because on a later enable the pupils may stand where Look last moved
    // them.
    if (!restRecorded)
    {
        for (int32_t i = 0; eyes && i < eyes->get_Count(); ++i)
            if (Ref<EyeEntry> eye = eyes->get_Item(i); eye && eye->pupil)
                eye->restPosition = eye->pupil->get_localPosition();
        restRecorded = true;
    }
    hasTarget = false;
}

void EyeTracker::Update()
{
    Ref<ZelvoEngine::Transform> own = get_transform();
    if (followPointer)
        if (Ref<ZelvoEngine::Camera> camera = PointerCamera())
        {
            const Vector3 point = camera->ScreenToWorldPoint(ZelvoEngine::Input::get_mousePosition());
            const Vector3 toward = (point - own->get_position()) * 0.3f;
            lookVector = Vector3(toward.x, toward.y, 0);
        }
    if (hasTarget)
        lookVector = target;
    lookVector = Quaternion::Inverse(own->get_rotation()) * lookVector;
    // Only long vectors are shortened: (3, 4) becomes (0.6, 0.8), while a shorter one keeps its
    // length and gives a weaker gaze.
    if (lookVector.get_sqrMagnitude() > 1)
        lookVector = Vector3::Normalize(lookVector);
    Look(lookVector);
}

void EyeTracker::Look(Vector3 look)
{
    if (!EyeFinite(look))
        look = Vector3(0, 0, 0);
    const Vector3 v = look * lookScale;
    // A depth of 0 would leave no neutral direction to turn from.
    const float depth = eyeDepth != 0 && std::isfinite(eyeDepth) ? eyeDepth : -0.5f;
    const Vector3 direction = Vector3::Normalize(Vector3(v.x, v.y, depth));
    // The tilt from the neutral axis to the look direction. With look (1, 0), lookScale 0.2 and
    // depth -0.5 it is about 21.8 degrees; a zero look gives no turn.
    const Quaternion turnAll = Quaternion::FromToRotation(Vector3(0, 0, depth), direction);
    for (int32_t i = 0; eyes && i < eyes->get_Count(); ++i)
    {
        Ref<EyeEntry> eye = eyes->get_Item(i);
        if (!eye || !eye->pupil)
            continue;
        const Vector3 rest(eye->restPosition.x, eye->restPosition.y, eye->depth);
        const Vector3 rotated = turnAll * rest;
        const Quaternion turn = Quaternion::FromToRotation(rest, rotated);
        float x = rotated.x, scaleX = (turn * Vector3(1, 0, 0)).x;
        float y = rotated.y, scaleY = (turn * Vector3(0, 1, 0)).y;
        if (eye->lockX)
        {
            x = eye->restPosition.x;
            scaleX = 1;
        }
        if (eye->lockY)
        {
            y = eye->restPosition.y;
            scaleY = 1;
        }
        eye->pupil->set_localPosition(Vector3(x, y, eye->restPosition.z));
        // Squash blends between no scaling and the turned scale: a scale of 0.93 gives 0.93 at
        // squash 1, 0.965 at 0.5 and 1 at 0.
        eye->pupil->set_localScale(Vector3(scaleX * eye->squash.x + 1 - eye->squash.x,
                                           scaleY * eye->squash.y + 1 - eye->squash.y, 0));
    }
}
}  // namespace Game
