/*
 * Runs a single firing from one time stamp. Toggle sets it and starts three things that then run
 * side by side: FixedUpdate steps the cap, effects and thrust, a coroutine switches the collider
 * set-up, and LateUpdate fades the looks. The fired flag stays set after the burn, which is what
 * makes the part one-shot, while burning ends with the last step. Awake has to come first, since
 * it finds the children and checks the settings that the timing rests on.
 */
#include "Game/Contraption/RocketPart.h"

#include <cmath>
#include <limits>

#include "Game/Contraption/FlyingDebris.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Utility/ColliderSetup.h"
#include "Game/Utility/SettingCheck.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Rendering/Material.h"

MANAGED_REGISTER(Game::RocketPart, Game::kGameImage, "", "RocketPart")
{
    MANAGED_FIELD(thrustDirection);
    MANAGED_FIELD(burning).Private();
    MANAGED_FIELD(thrustForce);
    MANAGED_FIELD(ignitionDelay);
    MANAGED_FIELD(burnTime);
    MANAGED_FIELD(fadeTime);
    MANAGED_FIELD(speedLimit);
    MANAGED_FIELD(fireSound);
    MANAGED_FIELD(fired).Private();
    MANAGED_FIELD(fireTime).Private();
    MANAGED_FIELD(sparks);
    MANAGED_FIELD(flame);
    MANAGED_FIELD(connector0).Private();
    MANAGED_FIELD(connector1).Private();
    MANAGED_FIELD(connector2).Private();
    MANAGED_FIELD(connector3).Private();
    MANAGED_FIELD(nozzleCap).Private();
    MANAGED_FIELD(coldLook);
    MANAGED_FIELD(hotLook);
    MANAGED_FIELD(coldFade).Private();
    MANAGED_FIELD(hotFade).Private();
    MANAGED_FIELD(colliderSetup).Private().NotSerialized();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(LateUpdate);
    MANAGED_METHOD(FiringSequence).Private();
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
// Bound handed to CheckSetting for the delay, the times and the force in either direction; the
// speed limit has its own.
constexpr float kRocketLargest = 1.0e6f;

Ref<GameObject> FindRocketChild(const Ref<Transform>& parent, const char* name)
{
    Ref<Transform> child = parent->Find(managed::String::FromUtf8(name));
    return child ? child->get_gameObject() : nullptr;
}
}  // namespace

void RocketPart::CheckSettings()
{
    ignitionDelay = CheckSetting(ignitionDelay, 0.0f, kRocketLargest, 1.0f, "ignitionDelay", this);
    burnTime = CheckSetting(burnTime, 0.0f, kRocketLargest, 2.0f, "burnTime", this);
    fadeTime = CheckSetting(fadeTime, 0.0f, kRocketLargest, 0.5f, "fadeTime", this);
    thrustForce = CheckSetting(thrustForce, -kRocketLargest, kRocketLargest, 10.0f, "thrustForce", this);
    // No limit is the safe reading of a limit that is not a number.
    speedLimit = CheckSetting(speedLimit, 0.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                              "speedLimit", this);
    // One bad component replaces the whole vector; otherwise it would reach the body through the
    // force in StepAt.
    if (!std::isfinite(thrustDirection.x) || !std::isfinite(thrustDirection.y) || !std::isfinite(thrustDirection.z))
    {
        ReportSettingProblem(this, "thrustDirection is not finite; (0, 1, 0) is used");
        thrustDirection = Vector3(0, 1, 0);
    }
}

void RocketPart::Awake()
{
    Initialize();
    Ref<Transform> own = get_transform();
    Ref<GameObject>* connectors[4] = {&connector0, &connector1, &connector2, &connector3};
    for (int i = 0; i < 4; ++i)
    {
        *connectors[i] = FindRocketChild(own, kConnectorNames[i]);
        // Hidden until OnNeighbourChanged decides which to show. A missing child leaves a null
        // that later code skips.
        if (*connectors[i])
            (*connectors[i])->SetActive(false);
    }
    nozzleCap = FindRocketChild(own, kNozzleCapName);
    // Keeps IsOn false before firing: with the default times it needs less than 3.5 s since
    // fireTime.
    fireTime = -1000;
    fired = false;
    coldFade = hotFade = 1.0f;
    burning = false;
    CheckSettings();
    SetColourLevel(hotLook, 0);
}

// Goes by the clock, not by burning, so it is true from firing through delay, burn and fade.
bool RocketPart::IsOn() { return ZelvoEngine::Time::get_time() - fireTime < TotalTime(); }

void RocketPart::OnNeighbourChanged()
{
    bool joined[4] = {};
    // Sides are counted from the part, so the rotation turns them into grid directions: at
    // rotation 1, side 3 asks about direction 0.
    for (int32_t side : {1, 3, 2, 0})
        joined[side] = contraption && contraption->CanConnectToward(Ref<PartBase>(this), (side + rotation) % 4);
    const bool b0 = joined[0], b1 = joined[1], b2 = joined[2], b3 = joined[3];
    // Connectors 0, 1 and 2 show sides 2, 0 and 1. Connector 3 shows side 3, but also appears when
    // no side is joined, so a part standing alone shows just that one; joined only at side 0, it
    // hides it.
    const bool shown[4] = {b2, b0, b1, (b1 || b3 || b2) ? b3 : !b0};
    Ref<GameObject>* connectors[4] = {&connector0, &connector1, &connector2, &connector3};
    for (int i = 0; i < 4; ++i)
    {
        if (!*connectors[i])
            continue;
        (*connectors[i])->SetActive(shown[i]);
        // Read after SetActive, so a hidden connector, or one under an inactive parent, becomes a
        // trigger.
        if (Ref<ZelvoEngine::Collider> collider = (*connectors[i])->GetComponent<ZelvoEngine::Collider>())
            collider->set_isTrigger(!(*connectors[i])->get_activeInHierarchy());
    }
}

void RocketPart::OnContraptionStart()
{
    // Balanced by the -1 in Toggle. Both use the kind and rotation as key, so these must not
    // change in between.
    if (contraption)
        contraption->AddControlCount(kind, GetButtonIndex(), 1);
}

void RocketPart::Toggle()
{
    if (fired)
        return;
    burning = !burning;
    if (sparks)
        sparks->Play();
    // StepAt, IsOn and LateUpdate all measure from this stamp.
    fireTime = ZelvoEngine::Time::get_time();
    fired = true;
    if (contraption)
        contraption->AddControlCount(kind, GetButtonIndex(), -1);
    if (fireSound)
        if (Ref<SoundPlayer> player = SoundPlayer::get_Instance())
        {
            const Vector3 at = get_transform()->get_position();
            player->PlayAtPosition(fireSound, at.x, at.y, at.z);
        }
    StartCoroutine(FiringSequence());
}

// Without a collider set-up it ends at once and the thrust is unaffected. With the default times,
// mode 1 starts at 1 s and mode 0 returns at 3.5 s. The reference is tested again after each wait,
// as the object may be gone by then.
managed::IEnumerator RocketPart::FiringSequence()
{
    colliderSetup = GetComponentInChildren<ColliderSetup>();
    if (!colliderSetup)
        co_return;
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(ignitionDelay);
    if (colliderSetup)
        colliderSetup->SetMode(1);
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(burnTime + fadeTime);
    if (colliderSetup)
        colliderSetup->SetMode(0);
}

// With delay 1, burn 2 and fade 0.5, t = 3.25 gives 0.5. It is also 1 during the delay, so StepAt
// has to return before using it there. A fade of 0 cuts off at once instead of dividing by it.
float RocketPart::ForceFactor(float t) const
{
    if (t <= ignitionDelay + burnTime)
        return 1.0f;
    if (!(fadeTime > 0))
        return 0.0f;
    const float e = 1.0f - (t - burnTime - ignitionDelay) / fadeTime;
    return e > 0 ? e : 0.0f;
}

float RocketPart::LimitThrust(float force, Vector3 direction)
{
    if (!body)
        return force;
    const Vector3 v = body->get_velocity();
    const float speed = v.get_magnitude();
    if (!(speed > 0))
        return force;
    const float c = Vector3::Dot(v / speed, direction);
    // The speed along the thrust: moving at 20 with c = 0.6 counts as 12.
    const float g = speed * c;
    if (c > 0 && g > speedLimit)
        return force / (g + 1.0f - speedLimit);
    return force;
}

void RocketPart::FixedUpdate()
{
    if (burning)
        StepAt(ZelvoEngine::Time::get_time() - fireTime);
}

// Effects and clean-up come before the body test, so the sequence finishes even for a part without
// a body.
float RocketPart::StepAt(float t)
{
    if (t < ignitionDelay)
    {
        if (nozzleCap)
        {
            ZelvoEngine::Vector2 shake;
            ZelvoEngine::Random::GetRandomUnitCircle(shake);
            // Set from zero rather than added to the last position, so the shaking cap cannot
            // drift away.
            nozzleCap->get_transform()->set_localPosition(Vector3(0.1f * shake.x, 0.1f * shake.y, 0));
        }
        return 0;
    }
    // Entered on each step after the delay, hence the isPlaying tests: the flame is not restarted
    // every time. ThrowCap may be called repeatedly too.
    if (t > ignitionDelay && fired)
    {
        if (sparks && sparks->get_isPlaying())
            sparks->Stop();
        ThrowCap();
        if (flame)
        {
            if (t < TotalTime())
            {
                if (!flame->get_isPlaying())
                    flame->Play();
            }
            else
                flame->Stop();
        }
    }
    // The last step: the effects' whole objects are destroyed and burning stops further calls.
    // ForceFactor is 0 by now, so the push below adds nothing.
    if (t > TotalTime())
    {
        if (sparks)
            ZelvoEngine::Object::Destroy(sparks->get_gameObject().Get());
        if (flame)
            ZelvoEngine::Object::Destroy(flame->get_gameObject().Get());
        burning = false;
    }
    if (!body)
        return 0;
    // Multiplied by the force below, so a thrustDirection that is not of length 1 scales the
    // thrust.
    const Vector3 d = get_transform()->TransformDirection(thrustDirection);
    const float force = LimitThrust(ForceFactor(t) * thrustForce, d);
    body->AddForceAtPosition(d * force, get_transform()->get_position());
    return force;
}

void RocketPart::ThrowCap()
{
    if (!nozzleCap)
        return;
    Ref<Transform> piece = nozzleCap->get_transform()->Find(managed::String::FromUtf8(kCapPieceName));
    if (!piece)
        return;
    Ref<Transform> own = get_transform();
    // Leaving the cap's children also makes the throw happen once: the next call no longer finds
    // the piece. Without a FlyingDebris it is still detached.
    piece->set_parent(own->get_parent());
    if (Ref<FlyingDebris> debris = piece->GetComponent<FlyingDebris>())
    {
        const Vector3 v = own->get_right() * -20.0f;
        debris->Launch(v.x, v.y, v.z, 200.0f, 0.75f);
    }
}

void RocketPart::LateUpdate()
{
    if (!fired)
        return;
    const float dt = ZelvoEngine::Time::get_deltaTime();
    if (coldFade > 0)
    {
        // Falls by 1 per second whatever the ignition delay; after 0.25 s cold is at 0.75 and hot
        // at 0.25. Stopping at exactly 0 writes the final level before the test above ends the
        // updates.
        coldFade = std::max(coldFade - dt, 0.0f);
        SetColourLevel(coldLook, coldFade);
        SetColourLevel(hotLook, 1.0f - coldFade);
    }
    // With a delay under 1 s both blocks run in the same frame, and this one, being later, decides
    // the hot level.
    if (ZelvoEngine::Time::get_time() - fireTime >= ignitionDelay && hotFade > 0)
    {
        hotFade = std::max(hotFade - dt, 0.0f);
        SetColourLevel(hotLook, hotFade);
    }
}

void RocketPart::SetColourLevel(const Ref<GameObject>& look, float level)
{
    if (!look)
        return;
    Ref<ZelvoEngine::Renderer> renderer = look->GetComponent<ZelvoEngine::Renderer>();
    Ref<ZelvoEngine::Material> material = renderer ? managed::As<ZelvoEngine::Material>(renderer->get_material()) : nullptr;
    // The level fills all four channels, so brightness and alpha fade together.
    if (material)
        material->set_color(ZelvoEngine::Color(level, level, level, level));
}
}  // namespace Game
