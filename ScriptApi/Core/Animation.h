#pragma once
// ZelvoEngine.Animation: the proxy of the engine's legacy animation component. The accessors of
// GameObject and Component return it; its members, which name the animation classes, are defined
// and registered with those classes (ScriptApi/Animation), so that a program without them still
// links.
#include <cstdint>

#include "Platform/Managed/String.h"
#include "ScriptApi/Core/Behaviour.h"

namespace ZelvoEngine
{
class AnimationClip;
class AnimationState;
class AnimationStateEnumerator;
enum class WrapMode : int32_t;
enum class PlayMode : int32_t;

class Animation : public Behaviour
{
    MANAGED_CLASS(Animation, Behaviour)
public:
    managed::Ref<AnimationClip> get_clip();
    void set_clip(AnimationClip* value);
    void set_playAutomatically(bool value);
    void set_wrapMode(WrapMode value);
    bool get_isPlaying();
    bool IsPlaying(managed::Ref<managed::String> name);
    managed::Ref<AnimationState> get_Item(managed::Ref<managed::String> name);

    // Without a name: the default clip; all overloads use PlayMode 0 unless given.
    bool Play();
    bool Play(PlayMode mode);
    bool Play(managed::Ref<managed::String> name);
    bool Play(managed::Ref<managed::String> name, PlayMode mode);
    bool PlayDefaultAnimation(PlayMode mode);
    void CrossFade(managed::Ref<managed::String> name, float fadeLength);
    void CrossFade(managed::Ref<managed::String> name, float fadeLength, PlayMode mode);
    void Stop();
    void Rewind();
    void Sample();
    static void INTERNAL_CALL_Stop(Animation* self);
    static void INTERNAL_CALL_Rewind(Animation* self);
    static void INTERNAL_CALL_Sample(Animation* self);

    // The whole clip, or frames first to last, as a state of that name.
    void AddClip(AnimationClip* clip, managed::Ref<managed::String> newName);
    void AddClip(AnimationClip* clip, managed::Ref<managed::String> newName, int32_t firstFrame, int32_t lastFrame);
    void AddClip(AnimationClip* clip, managed::Ref<managed::String> newName, int32_t firstFrame, int32_t lastFrame,
                 bool addLoopFrame);
    // The clip of the state of that name; null (without an error) when there is none.
    managed::Ref<AnimationClip> GetClip(managed::Ref<managed::String> name);
    managed::Ref<AnimationState> GetState(managed::Ref<managed::String> name);
    managed::Ref<AnimationState> GetStateAtIndex(int32_t index);
    int32_t GetStateCount();
    // The states in engine order.
    managed::Ref<AnimationStateEnumerator> GetEnumerator();
};
}  // namespace ZelvoEngine
