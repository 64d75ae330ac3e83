#pragma once
// The few managed-runtime calls that Object needs for its script-level
// wrapper. The scripting bridge installs them; without them an object keeps
// no GC handle and wrappers carry nothing.

#include <cstdint>

struct ScriptingObject;

struct ScriptingWrapperHooks
{
    uint32_t (*gcHandleNew)(ScriptingObject* wrapper) = nullptr;
    void (*gcHandleFree)(uint32_t handle) = nullptr;
    // Clears the native-object pointer cached in a detached wrapper.
    void (*clearCachedPtr)(ScriptingObject* wrapper) = nullptr;
    // The instance ID kept in the wrapper; 0 for null.
    int (*wrapperToInstanceID)(ScriptingObject* wrapper) = nullptr;
    // The cached native-object pointer, or null.
    void* (*wrapperToCachedPtr)(ScriptingObject* wrapper) = nullptr;
};

void SetScriptingWrapperHooks(const ScriptingWrapperHooks& hooks);
const ScriptingWrapperHooks& GetScriptingWrapperHooks();
