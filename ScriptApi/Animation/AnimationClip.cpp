#include "ScriptApi/Animation/AnimationClip.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Animation/AnimationEvent.h"

namespace {
const InternalCall<float(managed::Object*)> s_ClipGetLength("ZelvoEngine.AnimationClip::get_length()");
const InternalCall<void(managed::Object*, managed::Object*)> s_ClipAddEvent(
    "ZelvoEngine.AnimationClip::AddEvent(ZelvoEngine.AnimationEvent)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::AnimationClip, ZelvoEngine::kEngineImage, "ZelvoEngine", "AnimationClip")
{
    MANAGED_METHOD(get_length);
    MANAGED_METHOD(AddEvent);
}

namespace ZelvoEngine {
float AnimationClip::get_length() { return s_ClipGetLength(this); }
void AnimationClip::AddEvent(AnimationEvent* event) { s_ClipAddEvent(this, event); }
}  // namespace ZelvoEngine
