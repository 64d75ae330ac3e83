/*
 * Finds the list of described default resource objects in the scene tree and tests it for a local
 * ID, so that code adding built-in objects can leave out those the description already gives.
 */
#include "tools/SceneCompiler/DefaultResourceObjects.h"

#include "tools/SceneCompiler/SceneValue.h"

SceneValue* FindDefaultResourceObjects(SceneValue& root)
{
    if (root.kind != SceneValue::kObject)
        return nullptr;
    const SceneValue* resources = root.Find("defaultResources");
    // root is not const, so the cast only takes off what the pointer above put on, and the caller
    // can append in place.
    SceneValue* objects = resources != nullptr ? const_cast<SceneValue*>(resources->Find("objects")) : nullptr;
    return objects != nullptr && objects->kind == SceneValue::kArray ? objects : nullptr;
}

bool DescribesLocalID(const SceneValue& objects, int64_t localID)
{
    for (const SceneValue& entry : objects.items)
    {
        const SceneValue* id = entry.Find("localID");
        if (id != nullptr && id->kind == SceneValue::kInteger && id->integer == localID)
            return true;
    }
    return false;
}
