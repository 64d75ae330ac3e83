#pragma once
// The engine side of the script API's internal calls for objects, components, game objects,
// transforms, behaviours, input, time, random numbers, the application, the log, layer names, the
// screen, the on-screen keyboard, math, animation curves (until the animation module registers its
// own), GUI events, gizmos, resources, asset bundles, system information, web requests and pings,
// shaders, materials, textures, sprites and gradients, the Game Center platform (GameCenterOperations.h)
// and the shell's plug-ins.
// Scripting start-up registers them, with the bridge's own, before the runtime starts.

// Registers every call of this library (each group in its own unit). Main thread.
void RegisterScriptingCalls();

void RegisterMathCalls();
void RegisterRandomCalls();
void RegisterTimeCalls();
void RegisterInputCalls();
void RegisterObjectCalls();
void RegisterComponentCalls();
void RegisterGameObjectCalls();
void RegisterTransformCalls();
void RegisterApplicationCalls();
void RegisterDisplayCalls();
void RegisterScreenCalls();
void RegisterLayerMaskCalls();
void RegisterTouchScreenKeyboardCalls();
void RegisterSystemInfoCalls();
void RegisterResourcesCalls();
void RegisterAssetBundleCalls();
// Also installs the coroutines' download hooks.
void RegisterWWWCalls();
void RegisterPingCalls();
void RegisterNetworkCalls();
void RegisterEventCalls();
void RegisterGizmoCalls();
void RegisterGraphicsCalls();
void RegisterMaterialCalls();
void RegisterTextureCalls();
void RegisterSpriteCalls();
void RegisterGradientCalls();
void RegisterGameCenterCalls();
// The shell's plug-ins (ShellPluginHooks.h) by entry, "ShellPlugins::<Entry>".
void RegisterShellPluginCalls();
