/*
 * Forwards a script's requests on one animation state to the engine. Each instance method hands
 * its own object to a file-local InternalCall, which finds the engine function by its full managed
 * signature, and nothing is cached on the C++ side. The registration block publishes the same
 * methods to the managed class, so a new member needs a call object, a registration entry and a
 * forwarding method.
 */
#include "ScriptApi/Animation/AnimationState.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Animation/AnimationClip.h"

namespace {
const InternalCall<void(managed::Object*, bool)> s_StateSetEnabled("ZelvoEngine.AnimationState::set_enabled(System.Boolean)");
const InternalCall<void(managed::Object*, float)> s_StateSetWeight("ZelvoEngine.AnimationState::set_weight(System.Single)");
const InternalCall<float(managed::Object*)> s_StateGetTime("ZelvoEngine.AnimationState::get_time()");
const InternalCall<void(managed::Object*, float)> s_StateSetTime("ZelvoEngine.AnimationState::set_time(System.Single)");
const InternalCall<void(managed::Object*, float)> s_StateSetNormalizedTime(
    "ZelvoEngine.AnimationState::set_normalizedTime(System.Single)");
const InternalCall<void(managed::Object*, float)> s_StateSetSpeed("ZelvoEngine.AnimationState::set_speed(System.Single)");
const InternalCall<float(managed::Object*)> s_StateGetLength("ZelvoEngine.AnimationState::get_length()");
// Typed as a plain Object at the engine boundary; get_clip narrows it. The template signature has
// to agree with the string, since the compiler can't compare the two.
const InternalCall<managed::Ref<managed::Object>(managed::Object*)> s_StateGetClip("ZelvoEngine.AnimationState::get_clip()");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::AnimationState, ZelvoEngine::kEngineImage, "ZelvoEngine", "AnimationState")
{
    builder.Sealed();
    MANAGED_METHOD(set_enabled);
    MANAGED_METHOD(set_weight);
    MANAGED_METHOD(get_time);
    MANAGED_METHOD(set_time);
    MANAGED_METHOD(set_normalizedTime);
    MANAGED_METHOD(set_speed);
    MANAGED_METHOD(get_length);
    MANAGED_METHOD(get_clip);
}

namespace ZelvoEngine {
void AnimationState::set_enabled(bool value) { s_StateSetEnabled(this, value); }
void AnimationState::set_weight(float value) { s_StateSetWeight(this, value); }
float AnimationState::get_time() { return s_StateGetTime(this); }
void AnimationState::set_time(float value) { s_StateSetTime(this, value); }
// The fraction goes on as given: no length is read and no range is applied here.
void AnimationState::set_normalizedTime(float value) { s_StateSetNormalizedTime(this, value); }
void AnimationState::set_speed(float value) { s_StateSetSpeed(this, value); }
float AnimationState::get_length() { return s_StateGetLength(this); }
// The cast needs the full AnimationClip type, which the header only declares in advance.
managed::Ref<AnimationClip> AnimationState::get_clip() { return managed::Cast<AnimationClip>(s_StateGetClip(this)); }
}  // namespace ZelvoEngine
