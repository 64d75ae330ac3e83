#pragma once
// What the unused-asset unload needs of script components beyond their managed
// instance: the enumerators of their running coroutines (more roots of the
// managed-heap scan) and the script's disable steps before an unused one is
// unloaded. The scripting bridge installs them; while it is absent a script
// component has no coroutines and no disable steps are run.

#include <vector>

class MonoBehaviour;
namespace managed
{
class Object;
}

class ScriptUnloadHooks
{
public:
    virtual ~ScriptUnloadHooks() = default;
    virtual void CollectCoroutineEnumerators(MonoBehaviour& behaviour, std::vector<managed::Object*>& enumerators) = 0;
    // "OnDisable", then "OnDisableINTERNAL" while the instance still exists.
    virtual void PrepareUnloadScriptObject(MonoBehaviour& behaviour) = 0;
};

// Null uninstalls. Not owned.
void SetScriptUnloadHooks(ScriptUnloadHooks* hooks);
ScriptUnloadHooks* GetScriptUnloadHooks();
