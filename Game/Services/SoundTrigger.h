#pragma once
// SoundTrigger: a trigger volume that plays its sound while an object of one kind is inside: a
// contraption part (mode 1) or a level prop (mode 0); other modes accept nothing. A looping sound
// plays on the object itself until the object leaves; any other plays once through the sound
// player and is never stopped. An entry while the sound plays is ignored, and so is any entry into
// one of the sound player's clones of the object.
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Physics/BoxCollider.h"

namespace Game
{
class SoundPlayer;

class SoundTrigger final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SoundTrigger, ZelvoEngine::MonoBehaviour)
public:
    int32_t Mode = 0;
    managed::Ref<ZelvoEngine::BoxCollider> Volume;
    managed::Ref<ZelvoEngine::AudioSource> Sound;
    managed::Ref<SoundPlayer> Player;

    void Awake();
    bool Accepts(managed::Ref<ZelvoEngine::Collider> other);
    void OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other);
    void OnTriggerExit(managed::Ref<ZelvoEngine::Collider> other);
    void OnDrawGizmos();
};
}  // namespace Game
