// The members of ZelvoEngine.Animation. The class itself is registered with the core classes (the
// component accessors return it); its members name the animation classes, so they are defined and
// added to the class here.
#include <limits>

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Animation/AnimationClip.h"
#include "ScriptApi/Animation/AnimationMembers.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Animation/AnimationStateEnumerator.h"
#include "ScriptApi/Animation/PlayMode.h"
#include "ScriptApi/Animation/WrapMode.h"
#include "ScriptApi/Core/Animation.h"

namespace ZelvoEngine {
MANAGED_ENUM(PlayMode, kEngineImage, "ZelvoEngine", "PlayMode")
}  // namespace ZelvoEngine

namespace {
using ZelvoEngine::Animation;
using ObjectResult = managed::Ref<managed::Object>;

const InternalCall<ObjectResult(managed::Object*)> s_AnimGetClip("ZelvoEngine.Animation::get_clip()");
const InternalCall<void(managed::Object*, managed::Object*)> s_AnimSetClip(
    "ZelvoEngine.Animation::set_clip(ZelvoEngine.AnimationClip)");
const InternalCall<void(managed::Object*, bool)> s_AnimSetPlayAutomatically(
    "ZelvoEngine.Animation::set_playAutomatically(System.Boolean)");
const InternalCall<void(managed::Object*, int32_t)> s_AnimSetWrapMode("ZelvoEngine.Animation::set_wrapMode(ZelvoEngine.WrapMode)");
const InternalCall<void(managed::Object*)> s_AnimStop("ZelvoEngine.Animation::INTERNAL_CALL_Stop(ZelvoEngine.Animation)");
const InternalCall<void(managed::Object*)> s_AnimRewind("ZelvoEngine.Animation::INTERNAL_CALL_Rewind(ZelvoEngine.Animation)");
const InternalCall<void(managed::Object*)> s_AnimSample("ZelvoEngine.Animation::INTERNAL_CALL_Sample(ZelvoEngine.Animation)");
const InternalCall<bool(managed::Object*)> s_AnimGetIsPlaying("ZelvoEngine.Animation::get_isPlaying()");
const InternalCall<bool(managed::Object*, managed::String*)> s_AnimIsPlaying("ZelvoEngine.Animation::IsPlaying(System.String)");
const InternalCall<bool(managed::Object*, managed::String*, int32_t)> s_AnimPlay(
    "ZelvoEngine.Animation::Play(System.String,ZelvoEngine.PlayMode)");
const InternalCall<void(managed::Object*, managed::String*, float, int32_t)> s_AnimCrossFade(
    "ZelvoEngine.Animation::CrossFade(System.String,System.Single,ZelvoEngine.PlayMode)");
const InternalCall<void(managed::Object*, managed::Object*, managed::String*, int32_t, int32_t, bool)> s_AnimAddClip(
    "ZelvoEngine.Animation::AddClip(ZelvoEngine.AnimationClip,System.String,System.Int32,System.Int32,System.Boolean)");
const InternalCall<bool(managed::Object*, int32_t)> s_AnimPlayDefaultAnimation(
    "ZelvoEngine.Animation::PlayDefaultAnimation(ZelvoEngine.PlayMode)");
const InternalCall<ObjectResult(managed::Object*, managed::String*)> s_AnimGetState(
    "ZelvoEngine.Animation::GetState(System.String)");
const InternalCall<ObjectResult(managed::Object*, int32_t)> s_AnimGetStateAtIndex(
    "ZelvoEngine.Animation::GetStateAtIndex(System.Int32)");
const InternalCall<int32_t(managed::Object*)> s_AnimGetStateCount("ZelvoEngine.Animation::GetStateCount()");

using PlayDefault = bool (Animation::*)();
using PlayDefaultWithMode = bool (Animation::*)(ZelvoEngine::PlayMode);
using PlayNamed = bool (Animation::*)(managed::Ref<managed::String>);
using PlayNamedWithMode = bool (Animation::*)(managed::Ref<managed::String>, ZelvoEngine::PlayMode);
using CrossFadeDefault = void (Animation::*)(managed::Ref<managed::String>, float);
using CrossFadeWithMode = void (Animation::*)(managed::Ref<managed::String>, float, ZelvoEngine::PlayMode);
using AddWholeClip = void (Animation::*)(ZelvoEngine::AnimationClip*, managed::Ref<managed::String>);
using AddFrames = void (Animation::*)(ZelvoEngine::AnimationClip*, managed::Ref<managed::String>, int32_t, int32_t);
using AddFramesLooped = void (Animation::*)(ZelvoEngine::AnimationClip*, managed::Ref<managed::String>, int32_t, int32_t, bool);

bool AddAnimationMembers()
{
    managed::detail::LockClassBuilding();
    managed::ClassBuilder<Animation> builder(Animation::StaticClass());
    using Self = Animation;
    MANAGED_METHOD(get_clip);
    MANAGED_METHOD(set_clip);
    MANAGED_METHOD(set_playAutomatically);
    MANAGED_METHOD(set_wrapMode);
    MANAGED_METHOD(get_isPlaying);
    MANAGED_METHOD(IsPlaying);
    MANAGED_METHOD(get_Item);
    MANAGED_METHOD_OVERLOAD(Play, PlayDefault);
    MANAGED_METHOD_OVERLOAD(Play, PlayDefaultWithMode);
    MANAGED_METHOD_OVERLOAD(Play, PlayNamed);
    MANAGED_METHOD_OVERLOAD(Play, PlayNamedWithMode);
    MANAGED_METHOD(PlayDefaultAnimation);
    MANAGED_METHOD_OVERLOAD(CrossFade, CrossFadeDefault);
    MANAGED_METHOD_OVERLOAD(CrossFade, CrossFadeWithMode);
    MANAGED_METHOD(Stop);
    MANAGED_METHOD(Rewind);
    MANAGED_METHOD(Sample);
    MANAGED_METHOD(INTERNAL_CALL_Stop);
    MANAGED_METHOD(INTERNAL_CALL_Rewind);
    MANAGED_METHOD(INTERNAL_CALL_Sample);
    MANAGED_METHOD_OVERLOAD(AddClip, AddWholeClip);
    MANAGED_METHOD_OVERLOAD(AddClip, AddFrames);
    MANAGED_METHOD_OVERLOAD(AddClip, AddFramesLooped);
    MANAGED_METHOD(GetClip);
    MANAGED_METHOD(GetState);
    MANAGED_METHOD(GetStateAtIndex);
    MANAGED_METHOD(GetStateCount);
    MANAGED_METHOD(GetEnumerator);
    managed::detail::UnlockClassBuilding();
    return true;
}
}  // namespace

void RegisterScriptAnimationMembers()
{
    static const bool s_AnimAdded = AddAnimationMembers();
    (void)s_AnimAdded;
}

namespace {
const bool s_AnimAnimationMembersAdded = (RegisterScriptAnimationMembers(), true);
}  // namespace

namespace ZelvoEngine {
managed::Ref<AnimationClip> Animation::get_clip() { return managed::Cast<AnimationClip>(s_AnimGetClip(this)); }
void Animation::set_clip(AnimationClip* value) { s_AnimSetClip(this, value); }
void Animation::set_playAutomatically(bool value) { s_AnimSetPlayAutomatically(this, value); }
void Animation::set_wrapMode(WrapMode value) { s_AnimSetWrapMode(this, static_cast<int32_t>(value)); }
bool Animation::get_isPlaying() { return s_AnimGetIsPlaying(this); }
bool Animation::IsPlaying(managed::Ref<managed::String> name) { return s_AnimIsPlaying(this, name.Get()); }
managed::Ref<AnimationState> Animation::get_Item(managed::Ref<managed::String> name) { return GetState(name); }

bool Animation::Play() { return PlayDefaultAnimation(PlayMode::PlaySameLayer); }
bool Animation::Play(PlayMode mode) { return PlayDefaultAnimation(mode); }
bool Animation::Play(managed::Ref<managed::String> name) { return Play(name, PlayMode::PlaySameLayer); }
bool Animation::Play(managed::Ref<managed::String> name, PlayMode mode) { return s_AnimPlay(this, name.Get(), static_cast<int32_t>(mode)); }
bool Animation::PlayDefaultAnimation(PlayMode mode) { return s_AnimPlayDefaultAnimation(this, static_cast<int32_t>(mode)); }
void Animation::CrossFade(managed::Ref<managed::String> name, float fadeLength) { CrossFade(name, fadeLength, PlayMode::PlaySameLayer); }
void Animation::CrossFade(managed::Ref<managed::String> name, float fadeLength, PlayMode mode)
{
    s_AnimCrossFade(this, name.Get(), fadeLength, static_cast<int32_t>(mode));
}
void Animation::Stop() { INTERNAL_CALL_Stop(this); }
void Animation::Rewind() { INTERNAL_CALL_Rewind(this); }
void Animation::Sample() { INTERNAL_CALL_Sample(this); }
void Animation::INTERNAL_CALL_Stop(Animation* self) { s_AnimStop(self); }
void Animation::INTERNAL_CALL_Rewind(Animation* self) { s_AnimRewind(self); }
void Animation::INTERNAL_CALL_Sample(Animation* self) { s_AnimSample(self); }

void Animation::AddClip(AnimationClip* clip, managed::Ref<managed::String> newName)
{
    AddClip(clip, newName, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), false);
}
void Animation::AddClip(AnimationClip* clip, managed::Ref<managed::String> newName, int32_t firstFrame, int32_t lastFrame)
{
    AddClip(clip, newName, firstFrame, lastFrame, false);
}
void Animation::AddClip(AnimationClip* clip, managed::Ref<managed::String> newName, int32_t firstFrame, int32_t lastFrame,
                        bool addLoopFrame)
{
    s_AnimAddClip(this, clip, newName.Get(), firstFrame, lastFrame, addLoopFrame);
}

managed::Ref<AnimationClip> Animation::GetClip(managed::Ref<managed::String> name)
{
    managed::Ref<AnimationState> state = GetState(name);
    if (!NativeReference::op_Implicit(state.Get()))
        return managed::Ref<AnimationClip>();
    return state->get_clip();
}
managed::Ref<AnimationState> Animation::GetState(managed::Ref<managed::String> name)
{
    return managed::Cast<AnimationState>(s_AnimGetState(this, name.Get()));
}
managed::Ref<AnimationState> Animation::GetStateAtIndex(int32_t index)
{
    return managed::Cast<AnimationState>(s_AnimGetStateAtIndex(this, index));
}
int32_t Animation::GetStateCount() { return s_AnimGetStateCount(this); }
managed::Ref<AnimationStateEnumerator> Animation::GetEnumerator()
{
    return managed::New<AnimationStateEnumerator>(managed::Ref<Animation>(this));
}
}  // namespace ZelvoEngine
