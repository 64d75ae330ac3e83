#pragma once
// LoopSoundGroup: many emitters of one looping sound prefab share one audible clone. Each emitter gets
// a silent, disabled clone that marks its place; the group's clone plays at the emitter that is
// nearest to the listener for its loudness, with a volume that grows with the other emitters' number
// and nearness, capped at 1.75 times the prefab's volume and at 1. The sound player owns the groups
// and updates each once a frame.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class LoopSoundGroup final : public managed::Object
{
    MANAGED_CLASS(LoopSoundGroup, managed::Object)
public:
    static constexpr const char* kGroupPrefix = "LoopGroup_";
    // The chosen emitter is the one with the smallest score below this.
    static constexpr float kNoScore = 10000.0f;

    LoopSoundGroup() = default;
    explicit LoopSoundGroup(managed::Ref<ZelvoEngine::AudioSource> prefab);

    // The emitter's silent clone.
    managed::Ref<ZelvoEngine::GameObject> AddEmitter(managed::Ref<ZelvoEngine::Transform> emitter);
    void RemoveEmitter(managed::Ref<ZelvoEngine::GameObject> clone);
    void UpdateGroup();

    managed::Ref<ZelvoEngine::AudioSource> prefab;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> emitters;
    managed::Ref<ZelvoEngine::GameObject> groupClone;

private:
    void SetGroupVolume(const managed::Ref<ZelvoEngine::GameObject>& chosen);
};
}  // namespace Game
