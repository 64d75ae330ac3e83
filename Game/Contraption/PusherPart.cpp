/*
 * Fires a short push on demand and animates the squash that goes with it. Toggle only records the
 * firing time and starts sound and effect; FixedUpdate derives both force and squash from the time
 * passed since then. Whether it may fire depends on the group size noted in OnGroupsChanged, but a
 * push already under way goes on if that changes.
 */
#include "Game/Contraption/PusherPart.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Random.h"

MANAGED_REGISTER(Game::PusherPart, Game::kGameImage, "", "PusherPart")
{
    MANAGED_FIELD(pushDirection);
    MANAGED_FIELD(pushing).Private();
    MANAGED_FIELD(pushForce);
    MANAGED_FIELD(pushEffect);
    MANAGED_FIELD(lastFireTime).Private();
    MANAGED_FIELD(connected).Private();
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(Squash);
    MANAGED_METHOD(PushShare);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

void PusherPart::OnContraptionStart()
{
    AnchoredPartBase::OnContraptionStart();
    // Far enough back that the part can fire at once and FixedUpdate sees no push in progress; 0
    // would look like a firing at time 0.
    lastFireTime = -1000;
}

void PusherPart::OnGroupsChanged()
{
    AnchoredPartBase::OnGroupsChanged();
    connected = contraption && contraption->GetGroupPartCount(groupIndex) > 1;
}

void PusherPart::Toggle()
{
    const float now = ZelvoEngine::Time::get_time();
    if (!connected || now - lastFireTime < kRearmTime)
        return;
    lastFireTime = now;
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (sounds && sounds->pusherPush && player)
    {
        const Vector3 at = get_transform()->get_position();
        player->PlayAtPosition(sounds->pusherPush, at.x, at.y, at.z);
    }
    if (pushEffect)
        pushEffect->Emit(ZelvoEngine::Random::Range(1, 2));
}

// Rises fast, then levels off: 0 at the start, 0.75 at 0.25 s, close to 1 just before 0.5 s, then
// straight to 0.
float PusherPart::PushShare(float d)
{
    if (!(d < kPushTime))
        return 0;
    const float rest = 1 - 2 * d;
    return 1 - rest * rest;
}

float PusherPart::Squash(float t)
{
    float u = 0;
    if (t < 0.5f)
        u = 2 * t;
    else if (t < 0.8f)
        u = 1;
    else if (t < kRearmTime)
        u = 1 - (t - 0.8f) / 0.3f;
    return ZelvoEngine::Mathf::Lerp(1.0f, 0.3f, u);
}

void PusherPart::FixedUpdate()
{
    // Only a running machine pushes: a pusher on the build screen has no body and never fired.
    if (!contraption || !contraption->IsRunning())
        return;
    const float d = ZelvoEngine::Time::get_time() - lastFireTime;
    Ref<ZelvoEngine::Transform> transform = get_transform();
    if (d > kRearmTime)
    {
        // The last squash step fell short of 1.1 s: the visual springs back the rest of the way.
        if (pushing)
            transform->set_localScale(Vector3(1, 1, 1));
        pushing = false;
        return;
    }
    if (d < kPushTime)
    {
        // Stays true until the re-arm time has passed, so IsOn covers the whole squash, not just
        // the push.
        pushing = true;
        const Vector3 w = transform->TransformDirection(pushDirection);
        // With pushForce 10 the force is 7.5 at 0.25 s. Without a body the squash still plays.
        if (Ref<ZelvoEngine::Rigidbody> own = get_rigidbody())
            own->AddForceAtPosition(w * (PushShare(d) * pushForce), transform->get_position() + w * 0.5f);
    }
    transform->set_localScale(Vector3(1, Squash(d), 1));
}
}  // namespace Game
