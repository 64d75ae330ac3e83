#pragma once
// The player-loop hook table: fixed function slots that the player loop calls
// at fixed places in the frame. Modules write their slots at start-up (from
// their class init callbacks); an empty slot is skipped, so a build without a
// module simply leaves its slots empty.

typedef void (*PlayerLoopHook)();

struct PlayerLoopHooks
{
    // Last in each fixed step.
    PlayerLoopHook fixedStepAnimatorEndHook = nullptr;
    // After the legacy animation pass that follows Update.
    PlayerLoopHook updateAnimatorEndHook = nullptr;
    // First animation pass after Update.
    PlayerLoopHook updateAnimatorHook = nullptr;
    // Each fixed step, after FixedUpdate.
    PlayerLoopHook fixedStepAnimatorHook = nullptr;
    // Each fixed step, after the animation passes: the 3D simulation step.
    PlayerLoopHook fixedStepPhysicsHook = nullptr;
    // Once after the fixed steps.
    PlayerLoopHook framePhysicsHook = nullptr;
    // Before the fixed steps while the time scale is (nearly) zero.
    PlayerLoopHook timeScaleZeroPhysicsHook = nullptr;
    // Before skinning, while the graphics device is valid.
    PlayerLoopHook preRenderPhysicsHook = nullptr;
    // First fixed step of a frame only, before the audio fixed update.
    PlayerLoopHook fixedStepPhysicsPreStepHook = nullptr;
    // Once after the fixed steps, after framePhysicsHook.
    PlayerLoopHook framePhysics2DHook = nullptr;
    // Each fixed step, after fixedStepPhysicsHook.
    PlayerLoopHook fixedStepPhysics2DHook = nullptr;
    // Just before Update.
    PlayerLoopHook navMeshUpdateHook = nullptr;
    // Not called by the player loop.
    PlayerLoopHook updateAnimationHook = nullptr;
    // Each fixed step after fixedStepAnimatorHook, and once after updateAnimatorHook.
    PlayerLoopHook fixedStepAnimationHook = nullptr;
    // After the canvas prepare and will-render hooks, before rendering.
    PlayerLoopHook canvasRenderHook = nullptr;
    // Right after canvasRenderHook.
    PlayerLoopHook canvasRenderOverlayHook = nullptr;
    // While rendering, after the cameras and before the immediate-mode GUI repaint.
    PlayerLoopHook canvasRenderWithViewHook = nullptr;
    // Early in the frame, after the temporary-resource clean-up and before input.
    PlayerLoopHook canvasFrameStartHook = nullptr;
    // After the update manager and the video textures.
    PlayerLoopHook canvasPrepareHook = nullptr;
    // Right after canvasPrepareHook.
    PlayerLoopHook canvasWillRenderHook = nullptr;
    // Right after the time update; nobody installs it in this build.
    PlayerLoopHook timeUpdatedHook = nullptr;
};

PlayerLoopHooks& GetPlayerLoopHooks();

// Reads the slot once and calls it unless it is empty.
inline void CallPlayerLoopHook(PlayerLoopHook hook)
{
    if (hook != nullptr)
        hook();
}
