/*
 * Connects the player loop to the physics manager through plain functions stored in the hook
 * table. The fixed-step pair resets interpolated transforms and advances the simulation, and the
 * frame hook interpolates transforms for the current frame. The managers are fetched anew in each
 * call, so the hooks can stay installed while a manager is absent. Installing and uninstalling
 * mirror each other, and a hook added to one belongs in the other.
 */
#include "Runtime/Physics/PhysicsPlayerLoop.h"

#include "Runtime/Modules/PlayerLoopHooks.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Settings/TimeManager.h"

void TimeScaleZeroPhysics()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->StepZeroTime();
}

void FixedStepPhysicsPreStep()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ResetInterpolatedTransforms();
}

void FixedStepPhysics()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    TimeManager* time = GetTimeManager();
    if (manager != nullptr && time != nullptr)
        manager->FixedUpdate(time->GetFixedDeltaTime());
}

void FramePhysics()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    TimeManager* time = GetTimeManager();
    // With a frame time of 1.03, a fixed time of 1.02 and a step of 0.02, the frame lies half a
    // step past the fixed time.
    if (manager != nullptr && time != nullptr)
        manager->InterpolateTransforms(time->GetFrameTime().curFrameTime, time->GetFixedTime().curFrameTime,
                                       time->GetFixedDeltaTime());
}

void ResetPhysicsSceneAfterUnload()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ResetSceneAfterUnload();
}

void InstallPhysicsPlayerLoopHooks()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.timeScaleZeroPhysicsHook = TimeScaleZeroPhysics;
    hooks.fixedStepPhysicsPreStepHook = FixedStepPhysicsPreStep;
    hooks.fixedStepPhysicsHook = FixedStepPhysics;
    hooks.framePhysicsHook = FramePhysics;
    GetGlobalCallbacks().sceneUnloaded.Register(ResetPhysicsSceneAfterUnload);
}

void UninstallPhysicsPlayerLoopHooks()
{
    // The slots are cleared whatever they hold, so a function put there by others since the
    // install is removed too.
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.timeScaleZeroPhysicsHook = nullptr;
    hooks.fixedStepPhysicsPreStepHook = nullptr;
    hooks.fixedStepPhysicsHook = nullptr;
    hooks.framePhysicsHook = nullptr;
    GetGlobalCallbacks().sceneUnloaded.Unregister(ResetPhysicsSceneAfterUnload);
}
