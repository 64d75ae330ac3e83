#pragma once
// PusherPart: a one-shot push. Fired, it pushes along its local push direction for half a second at
// the point half a unit ahead of its centre, the force growing from nothing to full strength, while
// its visual squashes and springs back over 1.1 s. It fires again 1.1 s after the last firing, and
// only while its connected group holds more than one part.
#include "Game/Contraption/AnchoredPartBase.h"
#include "ScriptApi/Core/ParticleSystem.h"

namespace Game
{
class PusherPart : public AnchoredPartBase
{
    MANAGED_CLASS(PusherPart, AnchoredPartBase)
public:
    // Seconds from one firing to the next; the push itself lasts half a second.
    static constexpr float kRearmTime = 1.1f;
    static constexpr float kPushTime = 0.5f;

    ZelvoEngine::Vector3 pushDirection = ZelvoEngine::Vector3(0, 1, 0);
    bool pushing = false;
    float pushForce = 10;
    managed::Ref<ZelvoEngine::ParticleSystem> pushEffect;
    float lastFireTime = 0;
    bool connected = false;

    void OnContraptionStart() override;
    void OnGroupsChanged() override;
    bool CanActivate() override { return connected; }
    bool IsToggleable() override { return false; }
    bool IsOn() override { return pushing; }
    int32_t GetButtonIndex() override { return rotation % 4; }
    void Toggle() override;

    void FixedUpdate();

    // The visual's height factor t seconds after firing: down to 0.3 by 0.5 s, held to 0.8 s, back
    // to 1 at 1.1 s.
    static float Squash(float t);
    // The share of the full force d seconds after firing: 1 - (1 - 2d)^2 while d < 0.5, else 0.
    static float PushShare(float d);
};
}  // namespace Game
