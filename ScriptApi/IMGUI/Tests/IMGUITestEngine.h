#pragma once
// The engine as this library's tests need it, started once per process: the scripting side with
// the cameras, the input manager, 3D physics on Bullet and 2D physics registered the way the
// player registers them, the GUI internal calls, the engine assembly with the physics classes, and the test scripts'
// assembly. Two script managers are made in turn, as a test run makes them; the second stays.

inline constexpr const char* kIMGUITestScripts = "IMGUITestScripts.dll";

void StartIMGUITestEngineOnce();
