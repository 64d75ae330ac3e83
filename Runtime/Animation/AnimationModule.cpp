/*
 * Connects the animation classes to the engine: it supplies their registration, the start-up and
 * clean-up steps, and the module record that leads to them. Start-up creates the manager and
 * installs the hooks through which the player loop reaches it; clean-up takes all of that back.
 */
#include "Runtime/Animation/AnimationModule.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationInternalCalls.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Modules/PlayerLoopHooks.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/RenamedFieldRegistry.h"

namespace
{
AnimationStateNetworkProvider* s_NetworkProvider = nullptr;

void AnimationManagerPass()
{
    // The hooks are cleared only after the manager is destroyed, so a null manager has to be
    // tolerated here.
    if (AnimationManager* manager = GetAnimationManager())
        manager->Update();
}

// Keeps the legacy states in step with a clip that changed or, with null, goes.
void AnimationClipChanged(AnimationClip* clip, LegacyStateListNode& states)
{
    // The list is circular with the passed node as its head. The next link is read after the
    // callback, so OnClipChanged must leave the node linked.
    for (LegacyStateListNode* node = states.next; node != &states; node = node->next)
        node->owner->OnClipChanged(clip);
    if (clip == nullptr)
        while (states.IsLinked())
            states.next->Unlink();
}

void RegisterAnimationClassNow()
{
    // The base class has to be known before a class that names it as parent is registered.
    RegisterBaseClassIfMissing(kBehaviourClassID);
    Object::RegisterClass(kAnimationClassID, kBehaviourClassID, "Animation", sizeof(Animation),
                          ProduceObject<Animation>, false);
}

void InitializeAnimationModule()
{
    AnimationClip::SetChangeCallback(AnimationClipChanged);
    CreateAnimationManager();
    // Both hooks share one function, because the manager itself asks the time manager which list
    // is due.
    GetPlayerLoopHooks().updateAnimationHook = AnimationManagerPass;
    GetPlayerLoopHooks().fixedStepAnimationHook = AnimationManagerPass;
    if (s_NetworkProvider == nullptr)
        s_NetworkProvider = new AnimationStateNetworkProvider();
    SetIAnimationStateNetworkProvider(s_NetworkProvider);
    RegisterRenamedField("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterRenamedField("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}

void CleanupAnimationModule()
{
    AnimationClip::SetChangeCallback(nullptr);
    DestroyAnimationManager();
    GetPlayerLoopHooks().updateAnimationHook = nullptr;
    GetPlayerLoopHooks().fixedStepAnimationHook = nullptr;
    // The provider is withdrawn from the interface before it is deleted, so nobody can fetch a
    // dangling pointer.
    SetIAnimationStateNetworkProvider(nullptr);
    delete s_NetworkProvider;
    s_NetworkProvider = nullptr;
}

}  // namespace

namespace
{
void RegisterAnimationModuleClasses()
{
    RegisterAnimationClass();
    RegisterAnimationClipClass();
}
}  // namespace

void RegisterAnimationClass()
{
    RegisterClassCallbacks(kAnimationClassID, RegisterAnimationClassNow, InitializeAnimationModule, nullptr,
                           CleanupAnimationModule);
}

const EngineModule& GetAnimationEngineModule()
{
    static const EngineModule s_Module{"Animation", &RegisterAnimationModuleClasses, &RegisterAnimationInternalCalls};
    return s_Module;
}
