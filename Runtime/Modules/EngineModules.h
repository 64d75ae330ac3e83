#pragma once
// The engine's module list: each optional module (3D physics, and later 2D physics, audio,
// animation, navigation, terrain, the UI canvas) is one record of two callbacks. Scripting
// start-up runs both callbacks of every module once: the first registers the module's engine
// classes (so the program's own class list leaves them out), the second its internal calls.
// Main thread.

typedef void (*EngineModuleCallback)();

struct EngineModule
{
    const char* name = "";
    EngineModuleCallback registerClasses = nullptr;
    EngineModuleCallback registerInternalCalls = nullptr;
};

// Room for every module the program has (physics, 2D physics, audio, particles, animation, animator,
// navigation, terrain, the UI canvas, text, the immediate-mode GUI, networking) with some to spare.
inline constexpr int kMaxEngineModules = 16;

// Appends a copy; a module already listed (same name) or one past the capacity is refused with an error.
void RegisterModule(const EngineModule& module);
int GetEngineModuleCount();
const EngineModule& GetEngineModule(int index);
void ClearEngineModules();

// Both callbacks of every listed module, in list order; a module registered meanwhile runs too.
void RunEngineModuleCallbacks();
