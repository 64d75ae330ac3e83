#pragma once
// Default resources a test compiled and loaded are unloaded after it, so that the next test loads
// its own file (on its own device) rather than finding the objects of this one.
#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Object.h"

inline void UnloadDefaultResources()
{
    for (const BuiltinResource& resource : GetBuiltinResourceManager().GetResources())
        if (Object* object = Object::IDToPointer(resource.instanceID))
            DestroyObjectHighLevel(object, true);
}
