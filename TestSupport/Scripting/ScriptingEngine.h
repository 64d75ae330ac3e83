#pragma once
// The engine as far as script behaviours need it, for tests, benchmarks and fuzz targets: the
// object model with the script classes, the component messages, the bridge's hooks and internal
// calls, and a loader for the engine's script classes. A script manager with the named assemblies
// is the one the manager context holds until it is deleted.
#include <string>
#include <vector>

class MonoManager;

// Once per process; the main thread is the calling one.
void StartScriptingEngineOnce();
// Created from code, awoken with these assemblies (the first is the engine's).
MonoManager* CreateScriptManager(const std::vector<std::string>& assemblyNames);
