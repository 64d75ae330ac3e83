#pragma once
// VisualStateSwitcher: named visual states of an object. Each state names the particle systems that
// run while it is active and the clips to cross-fade to on entering it. Switching stops what the old
// state ran, except animations the new state drives on the same object, and starts the new state's.
// Faces use it as their animator: each expression is a state.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/ParticleSystem.h"

namespace Game
{
class StateAnimation : public managed::Object
{
    MANAGED_CLASS(StateAnimation, managed::Object)
public:
    managed::Ref<managed::String> clipName = managed::String::FromUtf8("");
    managed::Ref<ZelvoEngine::Animation> animation;
    float fadeLength = 0;
};

class VisualState : public managed::Object
{
    MANAGED_CLASS(VisualState, managed::Object)
public:
    managed::Ref<managed::String> name = managed::String::FromUtf8("");
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::ParticleSystem>>> particles;
    managed::Ref<managed::Array<managed::Ref<StateAnimation>>> animations;
};

class VisualStateSwitcher : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(VisualStateSwitcher, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::Array<managed::Ref<VisualState>>> states;
    managed::Ref<VisualState> current;

    void SetState(managed::Ref<managed::String> name);
    void ApplyState(managed::Ref<managed::String> name);
    // The first state of that name, or null.
    managed::Ref<VisualState> FindState(managed::Ref<managed::String> name);
    managed::Ref<managed::String> CurrentName() const;

private:
    static bool DrivesObject(const managed::Ref<VisualState>& state, const managed::Ref<ZelvoEngine::Animation>& animation);
};
}  // namespace Game
